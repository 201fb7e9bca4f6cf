// The one-record layout previewed over the row shown.
#include "platform/report/current_record_preview.h"

#include "platform/report/preview_window.h"
#include "platform/report/table_snapshot.h"

namespace vem::report {

void PreviewCurrentRecord(vem::db::Table& table, const Layout& layout, QWidget* parent, const DocumentOptions& options)
{
    // A copy of the layout, so the caller's keeps its own binding.
    Layout record = layout;
    Band* detail = record.firstBand(BandKind::Detail);
    if (!detail)
        throw LayoutError(QStringLiteral("%1: a one-record layout needs a detail band").arg(layout.name()));
    detail->setData(currentRowOf(table));
    previewModal(record, parent, options);
}

} // namespace vem::report
