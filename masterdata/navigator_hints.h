// The hints of the master-data dialogs' navigator buttons.
#pragma once

#include "platform/forms/db_navigator.h"

#include <QString>

namespace vem::masterdata {

//! The "short|long" hint of a navigator button.
QString navigatorHint(forms::DbNavigator::Action action);

//! Gives every button of the navigator its hint.
void setNavigatorHints(forms::DbNavigator& navigator);

} // namespace vem::masterdata
