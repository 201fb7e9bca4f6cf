// The dialog held still during a long loop.
#include "platform/forms/collection_guard.h"

#include <QCloseEvent>
#include <QMetaObject>
#include <algorithm>

namespace vem::forms {

namespace {

bool holds(const QWidget* container, const QList<QWidget*>& progress)
{
    return std::any_of(progress.begin(), progress.end(), [container](const QWidget* p) { return p && container->isAncestorOf(p); });
}

} // namespace

CollectionGuard::CollectionGuard(QWidget* dialog, const QList<QWidget*>& progress, vem::db::Table* workTable)
    : m_dialog(dialog)
{
    if (workTable)
        m_quiet.emplace(workTable);
    if (!dialog)
        return;
    switchOff(dialog, progress);
    dialog->installEventFilter(this);
}

void CollectionGuard::switchOff(QWidget* parent, const QList<QWidget*>& progress)
{
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        if (w->isWindow() || progress.contains(w))
            continue;
        if (holds(w, progress)) {
            switchOff(w, progress);
            continue;
        }
        // Only what the dialog has on now: what it switched off itself stays off at the end.
        if (!w->testAttribute(Qt::WA_ForceDisabled)) {
            w->setEnabled(false);
            m_switchedOff << w;
        }
    }
}

CollectionGuard::~CollectionGuard()
{
    for (const QPointer<QWidget>& w : std::as_const(m_switchedOff))
        if (w)
            w->setEnabled(true);
    if (!m_dialog)
        return;
    m_dialog->removeEventFilter(this);
    if (m_closeAsked)
        // After the handler that runs the loop has returned, as a close asked then would be.
        QMetaObject::invokeMethod(
            m_dialog.data(), [dialog = m_dialog] { dialog->close(); }, Qt::QueuedConnection);
}

bool CollectionGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && event->type() == QEvent::Close) {
        m_closeAsked = true;
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vem::forms
