// Where the focus stands when a dialog opens, and what Enter does on a focused button.
#include "platform/ui/dialog_keys.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace vem::ui {

namespace {

const QString filterName = QStringLiteral("vemEnterPressesFocusedButton");

// Lives as a child of the dialog and watches its buttons. The key reaches a button only when the
// button has the focus: an Enter that moved the focus onto it from an edit went to the edit.
class EnterPressesFocusedButton : public QObject {
public:
    explicit EnterPressesFocusedButton(QDialog* dialog)
        : QObject(dialog)
    {
        setObjectName(filterName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (!button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

bool canTakeFocus(const QWidget* w, const QWidget* window)
{
    return w->window() == window && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled()
           && w->isVisibleTo(window);
}

} // namespace

bool isInput(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return !edit->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return !memo->isReadOnly();
    if (const auto* memo = qobject_cast<const QTextEdit*>(control))
        return !memo->isReadOnly();
    return qobject_cast<const QComboBox*>(control)
           || qobject_cast<const QAbstractSpinBox*>(control) || qobject_cast<const QAbstractItemView*>(control)
           || qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control);
}

QWidget* firstInput(QWidget* window)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (canTakeFocus(w, window) && isInput(w))
            return w;
    return nullptr;
}

void focusFirstInput(QWidget* window)
{
    if (QWidget* input = firstInput(window))
        input->setFocus(Qt::OtherFocusReason);
}

void enterPressesFocusedButtons(QDialog* dialog)
{
    auto* filter = dialog->findChild<EnterPressesFocusedButton*>(filterName, Qt::FindDirectChildrenOnly);
    if (!filter)
        filter = new EnterPressesFocusedButton(dialog);
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->window() == dialog && (qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
            b->installEventFilter(filter); // installing again moves it first, never doubles it
}

} // namespace vem::ui
