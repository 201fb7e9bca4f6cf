// The saved table views of a dialog, put back on hiding.
#include "platform/forms/table_views_guard.h"

#include "platform/ui/exceptions.h"

#include <QEvent>
#include <QWidget>

namespace vem::forms {

TableViewsGuard::TableViewsGuard(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
{
    // Watching the dialog itself lets the guard see its Hide events before the dialog handles
    // them.
    dialog->installEventFilter(this);
}

void TableViewsGuard::arm(const QList<vem::db::Table*>& tables)
{
    m_views.save(tables);
}

bool TableViewsGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous hides come from the window system, as when minimising, so only the program's own
    // hiding puts the views back.
    if (watched == m_dialog && event->type() == QEvent::Hide && !event->spontaneous() && m_views.armed())
        vem::ui::runGuarded(m_dialog, [this] { m_views.restore(); });
    return QObject::eventFilter(watched, event);
}

} // namespace vem::forms
