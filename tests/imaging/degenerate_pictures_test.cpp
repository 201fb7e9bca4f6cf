// Every effect on empty, one-pixel and thin pictures with extreme arguments: no crash, the size
// kept, an empty picture left empty.
#include "platform/imaging/effects.h"
#include "tests/imaging/picture_rows.h"

#include <QTest>

#include <climits>
#include <functional>

using namespace vem::imaging;

namespace {

using Effect = std::function<void(QImage&, QRandomGenerator&)>;
using D = TaiDirection;
using S = TaiGradShape;
using B = TBrushStrokeDirection;

// Built once when the file's statics are set up and shared by the AlphaBlend and TileBitmap rows;
// at 3 x 2 it is wider than the 0 x 0, 1 x 1, 1 x 7 and 2 x 2 pictures it lands on, so those
// effects also meet a source that overhangs their target.
const QImage Tile = [] {
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(qRgb(10, 200, 30));
    return tile;
}();

// Each effect with arguments at the ends of their types. The stroke effects' densities stay
// small: their stroke count grows with density by definition.
const std::vector<std::pair<const char*, Effect>>& effects()
{
    // A function-local static, built on the first call and reused by every later one. Every lambda
    // takes the generator, so the effects that draw chance use the row's seeded generator and the
    // others ignore it; the names are string literals, which the data function hands to addRow's
    // %s.
    static const std::vector<std::pair<const char*, Effect>> list = {
        {"ChangeRgb", [](QImage& i, QRandomGenerator&) { ai_ChangeRgb(i, INT_MIN, INT_MAX, INT_MIN); }},
        {"Brightness", [](QImage& i, QRandomGenerator&) { ai_Brightness(i, INT_MIN); }},
        {"Contrast+", [](QImage& i, QRandomGenerator&) { ai_Contrast(i, INT_MAX); }},
        {"Contrast-", [](QImage& i, QRandomGenerator&) { ai_Contrast(i, INT_MIN); }},
        {"Saturation+", [](QImage& i, QRandomGenerator&) { ai_Saturation(i, INT_MAX); }},
        {"Saturation-", [](QImage& i, QRandomGenerator&) { ai_Saturation(i, INT_MIN); }},
        {"GrayScale", [](QImage& i, QRandomGenerator&) { ai_GrayScale(i); }},
        {"Invert", [](QImage& i, QRandomGenerator&) { ai_Invert(i); }},
        {"Posterize", [](QImage& i, QRandomGenerator&) { ai_Posterize(i, INT_MIN); }},
        {"Solarize", [](QImage& i, QRandomGenerator&) { ai_Solarize(i, INT_MAX); }},
        {"AntiAlias", [](QImage& i, QRandomGenerator&) { ai_AntiAlias(i); }},
        {"HiPass", [](QImage& i, QRandomGenerator&) { ai_HiPass(i); }},
        {"Laplace", [](QImage& i, QRandomGenerator&) { ai_Laplace(i); }},
        {"Sharpen", [](QImage& i, QRandomGenerator&) { ai_Sharpen(i); }},
        {"Soften", [](QImage& i, QRandomGenerator&) { ai_Soften(i); }},
        {"SoftenLess", [](QImage& i, QRandomGenerator&) { ai_SoftenLess(i); }},
        {"Blur", [](QImage& i, QRandomGenerator&) { ai_Blur(i); }},
        {"EdgeEnhance", [](QImage& i, QRandomGenerator&) { ai_EdgeEnhance(i); }},
        {"DraftOutlines", [](QImage& i, QRandomGenerator&) { ai_DraftOutlines(i); }},
        {"CustomFilter", [](QImage& i, QRandomGenerator&) { ai_CustomFilter(i, {INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN}, -1); }},
        {"FindEdges", [](QImage& i, QRandomGenerator&) { ai_FindEdges(i, D::aiDownRight); }},
        {"Emboss", [](QImage& i, QRandomGenerator&) { ai_Emboss(i, 255, D::aiUpRight, false); }},
        {"TopographicalEmboss", [](QImage& i, QRandomGenerator&) { ai_TopographicalEmboss(i, D::aiLeft, true, INT_MIN, INT_MAX); }},
        {"RuggedRustyEmboss", [](QImage& i, QRandomGenerator& r) { ai_RuggedRustyEmboss(i, D::aiDown, INT_MAX, INT_MAX, true, r); }},
        {"Chalk", [](QImage& i, QRandomGenerator&) { ai_Chalk(i); }},
        {"GaussianBlur", [](QImage& i, QRandomGenerator&) { ai_GaussianBlur(i, 255); }},
        {"SplitBlur", [](QImage& i, QRandomGenerator&) { ai_SplitBlur(i, 255); }},
        {"AddColorNoise", [](QImage& i, QRandomGenerator& r) { ai_AddColorNoise(i, INT_MAX, r); }},
        {"AddMonoNoise", [](QImage& i, QRandomGenerator& r) { ai_AddMonoNoise(i, INT_MIN, r); }},
        {"Mosaic", [](QImage& i, QRandomGenerator&) { ai_Mosaic(i, INT_MAX); }},
        {"Spray", [](QImage& i, QRandomGenerator& r) { ai_Spray(i, 255, r); }},
        {"HorizontalMirror", [](QImage& i, QRandomGenerator&) { ai_HorizontalMirror(i); }},
        {"VerticalMirror", [](QImage& i, QRandomGenerator&) { ai_VerticalMirror(i); }},
        {"AlphaBlend", [](QImage& i, QRandomGenerator&) { ai_AlphaBlend(i, Tile, 255); }},
        {"TileBitmap", [](QImage& i, QRandomGenerator&) { ai_TileBitmap(i, Tile); }},
        {"AddAlphaGradient", [](QImage& i, QRandomGenerator&) { ai_AddAlphaGradient(i, Qt::red, Qt::blue, 255, S::gsRadDownLeft); }},
        {"Interlaced", [](QImage& i, QRandomGenerator&) { ai_Interlaced(i, Qt::green, 255, 255, 255); }},
        {"AddSimpleFrame", [](QImage& i, QRandomGenerator&) { ai_AddSimpleFrame(i, INT_MAX, 255, Qt::red, S::gsRoundRect); }},
        {"AddGradientFrame", [](QImage& i, QRandomGenerator&) { ai_AddGradientFrame(i, INT_MIN, 255, Qt::red, Qt::blue, S::gsEllipse, true); }},
        {"AddArtisticFrame", [](QImage& i, QRandomGenerator& r) { ai_AddArtisticFrame(i, INT_MAX, 255, S::gsRadUp, TaiFrameType::ftRock, false, r); }},
        {"AddBitmapFrame", [](QImage& i, QRandomGenerator&) { ai_AddBitmapFrame(i, QImage(), INT_MAX, 255, S::gsHorizCenter, true); }},
        {"PencilDrawing", [](QImage& i, QRandomGenerator& r) { ai_PencilDrawing(i, 255, 255, r); }},
        {"MonoBrushDrawing", [](QImage& i, QRandomGenerator& r) { ai_MonoBrushDrawing(i, Qt::black, Qt::white, 255, 255, 255, r); }},
        {"DrawBrushStrokes", [](QImage& i, QRandomGenerator& r) {
             // Besides 255, 1000 and 100, every number here sits at INT_MIN or INT_MAX.
             ai_DrawBrushStrokes(i, Qt::black, Qt::white, 1000, INT_MAX, INT_MIN, INT_MAX, INT_MAX, 100, B::bsdCross, 255, r);
         }},
        {"DrawBrushStrokes negative", [](QImage& i, QRandomGenerator& r) {
             // Every extreme of the row above turned over, 1000 and 100 replaced by INT_MIN, 255
             // by 0, and another stroke direction.
             ai_DrawBrushStrokes(i, Qt::black, Qt::white, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MIN, INT_MIN, B::bsdLeft, 0, r);
         }},
    };
    return list;
}

} // namespace

