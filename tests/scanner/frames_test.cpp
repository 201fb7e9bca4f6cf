// Frames to a picture, as a table of byte buffers.
#include "platform/scanner/frames.h"

#include <QTest>

using namespace vem::scanner;

// Registered so that data rows can hold a frame list and an error, which QTest::addColumn and
// QFETCH need.
Q_DECLARE_METATYPE(std::vector<vem::scanner::Frame>)
Q_DECLARE_METATYPE(vem::scanner::FrameError)

namespace {

Frame frame(FrameFormat format, int depth, int ppl, int bpl, int lines, QByteArray data)
{
    // The helper takes depth, ppl, bpl and lines in that order, but FrameParameters is built as
    // bpl, ppl, lines, depth. The numbers in each data row follow the helper's order.
    return Frame{FrameParameters{format, bpl, ppl, lines, depth}, std::move(data)};
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// 16-bit samples in host order.
QByteArray samples16(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) {
        const quint16 s = quint16(v);
        // Each value goes in as its two bytes in memory order, so 0x12ff is read back with 0x12 as
        // its high byte on any host.
        b.append(reinterpret_cast<const char*>(&s), 2);
    }
    return b;
}

// The picture's pixels, row by row, as #rrggbb.
QStringList pixels(const QImage& image)
{
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QStringList row;
        for (int x = 0; x < image.width(); ++x)
            row << QColor(image.pixel(x, y)).name();
        rows << row.join(' ');
    }
    return rows;
}

} // namespace

class FramesTest : public QObject {
    Q_OBJECT
private slots:
    void assembles_data();
    void assembles();
};

