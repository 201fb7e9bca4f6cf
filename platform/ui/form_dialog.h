// The base of the application's dialogs: they open centred on the screen, and their show handler
// runs when they are opened, never when a minimised dialog is restored.
#pragma once

#include <QDialog>

namespace vem::ui {

//! A dialog whose show handler FormShow() runs when the dialog is opened: on its first show after
//! it was created or hidden by the program (closed, done(), hide()). Restoring a minimised dialog
//! shows it again without opening it, so what the user typed meanwhile stays.
//! It opens with the focus on the first input of its tab order, unless the show handler put it
//! on another input. Escape does nothing (a stray key must not lose an entry: "Befejezés" and
//! the close box close the dialog); Enter on a focused button presses it, and no other Enter
//! does.
class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(QWidget* parent = nullptr);

    //! The show handler. An error it raises is routed to the exception handler with the dialog
    //! as sender; the dialog shows all the same.
    virtual void FormShow() {}

    //! True from an opening until the program hides the dialog; a minimised dialog stays open.
    bool isOpen() const { return m_open; }

    //! Opening centres the dialog on the screen, as every dialog of the program stands.
    void setVisible(bool visible) override;

Q_SIGNALS:
    //! The dialog was opened and its show handler has run.
    void opened();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_open = false;
};

} // namespace vem::ui
