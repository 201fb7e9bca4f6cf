// The navigator's BeforeAction of the dialogs that change the row they show.
#include "masterdata/modify_navigation.h"

#include "platform/db/table.h"
#include "platform/forms/pending_edit.h"

namespace vem::masterdata {

using vem::db::TableState;

bool modifyDialogBeforeAction(vem::db::Table& table, forms::DbNavigator::Action action,
                              const std::function<void()>& writeCount, const std::function<void()>& refuseEmptyTable)
{
    forms::giveUpNewRow(table);
    if (action == forms::DbNavigator::Action::Refresh) {
        table.refresh();
        writeCount();
    }
    if (!table.isEmpty())
        return true;
    refuseEmptyTable();
    if (table.state() == TableState::Edit)
        table.cancel();
    return false;
}

} // namespace vem::masterdata