void FramesTest::assembles_data()
{
    QTest::addColumn<std::vector<Frame>>("frames");
    QTest::addColumn<qint64>("maxPixels");
    QTest::addColumn<FrameError>("error");
    QTest::addColumn<QStringList>("expected");
    // Far above every row's pixel count, so only the two rows with a limit of 5 can reach
    // TooLarge.
    const qint64 big = 1'000'000;
    using F = FrameFormat;

    QTest::newRow("grey 8, padded lines")
        << std::vector{frame(F::Gray, 8, 2, 4, 2, bytes({0, 255, 9, 9, 127, 128, 9, 9}))} << big << FrameError::None
        << QStringList{"#000000 #ffffff", "#7f7f7f #808080"};
    // Each one-byte line yields three pixels. Bits 101 give black, white, black and bits 010 give
    // white, black, white; the five low bits are padding.
    QTest::newRow("grey 1: a set bit is black, padding bits ignored")
        << std::vector{frame(F::Gray, 1, 3, 1, 2, bytes({0b10100000, 0b01011111}))} << big << FrameError::None
        << QStringList{"#000000 #ffffff #000000", "#ffffff #000000 #ffffff"};
    QTest::newRow("grey 16 takes the high byte")
        << std::vector{frame(F::Gray, 16, 2, 4, 1, samples16({0x12ff, 0xfe01}))} << big << FrameError::None
        << QStringList{"#121212 #fefefe"};
    QTest::newRow("rgb 8 with padding")
        << std::vector{frame(F::Rgb, 8, 2, 8, 1, bytes({1, 2, 3, 250, 251, 252, 7, 7}))} << big << FrameError::None
        << QStringList{"#010203 #fafbfc"};
    // Three bits make one pixel: 100 is full red and 011 is full green and blue. The last two bits
    // are padding.
    QTest::newRow("rgb 1: a set bit is full intensity")
        << std::vector{frame(F::Rgb, 1, 2, 1, 1, bytes({0b10001100}))} << big << FrameError::None
        << QStringList{"#ff0000 #00ffff"};
    // The high bytes of the three samples, 0xff, 0x80 and 0x00, make #ff8000.
    QTest::newRow("rgb 16")
        << std::vector{frame(F::Rgb, 16, 1, 6, 1, samples16({0xff00, 0x80ff, 0x0001}))} << big << FrameError::None
        << QStringList{"#ff8000"};
    // Each pass fills its own channel, so this order and the B R G order below give the same
    // pixels.
    QTest::newRow("three passes R G B")
        << std::vector{frame(F::Red, 8, 2, 2, 1, bytes({10, 11})), frame(F::Green, 8, 2, 2, 1, bytes({20, 21})),
                       frame(F::Blue, 8, 2, 2, 1, bytes({30, 31}))}
        << big << FrameError::None << QStringList{"#0a141e #0b151f"};
    QTest::newRow("three passes B R G")
        << std::vector{frame(F::Blue, 8, 2, 2, 1, bytes({30, 31})), frame(F::Red, 8, 2, 2, 1, bytes({10, 11})),
                       frame(F::Green, 8, 2, 2, 1, bytes({20, 21}))}
        << big << FrameError::None << QStringList{"#0a141e #0b151f"};
    // Green brings only one of the two announced lines, so the picture has one line.
    QTest::newRow("three passes, one short: the fewest lines")
        << std::vector{frame(F::Red, 8, 1, 1, 2, bytes({10, 12})), frame(F::Green, 8, 1, 1, 2, bytes({20})),
                       frame(F::Blue, 8, 1, 1, 2, bytes({30, 32}))}
        << big << FrameError::None << QStringList{"#0a141e"};
    // Five bytes at two per line make two whole lines; the fifth byte is dropped.
    QTest::newRow("unknown height: the whole lines that came")
        << std::vector{frame(F::Gray, 8, 2, 2, -1, bytes({1, 2, 3, 4, 5}))} << big << FrameError::None
        << QStringList{"#010101 #020202", "#030303 #040404"};
    QTest::newRow("data past the announced lines is ignored")
        << std::vector{frame(F::Gray, 8, 1, 1, 1, bytes({1, 2, 3}))} << big << FrameError::None
        << QStringList{"#010101"};
    // Three bytes at two per line hold one whole line of the five announced.
    QTest::newRow("too little data keeps the lines it has")
        << std::vector{frame(F::Gray, 8, 2, 2, 5, bytes({1, 2, 3}))} << big << FrameError::None
        << QStringList{"#010101 #020202"};
    QTest::newRow("no whole line: no picture")
        << std::vector{frame(F::Gray, 8, 2, 2, 5, bytes({1}))} << big << FrameError::None << QStringList{};
    // Three announced lines of two pixels make 6, over the limit of 5, so the frame is refused
    // even though all its data arrived.
    QTest::newRow("announced size over the limit")
        << std::vector{frame(F::Gray, 8, 2, 2, 3, bytes({1, 2, 3, 4, 5, 6}))} << qint64(5) << FrameError::TooLarge
        << QStringList{};
    // Six bytes make three lines of two pixels, which is 6 pixels and over the limit of 5.
    QTest::newRow("unknown height grown over the limit")
        << std::vector{frame(F::Gray, 8, 2, 2, -1, bytes({1, 2, 3, 4, 5, 6}))} << qint64(5) << FrameError::TooLarge
        << QStringList{};
    // Two RGB pixels at 8 bits per sample need 6 bytes per line, one more than the 5 given.
    QTest::newRow("bytes per line short of the pixels")
        << std::vector{frame(F::Rgb, 8, 2, 5, 1, bytes({1, 2, 3, 4, 5}))} << big << FrameError::Malformed
        << QStringList{};
    QTest::newRow("depth 4 is not a depth")
        << std::vector{frame(F::Gray, 4, 2, 1, 1, bytes({1}))} << big << FrameError::Malformed << QStringList{};
    QTest::newRow("three passes of differing widths")
        << std::vector{frame(F::Red, 8, 1, 1, 1, bytes({1})), frame(F::Green, 8, 2, 2, 1, bytes({1, 2})),
                       frame(F::Blue, 8, 1, 1, 1, bytes({1}))}
        << big << FrameError::Malformed << QStringList{};
    QTest::newRow("a second grey frame")
        << std::vector{frame(F::Gray, 8, 1, 1, 1, bytes({1})), frame(F::Gray, 8, 1, 1, 1, bytes({1}))} << big
        << FrameError::Malformed << QStringList{};
}

void FramesTest::assembles()
{
    QFETCH(std::vector<Frame>, frames);
    QFETCH(qint64, maxPixels);
    QFETCH(FrameError, error);
    QFETCH(QStringList, expected);
    const AssembledPicture picture = assembleFrames(frames, maxPixels);
    QCOMPARE(int(picture.error), int(error));
    QCOMPARE(pixels(picture.image), expected);
    // Every picture that assembles is 32-bit RGB, whatever the format or depth of its frames.
    if (!picture.image.isNull())
        QCOMPARE(picture.image.format(), QImage::Format_RGB32);
}

QTEST_GUILESS_MAIN(FramesTest)
#include "frames_test.moc"
