// Ending a dialog's pending edit of its table when the dialog closes.
#include "platform/forms/pending_edit.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/forms/field_link.h"

namespace vem::forms {

void finishPendingEdit(vem::db::DataSource& source)
{
    vem::db::Table* t = source.table();
    if (!t)
        return;
    FieldLink::updateRecord(&source);
    if (t->state() != vem::db::TableState::Edit && t->state() != vem::db::TableState::Insert)
        return;
    // A new row is one that typing started on an empty table: a dialog that edits the rows it
    // shows never adds one, so it is given up rather than stored half empty.
    if (t->state() == vem::db::TableState::Insert || !t->isModified()) {
        t->cancel();
        return;
    }
    try {
        t->post();
    } catch (...) {
        if (t->state() == vem::db::TableState::Edit)
            t->cancel();
        throw;
    }
}

} // namespace vem::forms
