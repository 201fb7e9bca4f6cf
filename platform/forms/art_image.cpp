// The picture-effects control.
#include "platform/forms/art_image.h"

#include <QPainter>

namespace vem::forms {

namespace im = vem::imaging;

// Only a pointer to the generator is kept, the application's from effectsRandom until
// setRandomGenerator replaces it, so the generator must outlive the control.
TArtImg::TArtImg(QWidget* parent) : QFrame(parent), m_random(&im::effectsRandom()) {}

void TArtImg::setPicture(const QImage& picture)
{
    // Every effect then works on one pixel format. A null picture stays null, and paintEvent then
    // draws only the frame.
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    update();
}

QRect TArtImg::pictureRect() const
{
    const QRect area = contentsRect();
    // The picture is offset by half the spare room. For example, with contents 200 wide starting
    // at 2 and a picture 120 wide, its left is 2 + 40 = 42. A picture larger than the contents
    // gets a negative offset and spills out equally on both sides.
    return QRect(QPoint(area.left() + (area.width() - m_picture.width()) / 2,
                        area.top() + (area.height() - m_picture.height()) / 2),
                 m_picture.size());
}

void TArtImg::paintEvent(QPaintEvent* event)
{
    // The frame is painted first; the picture goes over it.
    QFrame::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // Clipping keeps a picture larger than the contents from painting over the frame's border.
    painter.setClipRect(contentsRect());
    painter.drawImage(pictureRect().topLeft(), m_picture);
}

// Each wrapper hands m_picture by reference to the imaging function of the same name through
// apply, which changes it in place and schedules a repaint. The lambdas capture the arguments by
// reference, which holds because apply calls them at once.
void TArtImg::ai_ChangeRgb(int r, int g, int b) { apply([&](QImage& i) { im::ai_ChangeRgb(i, r, g, b); }); }
void TArtImg::ai_Brightness(int amount) { apply([&](QImage& i) { im::ai_Brightness(i, amount); }); }
void TArtImg::ai_Contrast(int amount) { apply([&](QImage& i) { im::ai_Contrast(i, amount); }); }
void TArtImg::ai_Saturation(int amount) { apply([&](QImage& i) { im::ai_Saturation(i, amount); }); }
// Effects that take only the picture are passed to apply directly, without a lambda.
void TArtImg::ai_GrayScale() { apply(im::ai_GrayScale); }
void TArtImg::ai_Invert() { apply(im::ai_Invert); }
void TArtImg::ai_Posterize(int amount) { apply([&](QImage& i) { im::ai_Posterize(i, amount); }); }
void TArtImg::ai_Solarize(int amount) { apply([&](QImage& i) { im::ai_Solarize(i, amount); }); }
void TArtImg::ai_AntiAlias() { apply(im::ai_AntiAlias); }
void TArtImg::ai_HiPass() { apply(im::ai_HiPass); }
void TArtImg::ai_Laplace() { apply(im::ai_Laplace); }
void TArtImg::ai_Sharpen() { apply(im::ai_Sharpen); }
void TArtImg::ai_Soften() { apply(im::ai_Soften); }
void TArtImg::ai_SoftenLess() { apply(im::ai_SoftenLess); }
void TArtImg::ai_Blur() { apply(im::ai_Blur); }
void TArtImg::ai_EdgeEnhance() { apply(im::ai_EdgeEnhance); }
void TArtImg::ai_DraftOutlines() { apply(im::ai_DraftOutlines); }

void TArtImg::ai_CustomFilter(const std::array<int, 9>& filrerArray3x3, int divisor)
{
    // The nine weights and the divisor go to the imaging function unchanged.
    apply([&](QImage& i) { im::ai_CustomFilter(i, filrerArray3x3, divisor); });
}

void TArtImg::ai_FindEdges(TaiDirection direction) { apply([&](QImage& i) { im::ai_FindEdges(i, direction); }); }

void TArtImg::ai_Emboss(quint8 amount, TaiDirection direction, bool isColor)
{
    apply([&](QImage& i) { im::ai_Emboss(i, amount, direction, isColor); });
}

void TArtImg::ai_TopographicalEmboss(TaiDirection direction, bool isColor, int amount, int precision)
{
    apply([&](QImage& i) { im::ai_TopographicalEmboss(i, direction, isColor, amount, precision); });
}

void TArtImg::ai_RuggedRustyEmboss(TaiDirection direction, int amount, int roughness, bool isRusty)
{
    // Effects that draw chance take *m_random, so a seeded generator set through
    // setRandomGenerator makes their results repeatable.
    apply([&](QImage& i) { im::ai_RuggedRustyEmboss(i, direction, amount, roughness, isRusty, *m_random); });
}

void TArtImg::ai_Chalk() { apply(im::ai_Chalk); }
void TArtImg::ai_GaussianBlur(quint8 amount) { apply([&](QImage& i) { im::ai_GaussianBlur(i, amount); }); }
void TArtImg::ai_SplitBlur(quint8 amount) { apply([&](QImage& i) { im::ai_SplitBlur(i, amount); }); }
void TArtImg::ai_AddColorNoise(int amount) { apply([&](QImage& i) { im::ai_AddColorNoise(i, amount, *m_random); }); }
void TArtImg::ai_AddMonoNoise(int amount) { apply([&](QImage& i) { im::ai_AddMonoNoise(i, amount, *m_random); }); }
void TArtImg::ai_Mosaic(int amount) { apply([&](QImage& i) { im::ai_Mosaic(i, amount); }); }
void TArtImg::ai_Spray(quint8 amount) { apply([&](QImage& i) { im::ai_Spray(i, amount, *m_random); }); }
void TArtImg::ai_HorizontalMirror() { apply(im::ai_HorizontalMirror); }
void TArtImg::ai_VerticalMirror() { apply(im::ai_VerticalMirror); }

void TArtImg::ai_AlphaBlend(const QImage& bitmap, quint8 alpha)
{
    // The other bitmap is blended into the shown picture; `bitmap` itself is only read.
    apply([&](QImage& i) { im::ai_AlphaBlend(i, bitmap, alpha); });
}

// This one method does not go through apply: m_picture is untouched and no repaint is scheduled,
// and only outputBmp changes.
void TArtImg::ai_TileBitmap(QImage& outputBmp, const QImage& inputBmp) { im::ai_TileBitmap(outputBmp, inputBmp); }

void TArtImg::ai_AddAlphaGradient(const QColor& sColor, const QColor& dColor, quint8 alpha, TaiGradShape shape)
{
    apply([&](QImage& i) { im::ai_AddAlphaGradient(i, sColor, dColor, alpha, shape); });
}

void TArtImg::ai_Interlaced(const QColor& lineColor, quint8 lineWidth, quint8 space, quint8 alpha)
{
    apply([&](QImage& i) { im::ai_Interlaced(i, lineColor, lineWidth, space, alpha); });
}

void TArtImg::ai_AddSimpleFrame(int frmWidth, quint8 alpha, const QColor& frmColor, TaiGradShape frmShape)
{
    apply([&](QImage& i) { im::ai_AddSimpleFrame(i, frmWidth, alpha, frmColor, frmShape); });
}

void TArtImg::ai_AddGradientFrame(int frmWidth, quint8 alpha, const QColor& srcColor, const QColor& destColor,
                                  TaiGradShape frmShape, bool feathering)
{
    apply([&](QImage& i) { im::ai_AddGradientFrame(i, frmWidth, alpha, srcColor, destColor, frmShape, feathering); });
}

void TArtImg::ai_AddArtisticFrame(int frmWidth, quint8 alpha, TaiGradShape frmShape, TaiFrameType frameType,
                                  bool feathering)
{
    // Artistic frames draw chance from the same generator as the noise and drawing effects.
    apply([&](QImage& i) { im::ai_AddArtisticFrame(i, frmWidth, alpha, frmShape, frameType, feathering, *m_random); });
}

void TArtImg::ai_AddBitmapFrame(const QImage& bitmap, int frmWidth, quint8 alpha, TaiGradShape frmShape,
                                bool feathering)
{
    apply([&](QImage& i) { im::ai_AddBitmapFrame(i, bitmap, frmWidth, alpha, frmShape, feathering); });
}

void TArtImg::ai_PencilDrawing(quint8 density, quint8 inaccuracy)
{
    apply([&](QImage& i) { im::ai_PencilDrawing(i, density, inaccuracy, *m_random); });
}

void TArtImg::ai_MonoBrushDrawing(const QColor& brushColor, const QColor& canvasColor, quint8 brushWidth,
                                  quint8 density, quint8 noise)
{
    apply([&](QImage& i) { im::ai_MonoBrushDrawing(i, brushColor, canvasColor, brushWidth, density, noise, *m_random); });
}

void TArtImg::ai_DrawBrushStrokes(const QColor& brushColor, const QColor& backgroundColor, int maxPenWidth,
                                  int clrDeviation, int dirDeviation, int fancyness, int length, int density,
                                  TBrushStrokeDirection bsDirection, quint8 alpha)
{
    // All the stroke settings and the generator are passed through in the imaging function's
    // order.
    apply([&](QImage& i) {
        im::ai_DrawBrushStrokes(i, brushColor, backgroundColor, maxPenWidth, clrDeviation, dirDeviation, fancyness,
                                length, density, bsDirection, alpha, *m_random);
    });
}

} // namespace vem::forms
