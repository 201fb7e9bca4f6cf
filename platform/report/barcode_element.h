// Printing a barcode element: the bars and the code's text as primitives in the element's box.
#pragma once

#include "platform/report/device_dots.h"
#include "platform/report/element.h"
#include "platform/report/page.h"

#include <optional>

namespace vem::report {

//! How a barcode element prints a code.
enum class CodeLayout {
    Bars,        //!< its bars, and its text under them when the element shows it
    NotDrawable, //!< its text alone: the symbology cannot draw it as stored (vem::labels::drawnAsStored)
    TooNarrow,   //!< its text alone: the bars with their quiet zones need a narrower module than allowed
};

//! Lays bars that stand on printer dots (options.dotsPerInch) on the dots of the device `dots`
//! instead: their resolution, the least module it reads, and the ratio of wide elements it
//! needs. Nothing for bars laid out in millimetres. True when anything changed.
bool layOnDeviceDots(BarcodeOptions& options, const DeviceDots& dots);

//! How an element of `options` prints `code` in a box `width` mm wide, wherever the box stands
//! on the page. An empty code is NotDrawable.
CodeLayout codeLayout(const BarcodeOptions& options, const QString& code, double width);

//! The style `text` prints in under or in place of the bars of an element of `element`'s options
//! in a box `width` mm wide: the element's own, or, where that is wider than the box less the
//! text inset at each side, the largest smaller one in half points down to the least size the
//! options allow. None when the text does not fit even at that size: it is left out.
std::optional<TextStyle> fittedCodeText(const Element& element, const QString& text, double width);

//! Adds the bars of `code` across `box` (page mm: stretched, or at the element's module width
//! and centred; on the dots of the element's printer resolution when it has one) and, when the
//! element shows it, the code's text centred at the bottom of the box in the element's text
//! style (fittedCodeText: smaller, or left out), the bars taking the height left above it. A code
//! that codeLayout() does not give Bars prints its text alone, at the same place. A line left out
//! is a text item without text, so that every label has one.
void printBarcode(const Element& element, const QString& code, const Origin& origin, const QRectF& box, Page& page);

} // namespace vem::report
