// A bar of buttons that move through a table and edit it.
#pragma once

#include "platform/forms/field_link.h"

#include <QList>
#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

namespace vem::forms {

//! Up to ten buttons in a fixed order, any subset shown. Each acts on the data source's table:
//! first, prior, next, last (moves), insert, delete (Table::deleteRow, whose BeforeDelete
//! asks; the navigator asks nothing itself), edit, post, cancel, refresh. Before any button but
//! delete and cancel, the values typed into controls bound to the table are written
//! (FieldLink::updateRecord), before beforeAction is asked; one that the field refuses stops the
//! button without asking it. Everything a button
//! raises is routed through vem::ui with the navigator as sender.
//!
//! Enabled: first and prior when the cursor is past the first row, next and last when it is
//! before the last; insert and refresh while the table is open; delete when there is a row;
//! edit while browsing; post and cancel while editing or inserting. A disabled data source or
//! a closed table disables every button. The buttons never take the focus, so the control the
//! user typed into keeps it.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Action { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    Q_ENUM(Action)
    static constexpr int actionCount = 10;

    explicit DbNavigator(QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source) { m_link.setDataSource(source); }
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }

    //! The buttons shown (in the fixed order, whatever the order given); the rest are hidden.
    void setVisibleButtons(const QList<Action>& actions);
    QList<Action> visibleButtons() const;

    //! A "short|long" hint given to the button (vem::forms::setHint): the short part is its
    //! tooltip, the long part goes to the status sink while the mouse is over it. Each button
    //! starts with a short Hungarian hint ("Első", "Előző", ..., "Frissítés").
    void setHint(Action action, const QString& hint);
    //! One hint per shown button, in button order; extra hints are ignored.
    void setHints(const QStringList& hints);
    QString hint(Action action) const;

    QToolButton* button(Action action) const { return m_buttons[size_t(action)]; }

    //! Called before a button acts (also on a closed table); false stops it without a message,
    //! as does SilentAbort raised inside.
    std::function<bool(Action)> beforeAction;

    //! Runs a button's action as a click does (disabled buttons included).
    void trigger(Action action);

Q_SIGNALS:
    //! After a button's action ran to its end (also when there was no open table to act on);
    //! not after one that was stopped or failed.
    void clicked(vem::forms::DbNavigator::Action action);

private:
    void act(Action action);
    void updateButtons();

    FieldLink m_link;
    std::array<QToolButton*, actionCount> m_buttons{};
};

} // namespace vem::forms
