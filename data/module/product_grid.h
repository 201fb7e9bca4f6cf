// The columns of the product grid that the entry dialogs' product picker and the reversal's
// selector both show, and those of the product searches.
#pragma once

#include "platform/forms/grid_model.h"

#include <QList>

namespace vem::data {

//! Field, title and width of each column, in order; the measures from the tenth column on
//! (MAGASS onwards) are centred.
QList<vem::forms::GridColumn> productGridColumns();

//! The 13 columns of the product searches: the six search columns (MEGN, AMEGN, NMEGN, CIKKSZ,
//! KODSZ, TKODSZ) first, then maker, measures, colour and flags; the first tinted.
QList<vem::forms::GridColumn> productSearchColumns();

} // namespace vem::data
