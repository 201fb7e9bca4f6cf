// The navigator's BeforeAction that the dialogs changing the row they show share: the
// manufacturer, supplier, warehouse and product data.
#pragma once

#include "platform/forms/db_navigator.h"

#include <functional>

namespace vem::db {
class Table;
}

namespace vem::masterdata {

//! A new row, which typing starts on an empty table, is given up first (a refresh would post it
//! half empty); Refresh then reads the rows again and `writeCount` shows their number. On an
//! empty table no button acts: `refuseEmptyTable` tells, a pending edit is cancelled and the
//! answer is false. The navigator has written the typed values before it asks.
bool modifyDialogBeforeAction(vem::db::Table& table, forms::DbNavigator::Action action,
                              const std::function<void()>& writeCount, const std::function<void()>& refuseEmptyTable);

} // namespace vem::masterdata
