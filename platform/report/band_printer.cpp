// Printing one band: its elements become primitives of a page.
#include "platform/report/band_printer.h"

#include "platform/report/barcode_element.h"
#include "platform/report/data_source.h"
#include "platform/report/text_metrics.h"
#include "platform/text/date_text.h"

namespace vem::report {

namespace {

// Uses the band's own name when it has one, else its kind name; an unnamed detail band, for
// example, reports "Detail".
Origin originOf(const Band& band, const QString& element)
{
    return Origin{element, band.name().isEmpty() ? bandKindName(band.kind()) : band.name(), band.kind()};
}

// A bound memo reads the row like a data field, while an unbound memo prints its fixed text.
// Without a row, bound texts are empty, and non-text kinds always give an empty string.
QString textOf(const Element& e, const PrintContext& context)
{
    switch (e.kind) {
    case ElementKind::Label: return e.text;
    case ElementKind::DataField: return context.row ? context.row->value(e.field) : QString();
    case ElementKind::Memo:
        if (e.field.isEmpty())
            return e.text;
        return context.row ? context.row->value(e.field) : QString();
    case ElementKind::SystemData: return systemText(e.system, context);
    default: return {};
    }
}

//! A text element: its lines, cut to its box, placed by its alignment.
void printText(const Band& band, const Element& e, QPointF at, const PrintContext& context, Page& page)
{
    const TextMetrics& m = TextMetrics::of(e.style);
    QString text = textOf(e, context);
    QStringList lines;
    QRectF box = e.rect.translated(at);
    // Only memos wrap into several lines. Other texts fold to one line: CRLF is replaced first so
    // it becomes one space rather than two, then any lone LF or CR.
    if (e.kind == ElementKind::Memo) {
        lines = m.lines(text, box.width(), e.wordWrap);
    } else {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
        lines << text;
        // With auto width the box takes the measured text width, so the alignment step below
        // leaves the line at the box's left edge.
        if (e.autoWidth)
            box.setWidth(m.width(text));
    }
    if (box.height() <= 0.0)
        box.setHeight(m.lineHeight());
    // The background is pushed before the text item, so it comes first in the page's item order.
    if (e.style.background.isValid())
        page.items.push_back(RectItem{originOf(band, e.name), box, 0.0, Qt::transparent, e.style.background});

    // Clip starts true when one line is taller than the box, with a 0.01 mm tolerance. The loop
    // also sets it when a line runs past either side.
    TextItem item{originOf(band, e.name), box, QString(), e.style, {}, m.lineHeight() > box.height() + 0.01};
    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A memo prints the lines that fit whole in its box; a one-line text always its line.
        if (e.kind == ElementKind::Memo && (i + 1) * m.lineHeight() > box.height() + 0.01)
            break;
        const QString& line = lines[i];
        const double w = m.width(line);
        double left = 0.0;
        if (!e.autoWidth) {
            if (e.style.alignment & Qt::AlignRight)
                left = box.width() - w;
            else if (e.style.alignment & Qt::AlignHCenter)
                left = (box.width() - w) / 2.0;
        }
        // The part of the line that falls inside the box, with its x offset. Only that part is
        // recorded and drawn.
        const TextMetrics::Visible v = m.visible(line, left, box.width(), w);
        if (left < -1e-9 || left + w > box.width() + 1e-9)
            item.clip = true;
        const QString part = line.mid(v.from, v.length);
        shown << part;
        // An empty visible part adds no run but still counts as a line, so the lines below keep
        // their i × lineHeight positions.
        if (!part.isEmpty())
            item.runs.push_back(TextRun{part, QPointF(box.left() + v.left, box.top() + m.ascent() + i * m.lineHeight())});
    }
    // Trailing empty lines of a memo print nothing.
    while (shown.size() > 1 && shown.last().isEmpty())
        shown.removeLast();
    item.text = shown.join(u'\n');
    page.items.push_back(std::move(item));
}

QRectF fitted(const QImage& image, const QRectF& box, ImageFit fit)
{
    switch (fit) {
    case ImageFit::Stretch: return box;
    case ImageFit::Clip: {
        // The picture's own size at 96 dpi, unless it says otherwise.
        const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96.0 / 0.0254;
        const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96.0 / 0.0254;
        // With the default of 96 dpi, dpm is about 3779.5, so a picture 960 px wide becomes 254
        // mm. The picture is anchored at the box's top-left and may extend past the box.
        return QRectF(box.topLeft(), QSizeF(image.width() * 1000.0 / dpmX, image.height() * 1000.0 / dpmY));
    }
    case ImageFit::KeepAspect: {
        // Scaled to the largest size that fits the box, then centred. For example, a 200×100
        // picture in a 40×40 box becomes 40×20, placed 10 down.
        QSizeF s = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        return QRectF(box.left() + (box.width() - s.width()) / 2.0, box.top() + (box.height() - s.height()) / 2.0,
                      s.width(), s.height());
    }
    }
    return box;
}

void printImage(const Band& band, const Element& e, QPointF at, const PrintContext& context, Page& page)
{
    // A bound field replaces the fixed picture even when the row or blob is missing, and then
    // nothing prints.
    QImage image = e.image;
    if (!e.field.isEmpty()) {
        const QByteArray bytes = context.row ? context.row->blob(e.field) : QByteArray();
        image = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    }
    // A null or empty picture adds no item at all.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const QRectF box = e.rect.translated(at);
    page.items.push_back(ImageItem{originOf(band, e.name), fitted(image, box, e.fit), box, image});
}

} // namespace

