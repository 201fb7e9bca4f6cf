// Printing a barcode element.
#include "platform/report/barcode_element.h"

#include "platform/labels/barcode.h"
#include "platform/report/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace vem::report {

namespace {

vem::labels::BarcodeDrawing drawingOf(const BarcodeOptions& options, const QString& code)
{
    vem::labels::BarcodeSpec spec;
    spec.symbology = options.symbology;
    spec.data = code;
    spec.showText = options.showText;
    spec.addCheckDigit = options.addCheckDigit;
    spec.widestRatio = options.widestRatio;
    return vem::labels::renderBarcode(spec);
}

// Where the drawing's modules land: module m (in drawing units) starts at (origin + m * perModule)
// * unit mm. On a printer's dots the unit is one dot, so every edge is a whole dot; otherwise the
// unit is the module itself.
struct Placement {
    double unit = 0.0;
    double origin = 0.0;
    int perModule = 1;

    bool fits() const { return unit > 0.0; }
    double x(double module) const { return (origin + module * perModule) * unit; }
};

// The drawing fitted between `left` and `right` (page mm) and centred there; no unit when even
// the least module does not fit.
Placement placed(const BarcodeOptions& o, const vem::labels::BarcodeDrawing& drawing, double left, double right)
{
    const double width = right - left;
    if (o.dotsPerInch > 0.0) {
        const double dot = vem::labels::dotWidth(o.dotsPerInch);
        // The least module in whole dots: the element's dots, and no narrower than its millimetres
        // nor than the device reads.
        const double leastWidth = std::max(o.minimumModuleWidth, o.deviceMinimumModuleWidth);
        const int least = std::max(o.minimumModuleDots, int(std::ceil(leastWidth / dot - 1e-6)));
        const int dots = vem::labels::fittedModuleDots(drawing, width, o.dotsPerInch, o.moduleWidth, least);
        if (dots == 0)
            return {};
        // The whole dots inside the box, the bars in their middle (an odd dot left over goes right).
        const double first = std::ceil(left / dot - 1e-6);
        const double end = std::floor(right / dot + 1e-6);
        const double bars = drawing.size.width() * dots;
        return {dot, first + std::floor((end - first - bars) / 2.0), dots};
    }
    const double module = vem::labels::fittedModuleWidth(drawing, width, o.moduleWidth, o.minimumModuleWidth);
    if (!(module > 0.0))
        return {};
    return {module, (left + (width - drawing.size.width() * module) / 2.0) / module, 1};
}

CodeLayout layoutOf(const BarcodeOptions& options, const QString& code, const vem::labels::BarcodeDrawing& drawing,
                    const Placement& placement)
{
    if (!vem::labels::drawnAsStored(options.symbology, code, drawing))
        return CodeLayout::NotDrawable;
    return placement.fits() ? CodeLayout::Bars : CodeLayout::TooNarrow;
}

// One line of the code's text, centred in the box's width, its line's top at `top`: in a smaller
// type where it is too wide (standing on the line's bottom), or left out where even the least
// type is.
void printCodeText(const Element& element, const QString& text, const Origin& origin, const QRectF& box, double top,
                   Page& page)
{
    const double lineHeight = TextMetrics::of(element.style).lineHeight();
    const std::optional<TextStyle> style = fittedCodeText(element, text, box.width());
    if (!style) {
        page.items.push_back(TextItem{origin, QRectF(box.left(), top, box.width(), lineHeight), QString(), element.style, {}, false});
        return;
    }
    const TextMetrics& m = TextMetrics::of(*style);
    const double lineTop = top + lineHeight - m.lineHeight();
    const QRectF lineBox(box.left(), lineTop, box.width(), m.lineHeight());
    const double left = (box.width() - m.width(text)) / 2.0;
    const TextMetrics::Visible v = m.visible(text, left, box.width());
    const QString part = text.mid(v.from, v.length);
    TextItem item{origin, lineBox, part, *style, {}, v.length < text.size()};
    if (!part.isEmpty())
        item.runs.push_back(TextRun{part, QPointF(box.left() + v.left, lineTop + m.ascent())});
    page.items.push_back(std::move(item));
}

} // namespace

