// The effects that lay something over the picture: blending, tiling, the alpha gradient,
// interlaced lines and the four frames.
#include "platform/imaging/effects.h"
#include "platform/imaging/passes.h"

namespace vem::imaging {

namespace {

// The frames' common flow: the filling where the mask is black, the picture where it is
// white, blended in by Alpha per cent. Both blends write over a picture they were handed.
void applyFrame(QImage& image, QImage filling, int frmWidth, quint8 alpha, TaiGradShape shape, bool hard)
{
    // With `hard` only the figure at inset frmWidth is drawn white, so the mask is white inside it
    // and black in the border around it, then softened. Without `hard` the mask shades from black
    // to white across the frame width.
    const QImage mask = DrawShapeGradient(Qt::black, Qt::white, image.width(), image.height(), frmWidth, shape, true, hard);
    // Black in the mask keeps the filling and white gives the picture, so the border shows the
    // filling and the middle shows the picture.
    const QImage framed = BlendThroughMask(std::move(filling), image, mask);
    // An alpha of 100 gives the framed result outright. Lower values keep that share of the
    // unframed picture, and 0 counts as 1 per cent.
    image = BlendBitmaps(std::move(image), framed, alpha);
}

// The step applied to a frame texture after its strokes are drawn.
enum class After { Nothing, Relief, ReliefGrey, LightRelief };

// The stroke settings of one artistic frame: BrushStrokeEngine's arguments plus the step that
// follows.
struct Texture {
    QRgb brush, background;
    int maxPenWidth, clrDeviation, dirDeviation, fancyness, length, density;
    TBrushStrokeDirection direction;
    After after;
};

QImage artisticTexture(TaiFrameType type, int width, int height, QRandomGenerator& random)
{
    using B = TBrushStrokeDirection;
    // The rows must follow the order of TaiFrameType, because the enum value picks the row.
    static constexpr Texture textures[] = {
        {qRgb(0, 128, 0), qRgb(0, 128, 128), 3, 70, 0, 10, 50, 200, B::bsdCross, After::Nothing},             // ftForest
        {qRgb(128, 128, 128), qRgb(128, 128, 128), 4, 20, 20, 0, 0, 255, B::bsdCross, After::ReliefGrey},     // ftAsphalt
        {qRgb(194, 226, 245), qRgb(255, 255, 255), 5, 100, 50, 0, 30, 50, B::bsdCross, After::Nothing},       // ftFrost
        {qRgb(255, 0, 0), qRgb(255, 128, 128), 5, 50, 0, 160, 30, 100, B::bsdCross, After::Nothing},          // ftRedChaos
        {qRgb(0, 0, 0), qRgb(255, 255, 255), 5, 50, 0, 100, 30, 100, B::bsdCross, After::Nothing},            // ftDarkChaos
        {qRgb(255, 255, 255), qRgb(255, 255, 255), 5, 50, 0, 100, 30, 100, B::bsdCross, After::Nothing},      // ftLightChaos
        {qRgb(255, 255, 255), qRgb(219, 238, 247), 2, 5, 0, 0, 5, 255, B::bsdCross, After::LightRelief},      // ftPaper
        {qRgb(255, 255, 255), qRgb(234, 234, 234), 3, 10, 0, 0, 3, 255, B::bsdCross, After::LightRelief},     // ftWall
        {qRgb(255, 128, 0), qRgb(255, 128, 64), 10, 10, 0, 0, 5, 255, B::bsdCross, After::LightRelief},       // ftOrangeSkin
        {qRgb(255, 255, 255), qRgb(0, 0, 0), 1, 40, 0, 0, 20, 255, B::bsdCross, After::Relief},               // ftRugged
        {qRgb(255, 255, 255), qRgb(190, 222, 239), 2, 15, 2, 0, 4, 255, B::bsdCross, After::Nothing},         // ftSnow
        {qRgb(132, 132, 255), qRgb(198, 204, 244), 1, 70, 0, 0, 10, 255, B::bsdLeft, After::Nothing},         // ftRain
        {qRgb(132, 132, 255), qRgb(198, 204, 244), 10, 70, 0, 50, 1, 255, B::bsdCross, After::Nothing},      // ftColdPoints
        {qRgb(255, 128, 128), qRgb(255, 0, 0), 10, 70, 0, 50, 1, 255, B::bsdCross, After::Nothing},           // ftHotPoints
        {qRgb(255, 128, 128), qRgb(255, 128, 128), 15, 10, 0, 0, 1, 255, B::bsdCross, After::Relief},         // ftRock
    };
    const Texture& t = textures[int(type)];
    QImage texture = BrushStrokeEngine(QColor(t.brush), QColor(t.background), width, height, t.maxPenWidth,
                                       t.clrDeviation, t.dirDeviation, t.fancyness, t.length, t.density,
                                       t.direction, random);
    switch (t.after) {
    case After::Nothing:
        break;
    case After::Relief:
    case After::ReliefGrey:
        // Each byte becomes 2 right - 2 left + 128, so flat areas turn mid-grey. For example, a
        // left of 0 and a right of 255 give 638, clamped to 255.
        Convolve3x3(texture, {0, 0, 0, -2, 0, 2, 0, 0, 0}, 1, 128, 128, 128);
        if (t.after == After::ReliefGrey)
            GrayScalePass(texture);
        break;
    case After::LightRelief:
        // The centre weight of 1 keeps the texture's colour: a flat area stays as it is and only
        // the edges are lifted or darkened.
        Convolve3x3(texture, {0, 0, 0, -2, 1, 2, 0, 0, 0}, 1);
        break;
    }
    return texture;
}

} // namespace

void ai_AlphaBlend(QImage& image, const QImage& bitmap, quint8 alpha)
{
    makeRgb32(image);
    const QImage other = bitmap; // shared: `bitmap` may be `image` itself
    // An empty picture is left as it is. A bitmap of another size blends only where the two
    // overlap.
    if (!image.isNull())
        image = BlendBitmaps(std::move(image), other, alpha);
}

void ai_TileBitmap(QImage& outputBmp, const QImage& inputBmp)
{
    // An empty tile or an empty target leaves the target unchanged.
    if (inputBmp.isNull() || outputBmp.isNull())
        return;
    // The target keeps its size, and the tile is laid unscaled from the top-left corner.
    outputBmp = TileInto(inputBmp, outputBmp.width(), outputBmp.height());
}

void ai_AddAlphaGradient(QImage& image, const QColor& sColor, const QColor& dColor, quint8 alpha,
                         TaiGradShape shape)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    // Without frame mode the 20 plays no part, and the steps follow the shape.
    const QImage gradient = DrawShapeGradient(sColor, dColor, image.width(), image.height(), 20, shape, false, false);
    // Alpha chooses how much of the gradient shows: 100 replaces the picture and 0 counts as 1 per
    // cent.
    image = BlendBitmaps(std::move(image), gradient, alpha);
}

