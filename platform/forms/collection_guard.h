// A dialog held still while one of its handlers runs a long loop that lets the window system
// process pending events (a collection into a work table, a label series).
#pragma once

#include "platform/db/controls_disabled.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace vem::db {
class Table;
}

namespace vem::forms {

//! For the scope of a loop: every control of `dialog` is off except the `progress` widgets (and
//! the containers holding them), the bound controls of `workTable` stay quiet
//! (vem::db::ControlsDisabled), and a close asked meanwhile (the close box) is held back and
//! carried out once the handler running the loop has returned (queued to the event loop). At
//! the end of the scope, however it ends, the controls get back the state they had when it
//! began: a control that must stay off after the loop is switched off after the scope.
class CollectionGuard : public QObject {
public:
    CollectionGuard(QWidget* dialog, const QList<QWidget*>& progress, vem::db::Table* workTable = nullptr);
    ~CollectionGuard() override;
    CollectionGuard(const CollectionGuard&) = delete;
    CollectionGuard& operator=(const CollectionGuard&) = delete;

    //! True once a close was asked during the loop (a loop may stop early on it).
    bool closeAsked() const { return m_closeAsked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void switchOff(QWidget* parent, const QList<QWidget*>& progress);

    QPointer<QWidget> m_dialog;
    QList<QPointer<QWidget>> m_switchedOff;
    std::optional<vem::db::ControlsDisabled> m_quiet;
    bool m_closeAsked = false;
};

} // namespace vem::forms