bool layOnDeviceDots(BarcodeOptions& options, const DeviceDots& dots)
{
    if (!(options.dotsPerInch > 0.0) || !(dots.dotsPerInch > 0.0))
        return false;
    if (options.dotsPerInch == dots.dotsPerInch && options.deviceMinimumModuleWidth == dots.leastModule
        && options.widestRatio == dots.rasterisedElsewhere)
        return false;
    options.dotsPerInch = dots.dotsPerInch;
    options.deviceMinimumModuleWidth = dots.leastModule;
    options.widestRatio = dots.rasterisedElsewhere;
    return true;
}

CodeLayout codeLayout(const BarcodeOptions& options, const QString& code, double width)
{
    const vem::labels::BarcodeDrawing drawing = drawingOf(options, code);
    // Where the box stands does not matter: the fit keeps a dot back for its ends.
    return layoutOf(options, code, drawing, placed(options, drawing, 0.0, width));
}

std::optional<TextStyle> fittedCodeText(const Element& element, const QString& text, double width)
{
    const BarcodeOptions& o = element.barcode;
    TextStyle style = element.style;
    if (!(o.minimumTextPointSize > 0.0))
        return style;
    const double room = width - 2.0 * o.textInset;
    const double full = TextMetrics::of(style).width(text);
    if (full <= room)
        return style;
    if (!(room > 0.0))
        return std::nullopt;
    // Widths grow with the size (unhinted, unkerned): start at the size the ratio gives, in half
    // points, and step down while the measure says it is still too wide.
    double size = std::min(style.pointSize - 0.5, std::floor(style.pointSize * room / full * 2.0) / 2.0);
    for (; size >= o.minimumTextPointSize - 1e-9; size -= 0.5) {
        style.pointSize = size;
        if (TextMetrics::of(style).width(text) <= room)
            return style;
    }
    return std::nullopt;
}

void printBarcode(const Element& element, const QString& code, const Origin& origin, const QRectF& box, Page& page)
{
    const vem::labels::BarcodeDrawing drawing = drawingOf(element.barcode, code);
    if (box.width() <= 0.0 || box.height() <= 0.0)
        return;
    const TextMetrics& m = TextMetrics::of(element.style);
    // Bars a reader can take: read back as the code itself, light at both sides (a neighbour's
    // bars must not run on), of modules no narrower than the least. Otherwise the code's text
    // alone tells the label.
    const Placement at = placed(element.barcode, drawing, box.left(), box.right());
    if (layoutOf(element.barcode, code, drawing, at) != CodeLayout::Bars) {
        if (element.barcode.showText && !code.isEmpty())
            printCodeText(element, code, origin, box, box.bottom() - m.lineHeight(), page);
        return;
    }

    const double textHeight = m.lineHeight() * drawing.texts.size();
    const double barsHeight = std::max(0.0, box.height() - textHeight);
    double barsBottom = 0.0;
    for (const QRectF& bar : drawing.bars)
        barsBottom = std::max(barsBottom, bar.bottom());
    const double sy = barsBottom > 0.0 ? barsHeight / barsBottom : 0.0;

    BarsItem bars{origin, {}, element.style.color};
    bars.bars.reserve(size_t(drawing.bars.size()));
    for (const QRectF& bar : drawing.bars) {
        const double left = at.x(bar.left());
        bars.bars.emplace_back(left, box.top() + bar.top() * sy, at.x(bar.right()) - left, bar.height() * sy);
    }
    page.items.push_back(std::move(bars));

    double top = box.top() + barsHeight;
    for (const auto& line : drawing.texts) {
        printCodeText(element, line.text, origin, box, top, page);
        top += m.lineHeight();
    }
}

} // namespace vem::report
