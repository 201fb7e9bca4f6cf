// The bands the movement list and the stock card print share: the page header with a title and
// two centred lines, the four lines of a movement row's captions and values, and the footer.
#pragma once

#include "platform/report/layout.h"

#include <QString>

namespace vem::data {

//! Page header "QRBand1": the title `title` ("QRLabel1") over the full width, and two empty
//! lines "QRLabel5" (left half) and "QRLabel22" (right half) of `linePointSize` points.
void addMovementPageHeader(vem::report::Layout& layout, const QString& title, double linePointSize);

//! Where the fourth line of a movement row stands, and its first caption (the layouts differ).
struct MovementDetailLastLine {
    QString workNumberCaption;
    double captionTop = 0; //!< mm
    double valueTop = 0;   //!< mm
};

//! The band `name` of `kind` (a detail band "QRBand2" unless told): the twenty columns of a
//! movement row as caption and value, "QRDBText1" to "QRDBText20", in four lines; unbound.
vem::report::Band& addMovementDetailBand(vem::report::Layout& layout, const MovementDetailLastLine& lastLine,
                                         vem::report::BandKind kind = vem::report::BandKind::Detail,
                                         const QString& name = QStringLiteral("QRBand2"));

//! Page footer "QRBand3": the printing time, a fixed line, the page number and ". oldal", and
//! `secondLine` under the first.
void addMovementPageFooter(vem::report::Layout& layout, const QString& secondLine);

} // namespace vem::data
