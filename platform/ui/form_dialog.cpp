// The base of the application's dialogs.
#include "platform/ui/form_dialog.h"

#include "platform/ui/dialog_keys.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/placement.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace vem::ui {

FormDialog::FormDialog(QWidget* parent)
    : QDialog(parent)
{
}

void FormDialog::setVisible(bool visible)
{
    // Placed before it is shown, so that it never appears elsewhere first; a restore from
    // minimised keeps where the user left it.
    if (visible && !m_open && !isVisible())
        centreOnScreen(this);
    QDialog::setVisible(visible);
}

void FormDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A minimised window that comes back gets a show event of its own; the dialog was never
    // closed in between.
    if (m_open)
        return;
    m_open = true;
    enterPressesFocusedButtons(this);
    // Where the user left the focus last time (often "Befejezés") is forgotten: the show handler
    // may choose an input, else the first one takes it.
    if (QWidget* last = focusWidget())
        last->clearFocus();
    runGuarded(this, [this] { FormShow(); });
    if (!focusWidget() || !isInput(focusWidget()))
        focusFirstInput(this);
    Q_EMIT opened();
}

void FormDialog::hideEvent(QHideEvent* event)
{
    // Minimising hides the window spontaneously; only the program's hide closes the dialog.
    if (!event->spontaneous())
        m_open = false;
    QDialog::hideEvent(event);
}

void FormDialog::keyPressEvent(QKeyEvent* event)
{
    // Only Escape that no control took comes here (an edit giving back its value takes it).
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace vem::ui
