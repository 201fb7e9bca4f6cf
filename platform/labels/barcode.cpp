// Barcodes as resolution-independent drawings: libzint's vector output, or our Code 128 encoder.
#include "platform/labels/barcode.h"

#include "platform/labels/code128.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vem::labels {

namespace {

using SymbolPtr = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

BarcodeDrawing failure(const QString& error)
{
    BarcodeDrawing drawing;
    drawing.error = error;
    return drawing;
}

// libzint's symbology for those we draw through it; 0 for those of our own encoder.
int zintSymbology(Symbology s)
{
    switch (s) {
    case Symbology::Codabar: return BARCODE_CODABAR;
    case Symbology::Matrix2of5: return BARCODE_C25STANDARD;
    case Symbology::Code39: return BARCODE_CODE39;
    case Symbology::Interleaved2of5: return BARCODE_C25INTER;
    case Symbology::Code128A:
    case Symbology::Gs1_128: return 0;
    }
    return 0;
}

// What libzint is given: Codabar needs its start and stop character, which is always "A".
QByteArray zintInput(const BarcodeSpec& spec)
{
    if (spec.symbology == Symbology::Codabar)
        return "A" + spec.data.toUtf8() + "A";
    return spec.data.toUtf8();
}

// libzint's human-readable text without the start and stop characters it shows.
QString bareText(Symbology s, QString text)
{
    const auto strip = [&text](QChar c) {
        if (text.size() >= 2 && text.front() == c && text.back() == c)
            text = text.mid(1, text.size() - 2);
    };
    if (s == Symbology::Codabar)
        strip(QLatin1Char('A'));
    else if (s == Symbology::Code39)
        strip(QLatin1Char('*'));
    return text;
}

// libzint's single-precision coordinates, with the float noise taken off (57.7f, not 57.70000076).
double clean(float v)
{
    return std::round(double(v) * 1e4) / 1e4;
}

// libzint draws the wide elements of Codabar and Code 39 two modules wide, the least the
// symbologies allow. A printer's dots round Codabar's narrow and wide elements apart unevenly,
// and so does a rasteriser's smoothing those of Code 39 on a small module: at that ratio a reader
// can no longer tell them apart; three to one, the widest allowed, reads wherever the narrow one
// does. Every boundary between modules moves right by the widening before it.
void widenWideElements(const zint_symbol& symbol, BarcodeDrawing& drawing)
{
    const auto dark = [&symbol](int i) { return (symbol.encoded_data[0][i / 8] >> (i % 8)) & 1; };
    QList<double> boundary(symbol.width + 1, 0.0);
    for (int i = 0; i < symbol.width;) {
        int end = i + 1;
        while (end < symbol.width && dark(end) == dark(i))
            ++end;
        const double step = end - i >= 2 ? 1.5 : 1.0;
        for (; i < end; ++i)
            boundary[i + 1] = boundary[i] + step;
    }
    const auto moved = [&boundary](double x) {
        const qsizetype module = std::clamp<qsizetype>(qRound(x), 0, boundary.size() - 1);
        return boundary[module] + (x - module);
    };
    for (QRectF& bar : drawing.bars)
        bar = QRectF(QPointF(moved(bar.left()), bar.top()), QPointF(moved(bar.right()), bar.bottom()));
    const double oldWidth = drawing.size.width();
    drawing.size.setWidth(moved(oldWidth));
    const double stretch = drawing.size.width() / oldWidth;
    for (BarcodeDrawing::Text& text : drawing.texts)
        text.box = QRectF(text.box.left() * stretch, text.box.top(), text.box.width() * stretch, text.box.height());
}

BarcodeDrawing renderWithZint(const BarcodeSpec& spec)
{
    SymbolPtr symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return failure(QStringLiteral("Out of memory"));
    symbol->symbology = zintSymbology(spec.symbology);
    symbol->input_mode = DATA_MODE;
    symbol->scale = 0.5f;  // the vector output then has one unit per module
    symbol->height = float(spec.barHeight);
    symbol->show_hrt = spec.showText ? 1 : 0;
    // 1 adds the check character and prints it, except for Codabar, which needs 2 to print it.
    if (spec.addCheckDigit)
        symbol->option_2 = spec.symbology == Symbology::Codabar ? 2 : 1;

    const QByteArray input = zintInput(spec);
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(input.constData()),
                        int(input.size()))
        >= ZINT_ERROR)
        return failure(QString::fromUtf8(symbol->errtxt));
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector)
        return failure(QString::fromUtf8(symbol->errtxt));

    BarcodeDrawing drawing;
    const zint_vector& vector = *symbol->vector;
    drawing.size = QSizeF(clean(vector.width), clean(vector.height));
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        if (r->colour == -1)  // the foreground; other colours are not used by these symbologies
            drawing.bars << QRectF(clean(r->x), clean(r->y), clean(r->width), clean(r->height));
    }
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        // x is the anchor of the alignment, y the baseline; the box reaches a font height above
        // the baseline and a quarter of it below, where libzint ends the drawing.
        const double x = clean(s->x), y = clean(s->y), fontHeight = clean(s->fsize);
        const double width = s->width > 0 ? clean(s->width) : drawing.size.width();
        const double left = s->halign == 1 ? x : s->halign == 2 ? x - width : x - width / 2;
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
        drawing.texts << BarcodeDrawing::Text{QRectF(left, y - fontHeight, width, 1.25 * fontHeight),
                                              bareText(spec.symbology, text), fontHeight};
    }
    if (drawing.bars.isEmpty())
        return failure(QStringLiteral("No bars drawn"));
    if (spec.symbology == Symbology::Codabar || (spec.symbology == Symbology::Code39 && spec.widestRatio))
        widenWideElements(*symbol, drawing);
    return drawing;
}

