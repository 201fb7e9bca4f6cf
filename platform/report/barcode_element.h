// Printing a barcode element: the bars and the code's text as primitives in the element's box.
#pragma once

#include "platform/report/element.h"
#include "platform/report/page.h"

namespace vem::report {

//! Adds the bars of `code` across `box` (page mm: stretched, or at the element's module width
//! and centred) and, when the element shows it, the code's text centred at the bottom of the box
//! in the element's text style, the bars taking the height left above it. A code that cannot be
//! drawn as stored (vem::labels::drawnAsStored) prints its text without bars.
void printBarcode(const Element& element, const QString& code, const Origin& origin, const QRectF& box, Page& page);

} // namespace vem::report
