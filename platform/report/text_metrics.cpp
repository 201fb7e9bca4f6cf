// Measuring text for layouts at a fixed resolution.
#include "platform/report/text_metrics.h"

#include "platform/report/units.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <cmath>
#include <memory>

namespace vem::report {

namespace {

//! A paint device of layoutDpi for QFontMetricsF.
const QPaintDevice& measureDevice()
{
    // Built once, on first use; dots per meter is an integer, hence lround, e.g. 300 dpi gives
    // 11811.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = int(std::lround(layoutDpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Family, size and flags only; the family is not folded, so "Arial" and "arial" get separate cache
// entries.
QString styleKey(const TextStyle& s)
{
    return QStringLiteral("%1|%2|%3").arg(s.family).arg(s.pointSize).arg(int(s.flags));
}

} // namespace

// Matches after trimming and lower-casing; an unmatched name comes back untouched, spaces
// included.
QString drawnFamily(const QString& family)
{
    const QString f = family.trimmed().toLower();
    if (f == u"arial" || f == u"helvetica" || f == u"ms sans serif" || f == u"microsoft sans serif")
        return QStringLiteral("Liberation Sans");
    if (f == u"times new roman" || f == u"times")
        return QStringLiteral("Liberation Serif");
    if (f == u"courier new" || f == u"courier")
        return QStringLiteral("Liberation Mono");
    return family;
}

QFont fontFor(const TextStyle& style, const QPaintDevice* device)
{
    QFont font(drawnFamily(style.family));
    const double deviceDpi = device ? device->logicalDpiY() : layoutDpi;
    // With no device, or one whose logicalDpiY equals layoutDpi, the size stays; a device at half
    // layoutDpi gets twice the point size.
    font.setPointSizeF(style.pointSize * layoutDpi / deviceDpi);
    font.setBold(style.bold());
    font.setItalic(style.italic());
    font.setUnderline(style.underline());
    // Hinting would bend advances towards whole device pixels, differently on every device.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Plain advances, no kerning and no shaping for Latin text: cheaper to measure and to
    // draw, and the same sum of advances wherever it is drawn.
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    return font;
}

TextMetrics::TextMetrics(const TextStyle& style) : m_font(fontFor(style)), m_fm(m_font, &measureDevice())
{
    // Widths and heights are kept in millimetres, converted once per style here.
    m_mmPerUnit = mmPerInch / layoutDpi;
    m_ascent = m_fm.ascent() * m_mmPerUnit;
    m_lineHeight = m_fm.height() * m_mmPerUnit;
}

// Never evicted; each TextMetrics lives on the heap, so a returned reference stays valid when the
// hash grows and rehashes.
const TextMetrics& TextMetrics::of(const TextStyle& style)
{
    static QHash<QString, std::shared_ptr<TextMetrics>> cache;
    const QString key = styleKey(style);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::shared_ptr<TextMetrics>(new TextMetrics(style)));
    return **it;
}

// An empty text is 0 without measuring; other widths are memoised, and the whole memo is dropped
// at 4096 entries to bound its size.
double TextMetrics::width(const QString& text) const
{
    if (text.isEmpty())
        return 0.0;
    if (const auto it = m_widths.constFind(text); it != m_widths.cend())
        return *it;
    const double w = m_fm.horizontalAdvance(text) * m_mmPerUnit;
    if (m_widths.size() >= 4096)
        m_widths.clear();
    m_widths.insert(text, w);
    return w;
}

QStringList TextMetrics::lines(const QString& text, double boxWidth, bool wrap) const
{
    // CRLF is folded first, so "a\r\nb" makes two paragraphs, not three.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    const QStringList paragraphs = normalized.split(u'\n');
    QStringList out;
    for (const QString& paragraph : paragraphs) {
        // A paragraph that fits, or any paragraph without wrap, is kept verbatim, runs of spaces
        // included; wrapped ones lose them, as words are split skipping empty parts.
        if (!wrap || width(paragraph) <= boxWidth) {
            out << paragraph;
            continue;
        }
        QString line;
        const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (width(candidate) <= boxWidth) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the box goes at a character.
            while (width(word) > boxWidth && word.size() > 1) {
                qsizetype n = 1;
                while (n < word.size() && width(word.left(n + 1)) <= boxWidth)
                    ++n;
                out << word.left(n);
                word = word.mid(n);
            }
            line = word;
        }
        // The last line is pushed even when empty, so a paragraph of spaces still gives one line.
        out << line;
    }
    return out;
}

// A line wholly inside the box returns whole at once; a negative lineWidth means measure it here.
// Otherwise each prefix is measured and characters overlapping the box are kept: at left -2 with 1
// mm characters and a 3 mm box, characters 2 to 4 show, from 2, length 3, left 0. None showing
// leaves Visible as default-constructed.
TextMetrics::Visible TextMetrics::visible(const QString& line, double left, double boxWidth, double lineWidth) const
{
    Visible v;
    if (left >= 0.0 && left + (lineWidth >= 0.0 ? lineWidth : width(line)) <= boxWidth) {
        v.length = line.size();
        v.left = left;
        return v;
    }
    double start = 0.0;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const double end = m_fm.horizontalAdvance(line.left(i + 1)) * m_mmPerUnit;
        if (left + end > 0.0 && left + start < boxWidth) {
            if (first < 0) {
                first = i;
                v.left = left + start;
            }
            last = i;
        }
        start = end;
    }
    if (first >= 0) {
        v.from = first;
        v.length = last - first + 1;
    }
    return v;
}

} // namespace vem::report
