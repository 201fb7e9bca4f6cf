// Printing a barcode element.
#include "platform/report/barcode_element.h"

#include "platform/labels/barcode.h"
#include "platform/report/text_metrics.h"

#include <algorithm>

namespace vem::report {

namespace {

// One line of the code's text, centred in the box's width, its top at `top`.
void printCodeText(const Element& element, const QString& text, const Origin& origin, const QRectF& box, double top,
                   Page& page)
{
    const TextMetrics& m = TextMetrics::of(element.style);
    const QRectF lineBox(box.left(), top, box.width(), m.lineHeight());
    const double left = (box.width() - m.width(text)) / 2.0;
    const TextMetrics::Visible v = m.visible(text, left, box.width());
    const QString part = text.mid(v.from, v.length);
    TextItem item{origin, lineBox, part, element.style, {}, v.length < text.size()};
    if (!part.isEmpty())
        item.runs.push_back(TextRun{part, QPointF(box.left() + v.left, top + m.ascent())});
    page.items.push_back(std::move(item));
}

} // namespace

void printBarcode(const Element& element, const QString& code, const Origin& origin, const QRectF& box, Page& page)
{
    vem::labels::BarcodeSpec spec;
    spec.symbology = element.barcode.symbology;
    spec.data = code;
    spec.showText = element.barcode.showText;
    spec.addCheckDigit = element.barcode.addCheckDigit;
    const vem::labels::BarcodeDrawing drawing = vem::labels::renderBarcode(spec);
    if (box.width() <= 0.0 || box.height() <= 0.0)
        return;
    const TextMetrics& m = TextMetrics::of(element.style);
    // Bars a reader can take: read back as the code itself, light at both sides (a neighbour's
    // bars must not run on), of modules no narrower than the minimum. Otherwise the code's text
    // alone tells the label.
    const double sx = vem::labels::drawnAsStored(spec.symbology, code, drawing)
                          ? vem::labels::fittedModuleWidth(drawing, box.width(), element.barcode.moduleWidth,
                                                           element.barcode.minimumModuleWidth)
                          : 0.0;
    if (sx <= 0.0) {
        if (element.barcode.showText && !code.isEmpty())
            printCodeText(element, code, origin, box, box.bottom() - m.lineHeight(), page);
        return;
    }

    const double textHeight = m.lineHeight() * drawing.texts.size();
    const double barsHeight = std::max(0.0, box.height() - textHeight);
    double barsBottom = 0.0;
    for (const QRectF& bar : drawing.bars)
        barsBottom = std::max(barsBottom, bar.bottom());
    const double left = box.left() + (box.width() - drawing.size.width() * sx) / 2.0;
    const double sy = barsBottom > 0.0 ? barsHeight / barsBottom : 0.0;

    BarsItem bars{origin, {}, element.style.color};
    bars.bars.reserve(size_t(drawing.bars.size()));
    for (const QRectF& bar : drawing.bars)
        bars.bars.emplace_back(left + bar.left() * sx, box.top() + bar.top() * sy, bar.width() * sx, bar.height() * sy);
    page.items.push_back(std::move(bars));

    double top = box.top() + barsHeight;
    for (const auto& line : drawing.texts) {
        printCodeText(element, line.text, origin, box, top, page);
        top += m.lineHeight();
    }
}

} // namespace vem::report
