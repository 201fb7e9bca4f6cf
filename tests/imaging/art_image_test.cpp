// The picture-effects control: its picture centred at its own size, its methods applying the
// effects to it and repainting, chance drawn from the generator it is given.
#include "platform/forms/art_image.h"
#include "tests/imaging/picture_rows.h"

#include <QApplication>
#include <QTest>

using namespace vem::forms;
using namespace vem::imaging::test;

namespace {

QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 7));
    }
    return image;
}

} // namespace

class ArtImageTest : public QObject {
    Q_OBJECT
private slots:
    void showsPictureCentred();
    void methodsApplyTheEffects();
};

void ArtImageTest::showsPictureCentred()
{
    TArtImg control;
    control.resize(41, 30);
    control.setPicture(numbered(20, 10));
    QCOMPARE(control.pictureRect(), QRect(10, 10, 20, 10));
    const QImage shot = control.grab().toImage();
    if (const QByteArray dir = qgetenv("VEMSOR_LAYOUT_SHOTS"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/art_image.png"));
    COMPARE_PICTURES(shot.copy(10, 10, 20, 10).convertToFormat(QImage::Format_RGB32), numbered(20, 10));

    control.setPicture(numbered(60, 40));  // larger than the control: centred and cut
    QCOMPARE(control.pictureRect(), QRect(-9, -5, 60, 40));
}

void ArtImageTest::methodsApplyTheEffects()
{
    TArtImg control;
    control.setPicture(numbered(8, 6));
    control.ai_Invert();
    QImage expected = numbered(8, 6);
    vem::imaging::ai_Invert(expected);
    COMPARE_PICTURES(control.picture(), expected);

    // Chance comes from the generator given.
    QRandomGenerator seeded(9), same(9);
    control.setRandomGenerator(seeded);
    control.ai_AddColorNoise(40);
    vem::imaging::ai_AddColorNoise(expected, 40, same);
    COMPARE_PICTURES(control.picture(), expected);

    // Tiling changes only its output.
    QImage output(3, 3, QImage::Format_RGB32);
    output.fill(Qt::white);
    control.ai_TileBitmap(output, numbered(2, 2));
    COMPARE_PICTURES(control.picture(), expected);
    QCOMPARE(output.pixel(2, 2), numbered(2, 2).pixel(0, 0));

    // Without a picture every method leaves it empty.
    TArtImg empty;
    empty.ai_AddArtisticFrame(10, 50, vem::imaging::TaiGradShape::gsEllipse, vem::imaging::TaiFrameType::ftSnow, true);
    empty.ai_Mosaic(3);
    QVERIFY(empty.picture().isNull());
}

QTEST_MAIN(ArtImageTest)
#include "art_image_test.moc"
