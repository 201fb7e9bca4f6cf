// Random pen strokes and tiling: the textures under the drawing effects and the frames.
#include "platform/imaging/passes.h"

#include <QPainter>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace vem::imaging {

namespace {

// The pens of one texture, by width and colour: a texture's many strokes share few pens, and
// building a pen for every stroke is a good part of what a short stroke costs. Emptied when it
// grows large (strokes of many colours).
class StrokePens {
public:
    const QPen& pen(qint64 width, int red, int green, int blue)
    {
        const quint64 key = quint64(width) << 24 | quint64(red) << 16 | quint64(green) << 8 | quint64(blue);
        if (m_pens.size() >= 4096)
            m_pens.clear();
        auto found = m_pens.find(key);
        if (found == m_pens.end())
            found = m_pens.emplace(key, QPen(QColor(red, green, blue), qreal(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)).first;
        return found->second;
    }

private:
    std::unordered_map<quint64, QPen> m_pens;
};

// The generator's values drawn a block of strokes at a time and handed out as generate() and
// generate64() would: one call for each value costs more than making it. Only as many are drawn
// as the strokes take, so the generator ends where single draws would have left it.
class DrawnValues {
public:
    explicit DrawnValues(QRandomGenerator& random) : m_random(random) {}

    //! The 32-bit values randomBelow(n) takes.
    static qsizetype valuesFor(qint64 n) { return n <= 0 ? 0 : n <= qint64(0xffffffff) ? 1 : 2; }

    void draw(qsizetype count)
    {
        m_values.resize(size_t(count));
        if (count > 0)
            m_random.fillRange(m_values.data(), count);
        m_next = 0;
    }

    quint32 generate() { return m_values[m_next++]; }
    quint64 generate64()
    {
        quint64 value; // two values laid in memory, as QRandomGenerator::generate64 fills one
        std::memcpy(&value, &m_values[m_next], sizeof value);
        m_next += 2;
        return value;
    }

private:
    QRandomGenerator& m_random;
    std::vector<quint32> m_values;
    size_t m_next = 0;
};

// A stroke's pen: one shared deviation, then one chance per colour byte.
const QPen& strokePen(QRgb brush, int clrDeviation, int fancyness, int maxPenWidth, DrawnValues& random, StrokePens& pens)
{
    const qint64 d = clrDeviation - 2 * randomBelow(random, clrDeviation);
    auto byteOf = [&](int c) { return ClampByte(c + d + fancyness - 2 * randomBelow(random, fancyness)); };
    const int red = byteOf(qRed(brush));
    const int green = byteOf(qGreen(brush));
    const int blue = byteOf(qBlue(brush));
    return pens.pen(randomBelow(random, maxPenWidth), red, green, blue);
}

} // namespace

QImage BrushStrokeEngine(const QColor& brushColor, const QColor& backgroundColor, int width,
                         int height, int maxPenWidth, int clrDeviation, int dirDeviation,
                         int fancyness, int length, int density, TBrushStrokeDirection direction,
                         QRandomGenerator& random)
{
    QImage result = filledPicture(width, height, backgroundColor.rgb());
    if (result.isNull())
        return result;
    const qint64 k = std::max<qint64>(qint64(width) * height / 1000, 1);
    const qint64 n = direction == TBrushStrokeDirection::bsdCross ? qint64(density) * k / 2 : qint64(density) * k;
    const bool downRight = direction != TBrushStrokeDirection::bsdRight;
    const bool downLeft = direction != TBrushStrokeDirection::bsdLeft;
    const QRgb brush = brushColor.rgb();
    // The values one pass of the loop takes: per stroke the start, length, pen and end.
    const qsizetype perStroke = DrawnValues::valuesFor(qint64(width) + length) + DrawnValues::valuesFor(qint64(height) + length)
        + DrawnValues::valuesFor(length) + DrawnValues::valuesFor(clrDeviation) + 3 * DrawnValues::valuesFor(fancyness)
        + DrawnValues::valuesFor(maxPenWidth) + 2 * DrawnValues::valuesFor(dirDeviation);
    const qsizetype perPass = (downRight ? perStroke : 0) + (downLeft ? perStroke : 0);
    constexpr qint64 block = 1024;
    DrawnValues drawn(random);
    StrokePens pens;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A clip of the whole picture changes no pixel, but with it the painter writes a thin line's
    // pixels straight into the picture rather than one span at a time.
    painter.setClipRect(result.rect());
    for (qint64 i = 0; i <= n; ++i) {
        if (i % block == 0)
            drawn.draw(qsizetype(std::min(block, n + 1 - i)) * perPass);
        if (downRight) {
            const qint64 x0 = randomBelow(drawn, qint64(width) + length) - length;
            const qint64 y0 = randomBelow(drawn, qint64(height) + length) - length;
            const qint64 l = randomBelow(drawn, length);
            painter.setPen(strokePen(brush, clrDeviation, fancyness, maxPenWidth, drawn, pens));
            const qint64 x1 = x0 + l - randomBelow(drawn, dirDeviation);
            const qint64 y1 = y0 + l - randomBelow(drawn, dirDeviation);
            painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
        }
        if (downLeft) {
            const qint64 x0 = randomBelow(drawn, qint64(width) + length);
            const qint64 y0 = randomBelow(drawn, qint64(height) + length) - length;
            const qint64 l = randomBelow(drawn, length);
            painter.setPen(strokePen(brush, clrDeviation, fancyness, maxPenWidth, drawn, pens));
            const qint64 x1 = x0 - l + randomBelow(drawn, dirDeviation);
            const qint64 y1 = y0 + l - randomBelow(drawn, dirDeviation);
            painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
        }
    }
    painter.end();
    return result;
}

QImage TileInto(const QImage& tile, int width, int height)
{
    QImage result = filledPicture(width, height, 0);
    if (result.isNull() || tile.isNull() || tile.width() <= 0 || tile.height() <= 0)
        return result;
    QImage source = tile;
    makeRgb32(source);
    const int tw = source.width();
    for (int y = 0; y < height; ++y) {
        const QRgb* from = rowOf(source, y % source.height());
        QRgb* to = rowOf(result, y);
        for (int x = 0; x < width; x += tw)
            std::copy_n(from, MinInt(tw, width - x), to + x);
    }
    return result;
}

} // namespace vem::imaging
