// The navigator bar.
#include "platform/forms/db_navigator.h"

#include "platform/db/table.h"
#include "platform/forms/hints.h"
#include "platform/forms/navigator_icons.h"
#include "platform/ui/exceptions.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vem::forms {

using vem::db::TableState;

namespace {
// Indexed by Action value, so the order must match the enum; each button gets this as its object
// name, which lets a lookup by name, as DisabledControls does, find it.
const char* const buttonNames[DbNavigator::actionCount] = {
    "First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh",
};
const char* const defaultHints[DbNavigator::actionCount] = {
    "Első", "Előző", "Következő", "Utolsó", "Beszúrás", "Törlés", "Szerkesztés", "Mentés", "Mégse", "Frissítés",
};
} // namespace

DbNavigator::DbNavigator(QWidget* parent)
    : QWidget(parent), m_link(this)
{
    // Zero margins and spacing, with Expanding buttons, make the buttons fill the bar edge to edge
    // and share its width equally.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < actionCount; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(buttonNames[i]));
        b->setIcon(detail::navigatorIcon(i));
        // A click would otherwise take the focus from the control being typed into, and its
        // focus-out would commit before act() writes all pending values through updateRecord.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setMinimumSize(22, 22);
        const auto action = Action(i);
        // The action is captured by value, so each button always triggers its own action through
        // trigger().
        connect(b, &QToolButton::clicked, this, [this, action] { trigger(action); });
        layout->addWidget(b);
        m_buttons[size_t(i)] = b;
        setHint(action, QString::fromUtf8(defaultHints[i]));
    }
    // Without a field name the link follows the whole row, so every move, state change or source
    // switch re-evaluates the enabled buttons here.
    m_link.read = [this] { updateButtons(); };
    // Set in the constructor because it must come before setDataSource; then updateButtons also
    // runs while rows of a read in progress arrive, and Next or Last turn off once the last row
    // has come.
    m_link.setFollowsRowsAdded(true);
    // No data source yet, so every button starts disabled.
    updateButtons();
}

void DbNavigator::setVisibleButtons(const QList<Action>& actions)
{
    // A button is shown only when its action is in the list; the list's order and any duplicates
    // make no difference.
    for (int i = 0; i < actionCount; ++i)
        m_buttons[size_t(i)]->setVisible(actions.contains(Action(i)));
}

QList<DbNavigator::Action> DbNavigator::visibleButtons() const
{
    QList<Action> shown;
    // isHidden() reflects only setVisibleButtons; isVisible() would report false for every button
    // while the navigator itself is not shown.
    for (int i = 0; i < actionCount; ++i)
        if (!m_buttons[size_t(i)]->isHidden())
            shown << Action(i);
    return shown;
}

void DbNavigator::setHint(Action action, const QString& hint)
{
    vem::forms::setHint(button(action), hint);
}

void DbNavigator::setHints(const QStringList& hints)
{
    const QList<Action> shown = visibleButtons();
    // Hints go to shown buttons in order: with Prior and Next shown and hints {"a", "b", "c"},
    // Prior gets "a", Next gets "b" and "c" is dropped.
    for (qsizetype i = 0; i < hints.size() && i < shown.size(); ++i)
        setHint(shown[i], hints[i]);
}

QString DbNavigator::hint(Action action) const
{
    return hintOf(button(action));
}

void DbNavigator::trigger(Action action)
{
    // clicked is emitted only when runGuarded reports that act() ran to its end.
    if (vem::ui::runGuarded(this, [&] { act(action); }))
        Q_EMIT clicked(action);
    // Re-reads the enabled state after success, a stop or a failure alike, because the action may
    // have changed the table's state or position.
    m_link.reset();
}

void DbNavigator::act(Action action)
{
    // The typed values go into the row before BeforeAction: a handler that refreshes or moves
    // there would otherwise end the edit without them and the control would show the old value.
    if (m_link.isActive() && action != Action::Delete && action != Action::Cancel
        && !FieldLink::updateRecord(m_link.dataSource()))
        throw vem::db::SilentAbort();
    // Asked even when the link is inactive; the inactive case returns only afterwards, without an
    // exception, so clicked still follows.
    if (beforeAction && !beforeAction(action))
        throw vem::db::SilentAbort();
    vem::db::Table* table = m_link.table();
    if (!m_link.isActive())
        return;
    switch (action) {
    case Action::First: table->first(); break;
    case Action::Prior: table->prior(); break;
    case Action::Next: table->next(); break;
    case Action::Last: table->last(); break;
    case Action::Insert: table->insert(); break;
    case Action::Delete: table->deleteRow(); break;
    case Action::Edit: table->edit(); break;
    case Action::Post: table->post(); break;
    case Action::Cancel: table->cancel(); break;
    case Action::Refresh: table->refresh(); break;
    }
}

void DbNavigator::updateButtons()
{
    // All false by default, so an inactive link disables every button.
    std::array<bool, actionCount> on{};
    if (m_link.isActive()) {
        const vem::db::Table* table = m_link.table();
        const bool editing = table->state() == TableState::Edit || table->state() == TableState::Insert;
        // The current row reads the rows if they are stale; the rows read so far tell the rest
        // (rows still coming are after the current one).
        const int recNo = table->recNo();
        const int rows = table->rowsInViewRead();
        // recNo counts from 1: with recNo 1 and 5 rows read, First and Prior are off and Next and
        // Last are on; with recNo 5, 5 rows and all rows read, Next and Last are off.
        on[size_t(Action::First)] = on[size_t(Action::Prior)] = recNo > 1;
        on[size_t(Action::Next)] = on[size_t(Action::Last)] = recNo < rows || !table->allRowsRead();
        on[size_t(Action::Insert)] = on[size_t(Action::Refresh)] = true;
        // Delete is also enabled while a new row is being inserted into an empty view.
        on[size_t(Action::Delete)] = rows > 0 || table->state() == TableState::Insert;
        on[size_t(Action::Edit)] = !editing;
        on[size_t(Action::Post)] = on[size_t(Action::Cancel)] = editing;
    }
    for (int i = 0; i < actionCount; ++i)
        m_buttons[size_t(i)]->setEnabled(on[size_t(i)]);
}

} // namespace vem::forms