void ai_Interlaced(QImage& image, const QColor& lineColor, quint8 lineWidth, quint8 space,
                   quint8 alpha)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    // The lines are drawn on a copy because the untouched picture is still needed as the base of
    // the blend.
    QImage lined = image.copy();
    // Both sizes are raised to at least 1, so a period is never 0. With a width of 2, a space of 3
    // and 10 rows there are 10 / 5 + 1 = 3 starts, at rows 0, 5 and 10. The start at 10 draws
    // nothing because of the height check.
    const int width = std::max(int(lineWidth), 1), gap = std::max(int(space), 1);
    const int h = image.height();
    // The top byte is forced to 0xff, so the line colour is always opaque.
    const QRgb colour = lineColor.rgb() | 0xff000000u;
    for (int i = 0, y = 0, times = h / (width + gap) + 1; i < times; ++i, y += width + gap) {
        for (int row = y; row < y + width && row < h; ++row)
            std::fill_n(rowOf(lined, row), lined.width(), colour);
    }
    // The anti-alias kernel softens the lines' edges before they are blended in.
    Convolve3x3(lined, {0, 1, 0, 1, 4, 1, 0, 1, 0}, 8);
    image = BlendBitmaps(std::move(image), lined, alpha);
}

void ai_AddSimpleFrame(QImage& image, int frmWidth, quint8 alpha, const QColor& frmColor,
                       TaiGradShape frmShape)
{
    makeRgb32(image);
    if (!image.isNull())
        applyFrame(image, filledPicture(image.width(), image.height(), frmColor.rgb()), frmWidth, alpha, frmShape, true);
}

void ai_AddGradientFrame(QImage& image, int frmWidth, quint8 alpha, const QColor& srcColor,
                         const QColor& destColor, TaiGradShape frmShape, bool feathering)
{
    makeRgb32(image);
    if (image.isNull())
        return;
    // The filling is itself a frame-mode gradient over the same width and shape, so its colours
    // step across the border.
    QImage filling = DrawShapeGradient(srcColor, destColor, image.width(), image.height(), frmWidth, frmShape, true, false);
    applyFrame(image, std::move(filling), frmWidth, alpha, frmShape, !feathering);
}

void ai_AddArtisticFrame(QImage& image, int frmWidth, quint8 alpha, TaiGradShape frmShape,
                         TaiFrameType frameType, bool feathering, QRandomGenerator& random)
{
    makeRgb32(image);
    if (!image.isNull())
        applyFrame(image, artisticTexture(frameType, image.width(), image.height(), random), frmWidth, alpha, frmShape, !feathering);
}

void ai_AddBitmapFrame(QImage& image, const QImage& bitmap, int frmWidth, quint8 alpha,
                       TaiGradShape frmShape, bool feathering)
{
    makeRgb32(image);
    if (!image.isNull())
        applyFrame(image, TileInto(bitmap, image.width(), image.height()), frmWidth, alpha, frmShape, !feathering);
}

} // namespace vem::imaging
