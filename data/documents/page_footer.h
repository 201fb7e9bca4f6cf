// The page footer the movement list and the transfer item document share: a rule along its top,
// the print date and time, a fixed line in the middle, and the page number with ". oldal".
#pragma once

#include "platform/report/layout.h"

#include <QString>

namespace vem::data {

//! Adds the footer band "QRBand3", 10.6 mm high: QRSysData1 (date and time, left), QRLabel2
//! (`centreLine`, centred between 31.8 and 162.8 mm), QRSysData2 (page number, right-aligned
//! up to 179.9 mm) and QRLabel3 (". oldal"), Arial 9 pt, 1.3 mm below the rule. Positions in mm
//! whatever the layout's unit.
vem::report::Band& addPageNumberFooter(vem::report::Layout& layout, const QString& centreLine);

} // namespace vem::data