QString systemText(SystemField what, const PrintContext& context)
{
    switch (what) {
    case SystemField::DateTime:
        // Formats the date with the shared date text, then a space, then the time in 24-hour
        // HH:mm.
        return vem::text::dateText(context.printTime.date()) + u' ' + context.printTime.time().toString(QStringLiteral("HH:mm"));
    case SystemField::Date: return vem::text::dateText(context.printTime.date());
    case SystemField::Time: return context.printTime.time().toString(QStringLiteral("HH:mm"));
    case SystemField::PageNumber: return QString::number(context.pageNumber);
    }
    return {};
}

// Items are pushed in the order the elements were added, and the edge lines come after all of
// them.
void printBand(const Band& band, QPointF topLeft, double width, const PrintContext& context, Page& page)
{
    for (const Element& e : band.elements()) {
        switch (e.kind) {
        case ElementKind::Label:
        case ElementKind::DataField:
        case ElementKind::Memo:
        case ElementKind::SystemData: printText(band, e, topLeft, context, page); break;
        case ElementKind::Image: printImage(band, e, topLeft, context, page); break;
        case ElementKind::Line:
            page.items.push_back(LineItem{originOf(band, e.name), e.line.translated(topLeft), e.penWidth, e.penColor});
            break;
        case ElementKind::Frame:
            page.items.push_back(RectItem{originOf(band, e.name), e.rect.translated(topLeft), e.penWidth, e.penColor, QColor()});
            break;
        case ElementKind::Barcode: {
            // An unbound barcode prints its fixed text. A bound one reads the row, and gets an
            // empty code when there is no row.
            const QString code = e.field.isEmpty() ? e.text : (context.row ? context.row->value(e.field) : QString());
            printBarcode(e, code, originOf(band, e.name), e.rect.translated(topLeft), page);
            break;
        }
        }
    }
    // The edge lines span `width` rather than the elements, with pen 0.2 in black. Their origin
    // has an empty element name, which marks them as belonging to the band itself.
    const double y0 = topLeft.y();
    const double y1 = topLeft.y() + band.height();
    const Origin edge = originOf(band, QString());
    if (band.lineTop())
        page.items.push_back(LineItem{edge, QLineF(topLeft.x(), y0, topLeft.x() + width, y0), 0.2, Qt::black});
    if (band.lineBottom())
        page.items.push_back(LineItem{edge, QLineF(topLeft.x(), y1, topLeft.x() + width, y1), 0.2, Qt::black});
}

} // namespace vem::report
