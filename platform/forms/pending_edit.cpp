// Ending a dialog's pending edit of its table when the dialog closes.
#include "platform/forms/pending_edit.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/forms/field_link.h"

namespace vem::forms {

void finishPendingEdit(vem::db::DataSource& source)
{
    // A source without a table has nothing to end.
    vem::db::Table* t = source.table();
    if (!t)
        return;
    // Control values are written first, so the modified check below sees them.
    FieldLink::updateRecord(&source);
    if (giveUpNewRow(*t) || t->state() != vem::db::TableState::Edit)
        return;
    // An unchanged row is cancelled rather than posted.
    if (!t->isModified()) {
        t->cancel();
        return;
    }
    try {
        t->post();
    } catch (...) {
        // Cancelled only if the failed post left the table editing.
        if (t->state() == vem::db::TableState::Edit)
            t->cancel();
        throw;
    }
}

bool giveUpNewRow(vem::db::Table& table)
{
    if (table.state() != vem::db::TableState::Insert)
        return false;
    table.cancel();
    return true;
}

} // namespace vem::forms
