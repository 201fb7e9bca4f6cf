/*
 * Places a PlacedField on a band: its caption as a label and its column as a data field, both at
 * the same top. Each UTF-16 name and text becomes a QString.
 */
#include "reports/placed_field.h"

namespace vem::reports {

void addPlacedField(vem::report::Band& band, const PlacedField& cell, double top, const vem::report::TextStyle& caption,
                       const vem::report::TextStyle& value, double height)
{
    // The zero width and height let the caption take its text's size; only the field gets the
    // cell's width and the given height.
    band.addLabel(QString::fromUtf16(cell.captionName), {cell.left, top, 0, 0}, QString::fromUtf16(cell.caption), caption);
    band.addField(QString::fromUtf16(cell.fieldName), {cell.fieldLeft, top, cell.fieldWidth, height}, QString::fromUtf16(cell.field),
                  value);
}

} // namespace vem::reports
