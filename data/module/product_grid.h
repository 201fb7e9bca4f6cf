// The columns of the product grid that the entry dialogs' product picker and the reversal's
// selector both show, those of the product searches, and the current product's fields above the
// lists.
#pragma once

#include "platform/forms/grid_model.h"

#include <QList>
#include <QString>
#include <array>

class QWidget;

namespace vem::forms {
class DbEdit;
}

namespace vem::data {

//! Field, title and width of each column, in order; the measures from the tenth column on
//! (MAGASS onwards) are centred.
QList<vem::forms::GridColumn> productGridColumns();

//! The current product's fields above a list: read-only edits "DBEdit1" to "DBEdit5" on MEGN,
//! CIKKSZ, GYART, ME and AKTK (sky blue, blue text) `widths` wide, side by side from x 8 at
//! `top` + 16, each under its navy caption "Label10" to "Label14"; the fifth captioned
//! `stockCaption`. Bound to no data source yet.
std::array<vem::forms::DbEdit*, 5> addProductFieldRow(QWidget* parent, int top, const std::array<int, 5>& widths,
                                                      const QString& stockCaption);

//! The 13 columns of the product searches: the six search columns (MEGN, AMEGN, NMEGN, CIKKSZ,
//! KODSZ, TKODSZ) first, then maker, measures, colour and flags; the first tinted.
QList<vem::forms::GridColumn> productSearchColumns();

} // namespace vem::data
