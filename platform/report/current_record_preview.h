// The print button of a record view: the one-record layout previewed over the row shown.
#pragma once

#include "platform/report/document.h"
#include "platform/report/layout.h"

class QWidget;

namespace vem::db {
class Table;
}

namespace vem::report {

//! Previews `layout` modally with its detail band reading a one-row copy of `table`'s current
//! row (currentRowOf), whatever the band is bound to in `layout`; returns when the preview is
//! closed. The table's filter, order, link, cursor and edit are not touched, so the view shows
//! the same record afterwards. No current row: the header and footer bands only. Throws
//! LayoutError when the layout has no detail band.
void PreviewCurrentRecord(vem::db::Table& table, const Layout& layout, QWidget* parent = nullptr,
                          const DocumentOptions& options = {});

} // namespace vem::report
