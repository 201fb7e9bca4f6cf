// The drawing imitations: pencil, mono brush and brush strokes.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"

namespace vem::imaging {

// The dark picture is the pencil lead, with grey strokes running down and to the right. The light
// picture is white strokes crossing both ways. Density is a byte raised to int before the
// addition, so 255 gives 275 and does not wrap. The picture is then turned into a mask that
// chooses between the two stroke pictures.
void ai_PencilDrawing(QImage& image, quint8 density, quint8 inaccuracy, QRandomGenerator& random)
{
    // The conversion comes before the emptiness check, so an empty picture returns as it came.
    makeRgb32(image);
    if (image.isNull())
        return;
    const int w = image.width(), h = image.height();
    QImage dark = BrushStrokeEngine(QColor(50, 50, 50), Qt::white, w, h, 2, 80, 10, 0, 80, density + 20,
                                    TBrushStrokeDirection::bsdLeft, random);
    QImage light = BrushStrokeEngine(Qt::white, Qt::white, w, h, 2, 80, 10, 0, 80, density + 20,
                                     TBrushStrokeDirection::bsdCross, random);
    // Each byte becomes (above + 2 self + below) div 4, which smears the strokes up and down. For
    // example, 50, 50 and 255 give 405 div 4 = 101.
    const Kernel3x3 smear{0, 1, 0, 0, 2, 0, 0, 1, 0};
    Convolve3x3(dark, smear, 4);
    Convolve3x3(light, smear, 4);
    // The picture itself becomes the mask (contrast, then posterized twice, in one pass): nothing
    // else reads it.
    mapBytes(image, followedBy(followedBy(contrastTable(20), posterizeTable(15)), posterizeTable(inaccuracy)).data());
    // Where the mask is black the dark strokes stay, and where it is white the light ones show. So
    // the dark parts of the picture come out as lead strokes.
    image = BlendThroughMask(std::move(dark), light, image);
}

void ai_MonoBrushDrawing(QImage& image, const QColor& brushColor, const QColor& canvasColor,
                         quint8 brushWidth, quint8 density, quint8 noise, QRandomGenerator& random)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    const int w = image.width(), h = image.height();
    // The width is kept within a byte: 255 + 5 wraps to 4.
    const int penWidth = MinInt(quint8(brushWidth + 5), 20);
    // Each colour sits 100 below or above the brush, clamped per byte. A brush of (200, 50, 120)
    // gives dark (100, 0, 20) and light (255, 150, 220).
    const QColor darkColour(ClampByte(brushColor.red() - 100), ClampByte(brushColor.green() - 100), ClampByte(brushColor.blue() - 100));
    const QColor lightColour(ClampByte(brushColor.red() + 100), ClampByte(brushColor.green() + 100), ClampByte(brushColor.blue() + 100));
    // Density is divided down to a range of 10 to 95, and both stroke pictures share every setting
    // except their colour.
    QImage dark = BrushStrokeEngine(darkColour, canvasColor, w, h, penWidth, 30, 7, noise, 50, density / 3 + 10,
                                    TBrushStrokeDirection::bsdCross, random);
    QImage light = BrushStrokeEngine(lightColour, canvasColor, w, h, penWidth, 30, 7, noise, 50, density / 3 + 10,
                                     TBrushStrokeDirection::bsdCross, random);
    // With divisor 1 each byte becomes 2 self + 2 below - 2 above, clamped. A flat 100 area gives
    // 200.
    const Kernel3x3 smear{0, -2, 0, 0, 2, 0, 0, 2, 0};
    Convolve3x3(dark, smear, 1);
    Convolve3x3(light, smear, 1);
    // The picture itself becomes the mask (lightened, contrast, posterized, in one pass): nothing
    // else reads it.
    mapBytes(image, followedBy(followedBy(additionTable(50), contrastTable(20)), posterizeTable(100)).data());
    image = BlendThroughMask(std::move(dark), light, image);
}

void ai_DrawBrushStrokes(QImage& image, const QColor& brushColor, const QColor& backgroundColor,
                         int maxPenWidth, int clrDeviation, int dirDeviation, int fancyness,
                         int length, int density, TBrushStrokeDirection bsDirection, quint8 alpha,
                         QRandomGenerator& random)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    const QImage strokes = BrushStrokeEngine(brushColor, backgroundColor, image.width(), image.height(), maxPenWidth,
                                             clrDeviation, dirDeviation, fancyness, length, density, bsDirection, random);
    // BlendBitmaps raises a percent of 0 to 1, so alpha 0 still mixes in 1 per cent of the
    // strokes. An alpha of 100 or more skips the blend.
    image = alpha < 100 ? BlendBitmaps(std::move(image), strokes, alpha) : strokes;
}

} // namespace vem::imaging
