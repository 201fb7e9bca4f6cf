// Printing a barcode element: the bars and the code's text as primitives in the element's box.
#pragma once

#include "platform/report/element.h"
#include "platform/report/page.h"

namespace vem::report {

//! Adds the bars of `code` stretched across `box` (page mm) and, when the element shows it, the
//! code's text centred at the bottom of the box in the element's text style, the bars taking the
//! height left above it. A code the symbology cannot encode prints nothing.
void printBarcode(const Element& element, const QString& code, const Origin& origin, const QRectF& box, Page& page);

} // namespace vem::report
