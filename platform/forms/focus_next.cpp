// Enter as the key that moves on to the next input control.
#include "platform/forms/focus_next.h"

#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace vem::forms {

namespace {
const QString filterName = QStringLiteral("vemFocusNextOnEnter");

// Lives as a child of the control it watches, so it goes with the control.
class EnterMovesFocus : public QObject {
public:
    explicit EnterMovesFocus(QWidget* control)
        : QObject(control)
    {
        setObjectName(filterName);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        focusNextOnEnter(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
        return false; // the control still handles the key
    }
};

bool isTabStop(const QWidget* w, const QWidget* window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
           && w->isVisibleTo(window);
}
} // namespace

void focusNextOnEnter(QWidget* control)
{
    if (control && !control->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly))
        new EnterMovesFocus(control);
}

bool focusNextOnEnter(QWidget* control, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Only the control that has the focus moves it: the key may come back here through a
    // parent after the focus has already gone on.
    if (!control->hasFocus())
        return false;
    QWidget* next = nextTabStop(control);
    if (!next)
        return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

void focusNextOnEnter(std::initializer_list<QWidget*> controls)
{
    for (QWidget* c : controls)
        focusNextOnEnter(c);
}

bool leavesForAnotherControl(const QEvent& event)
{
    if (event.type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool entersFromAnotherControl(const QEvent& event)
{
    if (event.type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

QWidget* nextTabStop(QWidget* from)
{
    const QWidget* window = from->window();
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (isTabStop(w, window))
            return w;
    return nullptr;
}

void noAutoDefaultButtons(QDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

} // namespace vem::forms
