// The blocks a product's record is printed from: the fifteen lines of its columns, its stock in the
// ten warehouse slots, its notes and its picture. The one-product print and both product lists
// put their detail band together from these.
#pragma once

#include "platform/report/band.h"

namespace vem::overviews {

//! Lines 1 to 15 from `top` (mm) across the band's `width`: bold labels, each followed by its column's
//! value ("Megnevezés:" MEGN bold, italic and underlined; "Nettó súly::" SULYN; ...). Returns
//! the bottom of the last line.
double addProductLines(vem::report::Band& band, double top, double width);

//! "Vemsorakbani készletek:" and under it the ten lines "- A :" KESZLA to "- J :" KESZLJ, in
//! a column `width` wide at `left`, `top`. Returns the bottom of the last line.
double addStockLines(vem::report::Band& band, double left, double top, double width);

//! "Vemsorakbani készletek:" and the ten stock pairs in two rows of five across `width` ("- A :"
//! KESZLA to "- E :" KESZLE, "- F :" KESZLF to "- J :" KESZLJ). Returns the bottom.
double addStockRows(vem::report::Band& band, double top, double width);

//! "Megjegyzések /Leírások/:" at `box`'s top and under it the note MEGJ, wrapped, its own line
//! breaks kept, cut at the box's bottom.
void addProductNotes(vem::report::Band& band, const vem::report::Box& box);

//! "Fotó:" at `left`, `top` and under it the picture FOTO in a 361 x 165 pixel box (smaller at its
//! proportions where `maxWidth` is narrower), the picture as large as fits with its proportions
//! kept. Returns the bottom of the picture.
double addProductPicture(vem::report::Band& band, double left, double top, double maxWidth);

} // namespace vem::overviews
