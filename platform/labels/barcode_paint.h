// Painting a barcode drawing into a rectangle of a paint device.
#pragma once

#include "platform/labels/barcode.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace vem::labels {

//! Paints `drawing` into `target` (painter coordinates). The text lines keep `font` at its own
//! size and stand at the bottom of `target`, centred; the bars are stretched to the full width
//! and to the height that is left above the text. Only the bars and texts are painted (no
//! background). Nothing is painted for a drawing that is not ok() or for an empty target.
void paintBarcode(QPainter& painter, const BarcodeDrawing& drawing, const QRectF& target,
                  const QFont& font, const QColor& color = Qt::black);

} // namespace vem::labels
