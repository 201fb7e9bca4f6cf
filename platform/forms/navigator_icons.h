// The pictures on the navigator's buttons, drawn rather than loaded, so they look the same on
// every platform and at every scale.
#pragma once

#include <QIcon>

namespace vem::forms::detail {

//! The icon of navigator button `action` (the order of DbNavigator::Action, 0 to 9).
QIcon navigatorIcon(int action);

} // namespace vem::forms::detail
