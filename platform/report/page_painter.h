// The one painter of produced pages: the preview, the printer, PDF files and images all draw
// through it, so they show the same thing.
#pragma once

#include "platform/report/page.h"

class QPainter;

namespace vem::report {

//! Draws `page` with its top-left corner at the painter's origin, `pixelsPerMm` painter units
//! to the millimetre. Only the page's primitives are drawn (no paper background). Text comes out
//! at its measured size on any device, whatever the device's resolution.
void paintPage(QPainter& painter, const Page& page, double pixelsPerMm);

} // namespace vem::report
