// The picture-effects control: a picture shown centred at its own size, with the effects as
// methods that change it and repaint.
#pragma once

#include "platform/imaging/effects.h"

#include <QFrame>
#include <QImage>

#include <array>

namespace vem::forms {

//! Shows its picture unscaled, centred in the control. Each ai_ method applies the effect of the
//! same name (platform/imaging/effects.h) to the picture and repaints; ai_TileBitmap changes
//! only its output. Chance comes from randomGenerator(), the application's unless set.
class TArtImg : public QFrame {
    Q_OBJECT
public:
    using TaiDirection = vem::imaging::TaiDirection;
    using TaiGradShape = vem::imaging::TaiGradShape;
    using TBrushStrokeDirection = vem::imaging::TBrushStrokeDirection;
    using TaiFrameType = vem::imaging::TaiFrameType;

    explicit TArtImg(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    //! Shows `picture` (converted to opaque RGB32); a null one shows nothing.
    void setPicture(const QImage& picture);
    //! Where the picture is drawn inside the control.
    QRect pictureRect() const;

    QRandomGenerator& randomGenerator() const { return *m_random; }
    //! The generator the effects draw from (kept by reference; tests pass a seeded one).
    void setRandomGenerator(QRandomGenerator& random) { m_random = &random; }

    void ai_ChangeRgb(int r, int g, int b);
    void ai_Brightness(int amount);
    void ai_Contrast(int amount);
    void ai_Saturation(int amount);
    void ai_GrayScale();
    void ai_Invert();
    void ai_Posterize(int amount);
    void ai_Solarize(int amount);
    void ai_AntiAlias();
    void ai_HiPass();
    void ai_Laplace();
    void ai_Sharpen();
    void ai_Soften();
    void ai_SoftenLess();
    void ai_Blur();
    void ai_EdgeEnhance();
    void ai_DraftOutlines();
    void ai_CustomFilter(const std::array<int, 9>& filrerArray3x3, int divisor);
    void ai_FindEdges(TaiDirection direction);
    void ai_Emboss(quint8 amount, TaiDirection direction, bool isColor);
    void ai_TopographicalEmboss(TaiDirection direction, bool isColor, int amount, int precision);
    void ai_RuggedRustyEmboss(TaiDirection direction, int amount, int roughness, bool isRusty);
    void ai_Chalk();
    void ai_GaussianBlur(quint8 amount);
    void ai_SplitBlur(quint8 amount);
    void ai_AddColorNoise(int amount);
    void ai_AddMonoNoise(int amount);
    void ai_Mosaic(int amount);
    void ai_Spray(quint8 amount);
    void ai_HorizontalMirror();
    void ai_VerticalMirror();
    void ai_AlphaBlend(const QImage& bitmap, quint8 alpha);
    void ai_TileBitmap(QImage& outputBmp, const QImage& inputBmp);
    void ai_AddAlphaGradient(const QColor& sColor, const QColor& dColor, quint8 alpha, TaiGradShape shape);
    void ai_Interlaced(const QColor& lineColor, quint8 lineWidth, quint8 space, quint8 alpha);
    void ai_AddSimpleFrame(int frmWidth, quint8 alpha, const QColor& frmColor, TaiGradShape frmShape);
    void ai_AddGradientFrame(int frmWidth, quint8 alpha, const QColor& srcColor, const QColor& destColor,
                             TaiGradShape frmShape, bool feathering);
    void ai_AddArtisticFrame(int frmWidth, quint8 alpha, TaiGradShape frmShape, TaiFrameType frameType,
                             bool feathering);
    void ai_AddBitmapFrame(const QImage& bitmap, int frmWidth, quint8 alpha, TaiGradShape frmShape,
                           bool feathering);
    void ai_PencilDrawing(quint8 density, quint8 inaccuracy);
    void ai_MonoBrushDrawing(const QColor& brushColor, const QColor& canvasColor, quint8 brushWidth,
                             quint8 density, quint8 noise);
    void ai_DrawBrushStrokes(const QColor& brushColor, const QColor& backgroundColor, int maxPenWidth,
                             int clrDeviation, int dirDeviation, int fancyness, int length, int density,
                             TBrushStrokeDirection bsDirection, quint8 alpha);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename Effect>
    void apply(Effect effect)
    {
        effect(m_picture);
        update();
    }

    QImage m_picture;
    QRandomGenerator* m_random;
};

} // namespace vem::forms
