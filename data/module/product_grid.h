// The columns of the product grid that the entry dialogs' product picker and the reversal's
// selector both show.
#pragma once

#include "platform/forms/grid_model.h"

#include <QList>

namespace vem::data {

//! Field, title and width of each column, in order; the measures from the tenth column on
//! (MAGASS onwards) are centred.
QList<vem::forms::GridColumn> productGridColumns();

} // namespace vem::data
