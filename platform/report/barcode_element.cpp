// Printing a barcode element.
#include "platform/report/barcode_element.h"

#include "platform/labels/barcode.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

namespace vem::report {

void printBarcode(const Element& element, const QString& code, const Origin& origin, const QRectF& box, Page& page)
{
    vem::labels::BarcodeSpec spec;
    spec.symbology = element.barcode.symbology;
    spec.data = code;
    spec.showText = element.barcode.showText;
    spec.addCheckDigit = element.barcode.addCheckDigit;
    const vem::labels::BarcodeDrawing drawing = vem::labels::renderBarcode(spec);
    if (!drawing.ok() || box.width() <= 0.0 || box.height() <= 0.0 || drawing.size.width() <= 0.0)
        return;

    const TextMetrics& m = TextMetrics::of(element.style);
    const double textHeight = m.lineHeight() * drawing.texts.size();
    const double barsHeight = std::max(0.0, box.height() - textHeight);
    double barsBottom = 0.0;
    for (const QRectF& bar : drawing.bars)
        barsBottom = std::max(barsBottom, bar.bottom());
    const double sx = box.width() / drawing.size.width();
    const double sy = barsBottom > 0.0 ? barsHeight / barsBottom : 0.0;

    BarsItem bars{origin, {}, element.style.color};
    bars.bars.reserve(size_t(drawing.bars.size()));
    for (const QRectF& bar : drawing.bars)
        bars.bars.emplace_back(box.left() + bar.left() * sx, box.top() + bar.top() * sy, bar.width() * sx, bar.height() * sy);
    page.items.push_back(std::move(bars));

    double top = box.top() + barsHeight;
    for (const auto& line : drawing.texts) {
        const QRectF lineBox(box.left(), top, box.width(), m.lineHeight());
        const double left = (box.width() - m.width(line.text)) / 2.0;
        const TextMetrics::Visible v = m.visible(line.text, left, box.width());
        const QString part = line.text.mid(v.from, v.length);
        TextItem item{origin, lineBox, part, element.style, {}, v.length < line.text.size()};
        if (!part.isEmpty())
            item.runs.push_back(TextRun{part, QPointF(box.left() + v.left, top + m.ascent())});
        page.items.push_back(std::move(item));
        top += m.lineHeight();
    }
}

} // namespace vem::report
