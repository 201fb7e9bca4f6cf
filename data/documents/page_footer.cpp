// The shared page footer.
#include "data/documents/page_footer.h"

namespace vem::data {

using namespace vem::report;

Band& addPageNumberFooter(Layout& layout, const QString& centreLine)
{
    constexpr double line = 4.0;
    // `toMm(1.0)` is the millimetres in one unit of the layout, so `mm` turns millimetres into
    // that unit: on a millimetre layout 10.6 stays 10.6.
    const double unit = layout.toMm(1.0); // the builder takes the layout's unit
    const auto mm = [unit](double v) { return v / unit; };
    Band& footer = layout.addBand(BandKind::PageFooter, QStringLiteral("QRBand3"), mm(10.6));
    footer.setLineTop(true);
    const TextStyle style = TextStyle::of(9, FontFlag::Bold | FontFlag::Italic);
    // The left edge is 0, the same in any unit, so it is not converted.
    footer.addSystemData(QStringLiteral("QRSysData1"), {0.0, mm(1.3), mm(31.5), mm(line)}, SystemField::DateTime, style);
    footer.addLabel(QStringLiteral("QRLabel2"), {mm(31.8), mm(1.3), mm(131.0), mm(line)}, centreLine,
                    TextStyle::of(9, FontFlag::Bold, Qt::AlignHCenter));
    footer.addSystemData(QStringLiteral("QRSysData2"), {mm(163.0), mm(1.3), mm(16.9), mm(line)}, SystemField::PageNumber,
                         TextStyle(style).setAlignment(Qt::AlignRight));
    // The label starts at 179.9 mm, where the page number's box ends (163.0 plus 16.9).
    footer.addLabel(QStringLiteral("QRLabel3"), {mm(179.9), mm(1.3), mm(9.0), mm(line)}, QStringLiteral(". oldal"), style);
    return footer;
}

} // namespace vem::data
