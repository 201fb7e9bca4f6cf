// Enter as the key that moves on to the next input control.
#include "platform/forms/focus_next.h"

#include <QDialog>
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
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Only the control that has the focus moves it: the key may come back here through a
        // parent after the focus has already gone on.
        auto* control = static_cast<QWidget*>(watched);
        if (control->hasFocus())
            if (QWidget* next = nextTabStop(control))
                next->setFocus(Qt::TabFocusReason);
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

void focusNextOnEnter(std::initializer_list<QWidget*> controls)
{
    for (QWidget* c : controls)
        focusNextOnEnter(c);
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
