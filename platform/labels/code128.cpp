// Our own Code 128 encoder for raw code set A and raw GS1-128 in code set B.
#include "platform/labels/code128.h"

#include <array>

namespace vem::labels {

namespace {

// Bar and space widths of the 107 code values, bar first (the Code 128 symbol table).
constexpr std::array<const char*, 107> widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Text layout of libzint's vector output for linear symbols at one unit per module.
constexpr double textFontHeight = 7.0;
// With textFontHeight these give the box code128Drawing builds: its top 0.7 below the bars
// (baseline 7.7 less the 7-high font), its bottom 9.45 below, so 8.75 high, which is 1.25 font
// heights, the same box renderWithZint derives from libzint's strings.
constexpr double textBaselineBelowBars = 7.7;
constexpr double textBottomBelowBars = 9.45;

// Set A data may hold C0 control characters and DEL; each becomes a space, so the text line keeps
// one place per data character.
QString printable(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return out;
}

} // namespace

int code128Value(Code128Set set, QChar c)
{
    // Anything above U+007F falls through to -1 in both sets.
    const char16_t u = c.unicode();
    if (set == Code128Set::A) {
        // Example: 'A' (U+0041) gives 33 in either set; a tab (U+0009) gives 9 + 64 = 73 in set A
        // and -1 in set B.
        if (u >= 0x20 && u <= 0x5F)
            return u - 0x20;
        if (u < 0x20)
            return u + 64;
        return -1;
    }
    // U+007F (DEL) is in set B, as value 95.
    if (u >= 0x20 && u <= 0x7F)
        return u - 0x20;
    return -1;
}

QList<int> code128Values(Code128Set set, const QString& data, bool leadingFnc1, QString* error)
{
    // The empty list is the only failure sign callers check; the error text is optional.
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QList<int>();
    };
    if (data.isEmpty())
        return fail(QStringLiteral("No input data"));

    QList<int> values;
    // Room for the start value, a possible FNC1, the check value and Stop.
    values.reserve(data.size() + 4);
    values << (set == Code128Set::A ? code128::StartA : code128::StartB);
    if (leadingFnc1)
        values << code128::Fnc1;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const int v = code128Value(set, data.at(i));
        // The reported position counts from 1.
        if (v < 0) {
            return fail(QStringLiteral("Invalid character at position %1 in data (code set %2)")
                            .arg(i + 1)
                            .arg(set == Code128Set::A ? QLatin1Char('A') : QLatin1Char('B')));
        }
        values << v;
    }
    // The start value counts once; every later value, FNC1 included, is weighted by its index in
    // the list. Example: Start A (103) and "A" (33) give 103 + 33·1 = 136, check 136 % 103 = 33;
    // Start B, FNC1 (102) and "A" give 104 + 102·1 + 33·2 = 272, check 66.
    qint64 sum = values.first();
    for (qsizetype i = 1; i < values.size(); ++i)
        sum += values.at(i) * i;
    values << int(sum % 103) << code128::Stop;
    // A message left from an earlier failed call is cleared on success.
    if (error)
        error->clear();
    return values;
}

QList<int> code128AValues(const QString& data, QString* error)
{
    return code128Values(Code128Set::A, data, false, error);
}

QList<int> gs1_128Values(const QString& data, QString* error)
{
    return code128Values(Code128Set::B, data, true, error);
}

QString code128Pattern(int value)
{
    // Only 0..106 have patterns; the empty string is how code128Modules detects a bad value.
    if (value < 0 || value >= int(widths.size()))
        return {};
    QString modules;
    bool dark = true;
    // Each digit is a run length, alternating dark and light from a dark one: a width string
    // "2131" would give "1101110".
    for (const char* w = widths[size_t(value)]; *w; ++w) {
        modules += QString(*w - '0', dark ? QLatin1Char('1') : QLatin1Char('0'));
        dark = !dark;
    }
    return modules;
}

QString code128Modules(const QList<int>& values)
{
    QString modules;
    for (int v : values) {
        const QString pattern = code128Pattern(v);
        // One bad value voids the whole symbol, not just its part.
        if (pattern.isEmpty())
            return {};
        modules += pattern;
    }
    return modules;
}

BarcodeDrawing code128Drawing(const QString& modules, const QString& text, double barHeight,
                              bool showText)
{
    BarcodeDrawing drawing;
    if (modules.isEmpty()) {
        drawing.error = QStringLiteral("No input data");
        return drawing;
    }
    // Each run of '1's becomes one bar; '0's only leave gaps. Example: "1101110" gives a bar at x
    // 0, 2 wide, and one at x 3, 3 wide.
    for (qsizetype i = 0; i < modules.size();) {
        if (modules.at(i) != QLatin1Char('1')) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < modules.size() && modules.at(end) == QLatin1Char('1'))
            ++end;
        drawing.bars << QRectF(double(i), 0.0, double(end - i), barHeight);
        i = end;
    }
    // The width is the module count alone; the quiet zones are added by the fitting functions, not
    // here.
    const double width = double(modules.size());
    drawing.size = QSizeF(width, barHeight);
    // Without text the drawing ends at the bars' bottom, barHeight high.
    if (showText && !text.isEmpty()) {
        const double top = barHeight + textBaselineBelowBars - textFontHeight;
        const double bottom = barHeight + textBottomBelowBars;
        drawing.texts << BarcodeDrawing::Text{QRectF(0.0, top, width, bottom - top),
                                              printable(text), textFontHeight};
        drawing.size.setHeight(bottom);
    }
    return drawing;
}

} // namespace vem::labels