BarcodeDrawing renderCode128(const BarcodeSpec& spec)
{
    QString error;
    const QList<int> values = spec.symbology == Symbology::Code128A
                                  ? code128AValues(spec.data, &error)
                                  : gs1_128Values(spec.data, &error);
    if (values.isEmpty())
        return failure(error);
    return code128Drawing(code128Modules(values), spec.data, spec.barHeight, spec.showText);
}

} // namespace

BarcodeDrawing renderBarcode(const BarcodeSpec& spec)
{
    if (spec.data.isEmpty())
        return failure(QStringLiteral("No input data"));
    if (!(spec.barHeight > 0))
        return failure(QStringLiteral("Bar height must be positive"));
    if (zintSymbology(spec.symbology) == 0)
        return renderCode128(spec);
    return renderWithZint(spec);
}

double fittedModuleWidth(const BarcodeDrawing& drawing, double width, double preferred, double minimum)
{
    if (!drawing.ok() || !(drawing.size.width() > 0) || !(width > 0))
        return 0.0;
    double module = width / (drawing.size.width() + 2 * quietZoneModules);
    if (preferred > 0.0)
        module = std::min(module, preferred);
    return module < minimum ? 0.0 : module;
}

int fittedModuleDots(const BarcodeDrawing& drawing, double width, double dpi, double preferred, int leastDots)
{
    if (!drawing.ok() || !(drawing.size.width() > 0) || !(width > 0) || !(dpi > 0))
        return 0;
    // The whole dots between the ends of the width: one less than it spans, unless both ends
    // fall on dot edges, which a caller cannot count on. The tolerance keeps a width of exact
    // dots (a column of 63.5 mm at 300 dpi) from losing one to rounding.
    const double span = std::floor(width / dotWidth(dpi) + 1e-6) - 1;
    int dots = int(std::min(span / (drawing.size.width() + 2 * quietZoneModules), 1e6));
    if (preferred > 0.0)
        dots = std::min(dots, std::max(1, int(std::lround(preferred / dotWidth(dpi)))));
    return dots < std::max(leastDots, 1) ? 0 : dots;
}

bool drawnAsStored(Symbology symbology, const QString& data, const BarcodeDrawing& drawing)
{
    if (!drawing.ok())
        return false;
    if (symbology == Symbology::Code39)
        return data == data.toUpper();
    if (symbology == Symbology::Interleaved2of5)
        return data.size() % 2 == 0;
    return true;
}

} // namespace vem::labels
