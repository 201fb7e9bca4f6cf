// The hints of the master-data dialogs' navigator buttons.
#include "masterdata/navigator_hints.h"

namespace vem::masterdata {

using vem::forms::DbNavigator;

// Each hint holds two parts split by "|": the short text, then the same text followed by " !".
QString navigatorHint(DbNavigator::Action action)
{
    switch (action) {
    case DbNavigator::Action::First: return QStringLiteral("Első rekord|Első rekord !");
    case DbNavigator::Action::Prior: return QStringLiteral("Előző rekord|Előző rekord !");
    case DbNavigator::Action::Next: return QStringLiteral("Következő rekord|Következő rekord !");
    case DbNavigator::Action::Last: return QStringLiteral("Utolsó rekord|Utolsó rekord !");
    case DbNavigator::Action::Insert: return QStringLiteral("Új rekord|Új rekord !");
    case DbNavigator::Action::Delete: return QStringLiteral("Rekord törlése|Rekord törlése !");
    case DbNavigator::Action::Edit: return QStringLiteral("Rekord szerkesztése|Rekord szerkesztése !");
    case DbNavigator::Action::Post: return QStringLiteral("Tárolás|Tárolás !");
    case DbNavigator::Action::Cancel: return QStringLiteral("Elvetés|Elvetés !");
    case DbNavigator::Action::Refresh: return QStringLiteral("Frissítés|Frissítés !");
    }
    // Only for a value outside the enumerators; it gives an empty hint.
    return {};
}

// Casting 0 to actionCount - 1 to Action needs the enumerators to be numbered consecutively from
// 0.
void setNavigatorHints(DbNavigator& navigator)
{
    for (int i = 0; i < DbNavigator::actionCount; ++i)
        navigator.setHint(DbNavigator::Action(i), navigatorHint(DbNavigator::Action(i)));
}

} // namespace vem::masterdata
