// Printing one band: its elements become primitives of a page at the band's place.
#pragma once

#include "platform/report/band.h"
#include "platform/report/page.h"

#include <QDateTime>

namespace vem::report {

class DataSource;

//! What the elements of a band read when it prints.
struct PrintContext {
    //! The row that data fields, bound memos, images and barcodes read; null: they print empty.
    const DataSource* row = nullptr;
    int pageNumber = 1;
    //! The moment the document was prepared (print date and time).
    QDateTime printTime;
};

//! Adds the primitives of `band` with its top-left corner at `topLeft` on the page (mm); lines
//! along the band's edges run across `width`.
void printBand(const Band& band, QPointF topLeft, double width, const PrintContext& context, Page& page);

//! The text a system data element prints.
QString systemText(SystemField what, const PrintContext& context);

} // namespace vem::report