// Registers the std::function alias with Qt's meta-type system; without it addColumn<Effect> and
// QFETCH(Effect, ...) do not compile.
Q_DECLARE_METATYPE(Effect)

class DegeneratePicturesTest : public QObject {
    Q_OBJECT
private slots:
    void effectKeepsSize_data();
    void effectKeepsSize();
};

// Crosses every effect with five sizes: the empty 0 x 0, a single pixel, one column, one row and 2
// x 2, so the 45 effects give 225 rows named like "Mosaic 1x7".
void DegeneratePicturesTest::effectKeepsSize_data()
{
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<QSize>("size");
    for (const auto& [name, effect] : effects()) {
        for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(1, 7), QSize(7, 1), QSize(2, 2)})
            QTest::addRow("%s %dx%d", name, size.width(), size.height()) << effect << size;
    }
}

void DegeneratePicturesTest::effectKeepsSize()
{
    QFETCH(Effect, effect);
    QFETCH(QSize, size);
    QImage picture;
    // The 0 x 0 row keeps the default null QImage; the others get RGB32 pixels of one colour whose
    // channels lie at the low end, the middle and the top of the byte range, so clamping at either
    // end can be reached.
    if (!size.isEmpty()) {
        picture = QImage(size, QImage::Format_RGB32);
        picture.fill(qRgb(1, 128, 255));
    }
    // Seeded afresh in every row, so a row's result does not hang on which rows ran before it.
    QRandomGenerator random(5);
    effect(picture, random);
    // A null QImage reports 0 x 0, so the size check alone cannot tell an empty picture from a
    // null one; the next line requires null exactly when the size is empty.
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.isNull(), size.isEmpty());
}

// QTEST_MAIN, unlike the GUI-less main of the other effect tests, sets up an application object
// before the rows run.
QTEST_MAIN(DegeneratePicturesTest)
#include "degenerate_pictures_test.moc"
