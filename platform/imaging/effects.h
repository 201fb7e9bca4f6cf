// The picture effects of the picture-effects control: tone, filters, blurs, noise, mosaic,
// mirrors, gradients, frames, interlacing, tiling, blending and drawing imitations. Each
// changes the picture in place as an opaque Format_RGB32 picture, keeps its size, and leaves
// an empty picture as it is. Effects that need chance draw from the generator given.
#pragma once

#include <QColor>
#include <QImage>
#include <QRandomGenerator>

#include <array>

namespace vem::imaging {

enum class TaiDirection { aiLeft, aiRight, aiUp, aiDown, aiUpLeft, aiUpRight, aiDownLeft, aiDownRight };

enum class TaiGradShape {
    gsRect, gsRoundRect, gsEllipse, gsHorizCenter, gsVertCenter, gsLeft, gsRight, gsUp, gsDown,
    gsRadUpLeft, gsRadUp, gsRadUpRight, gsRadLeft, gsRadRight, gsRadDownLeft, gsRadDown, gsRadDownRight
};

enum class TBrushStrokeDirection { bsdLeft, bsdRight, bsdCross };

enum class TaiFrameType {
    ftForest, ftAsphalt, ftFrost, ftRedChaos, ftDarkChaos, ftLightChaos, ftPaper, ftWall,
    ftOrangeSkin, ftRugged, ftSnow, ftRain, ftColdPoints, ftHotPoints, ftRock
};

//! The application's generator for the effects' chance, seeded once from the system.
QRandomGenerator& effectsRandom();

//! Adds R, G and B to the red, green and blue bytes (clamped); (0, 0, 0) only sets the format.
void ai_ChangeRgb(QImage& image, int r, int g, int b);
//! Adds Amount to every byte.
void ai_Brightness(QImage& image, int amount);
void ai_Contrast(QImage& image, int amount);
//! Saturation with S = Amount + 128: -128 gives every pixel its plain average.
void ai_Saturation(QImage& image, int amount);
void ai_GrayScale(QImage& image);
void ai_Invert(QImage& image);
void ai_Posterize(QImage& image, int amount);
//! Blends the picture toward its solarized copy by Round(Amount 100 / 255) per cent.
void ai_Solarize(QImage& image, int amount);

void ai_AntiAlias(QImage& image);
void ai_HiPass(QImage& image);
void ai_Laplace(QImage& image);
void ai_Sharpen(QImage& image);
void ai_Soften(QImage& image);
void ai_SoftenLess(QImage& image);
void ai_Blur(QImage& image);
void ai_EdgeEnhance(QImage& image);
void ai_DraftOutlines(QImage& image);
//! The caller's kernel (rows top to bottom, each left to right); a divisor of 0 divides by 1.
void ai_CustomFilter(QImage& image, const std::array<int, 9>& filrerArray3x3, int divisor);
//! The compass edge kernel of `direction`.
void ai_FindEdges(QImage& image, TaiDirection direction);
//! +Amount and -Amount on two opposite neighbours; grey on a 125 base unless `isColor`.
void ai_Emboss(QImage& image, quint8 amount, TaiDirection direction, bool isColor);
//! Posterize(precision), then emboss with `amount` taken as a byte.
void ai_TopographicalEmboss(QImage& image, TaiDirection direction, bool isColor, int amount,
                            int precision);
//! Mono noise(roughness), grey emboss with `amount` taken as a byte, reddish brown if rusty.
void ai_RuggedRustyEmboss(QImage& image, TaiDirection direction, int amount, int roughness,
                          bool isRusty, QRandomGenerator& random);
void ai_Chalk(QImage& image);

//! Amount limited to 1..40, then Amount + 1 split blurs of distance 3.
void ai_GaussianBlur(QImage& image, quint8 amount);
//! One split blur of distance Amount.
void ai_SplitBlur(QImage& image, quint8 amount);
void ai_AddColorNoise(QImage& image, int amount, QRandomGenerator& random);
void ai_AddMonoNoise(QImage& image, int amount, QRandomGenerator& random);
void ai_Mosaic(QImage& image, int amount);
void ai_Spray(QImage& image, quint8 amount, QRandomGenerator& random);
//! Upside down; applied twice gives the picture back.
void ai_HorizontalMirror(QImage& image);
//! Left to right; applied twice gives the picture back.
void ai_VerticalMirror(QImage& image);

//! The picture blended toward `bitmap` by Alpha per cent (at least 1, at most 100) where both
//! cover; the rest stays.
void ai_AlphaBlend(QImage& image, const QImage& bitmap, quint8 alpha);
//! `outputBmp` becomes `inputBmp` tiled over its size; an empty input leaves it as it was.
void ai_TileBitmap(QImage& outputBmp, const QImage& inputBmp);
void ai_AddAlphaGradient(QImage& image, const QColor& sColor, const QColor& dColor, quint8 alpha,
                         TaiGradShape shape);
//! Lines of LineWidth rows every LineWidth + Space rows from the top (both at least 1), softened,
//! blended in by Alpha per cent.
void ai_Interlaced(QImage& image, const QColor& lineColor, quint8 lineWidth, quint8 space,
                   quint8 alpha);
void ai_AddSimpleFrame(QImage& image, int frmWidth, quint8 alpha, const QColor& frmColor,
                       TaiGradShape frmShape);
void ai_AddGradientFrame(QImage& image, int frmWidth, quint8 alpha, const QColor& srcColor,
                         const QColor& destColor, TaiGradShape frmShape, bool feathering);
void ai_AddArtisticFrame(QImage& image, int frmWidth, quint8 alpha, TaiGradShape frmShape,
                         TaiFrameType frameType, bool feathering, QRandomGenerator& random);
//! The frame filled with `bitmap` tiled (black when it is empty).
void ai_AddBitmapFrame(QImage& image, const QImage& bitmap, int frmWidth, quint8 alpha,
                       TaiGradShape frmShape, bool feathering);
void ai_PencilDrawing(QImage& image, quint8 density, quint8 inaccuracy, QRandomGenerator& random);
void ai_MonoBrushDrawing(QImage& image, const QColor& brushColor, const QColor& canvasColor,
                         quint8 brushWidth, quint8 density, quint8 noise, QRandomGenerator& random);
//! Strokes on BackgroundColor, blended in by Alpha per cent, or replacing the picture from 100.
void ai_DrawBrushStrokes(QImage& image, const QColor& brushColor, const QColor& backgroundColor,
                         int maxPenWidth, int clrDeviation, int dirDeviation, int fancyness,
                         int length, int density, TBrushStrokeDirection bsDirection, quint8 alpha,
                         QRandomGenerator& random);

} // namespace vem::imaging
