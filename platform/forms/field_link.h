// The binding of one data-aware control to a field of a data source: what it shows, when it
// shows it again, how typing starts the edit and how the typed value reaches the field.
#pragma once

#include "platform/db/table.h" // complete, for DataSource::table()

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace vem::forms {

//! A control's link to one field (or, without a field name, to the whole current row, as a grid
//! or a navigator follows it). The control gives two callbacks: `read` shows the field, `write`
//! puts the control's value into it. The link calls `read` whenever the table shows another row,
//! changes its rows, values or state, or the data source is switched off or on; while the
//! control holds a typed value that is not written yet, the link leaves it alone until the edit
//! ends. Errors the link catches are routed through vem::ui with the control as sender.
//!
//! A hidden control reads nothing: a change is read when the control is shown. So the dialogs
//! that exist from the start but are not open neither fetch pictures nor make a table read its
//! rows before anyone looks at them; code reads a control's value only while it is shown. Nor
//! does a hidden control (without a typed value) follow the table's signals: shown, it reads
//! the field when the table sent any meanwhile.
class FieldLink : public QObject {
    Q_OBJECT
public:
    //! `control` is the link's parent and the sender of the errors it routes.
    explicit FieldLink(QWidget* control);
    ~FieldLink() override;

    QWidget* control() const { return m_control; }

    void setDataSource(vem::db::DataSource* source);
    vem::db::DataSource* dataSource() const { return m_source; }
    //! Empty: the link follows the whole row.
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    //! The data source's table; null without one.
    vem::db::Table* table() const;
    //! A data source that is enabled and whose table is open: the control shows data.
    bool isActive() const;
    //! The field's column while active; null when inactive, unbound or unknown.
    const vem::db::Column* column() const;

    //! A read-only link never starts an edit.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }
    //! Active, not read-only, and the field is a column of the table (or no field is named).
    bool canModify() const;
    //! The table is in Edit or Insert state.
    bool isEditing() const;

    //! Puts the table into edit state unless it is editing already; Table::edit() takes the row
    //! lock and may ask the retry question. An error, or a "no" to the question, is routed with
    //! the control as sender and gives false: the caller then drops what the user did.
    bool startEdit();

    //! The control holds a value typed since it last showed the field.
    void setModified(bool modified = true) { m_modified = modified; }
    bool isModified() const { return m_modified; }

    //! Writes a pending value (modified, editing) through `write`, then shows the field again.
    //! Throws what `write` throws (vem::db::ValueError for a number that does not parse); the
    //! control then keeps its text and stays modified.
    void commit();
    //! Shows the field again through `read` and forgets a typed value.
    void reset();


    //! A control that shows where the cursor stands among the rows (a navigator): `read` also
    //! when rows of the table's read in progress come. Set before the data source.
    void setFollowsRowsAdded(bool on) { m_followsRowsAdded = on; }

    //! Shows the field's value; also called when the link becomes inactive (show nothing).
    std::function<void()> read;
    //! Puts the control's value into the field; called only while the table is editing.
    std::function<void()> write;

    //! Writes the pending values of every control bound to `source`, as the navigator and the
    //! grid do before they post or move. The first failure is routed with its control as
    //! sender, the control gets the focus back with its text kept, and the answer is false.
    static bool updateRecord(vem::db::DataSource* source);

    //! True when the focused widget is a control whose typed value could not be written: it
    //! keeps the focus, and a click elsewhere must not act.
    static bool focusHeldByPendingEdit();

    //! Whether the key changes an edit's text (characters, Backspace, Delete, cut, paste,
    //! undo, redo); such a key starts the edit first.
    static bool changesText(const QKeyEvent* event);

    //! Gives the control the focus back after a value it could not write (text selected).
    void refocus();

    //! For the control's focus-out: commits when the focus went to another control of the
    //! window (not to a message box or a pop-up menu). A value the field refuses is routed with
    //! the control as sender and the control keeps the focus.
    void commitOnFocusOut(const QFocusEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectTable();
    //! Connects to the table's signals while the control is shown.
    void followTable();
    void unfollowTable();
    //! The table's count of signals sent; none without a table.
    std::optional<quint64> signalsSent() const;
    void tableEvent();
    void refresh();

    QWidget* m_control;
    QPointer<vem::db::DataSource> m_source;
    QPointer<vem::db::Table> m_table;
    QPointer<vem::db::Table> m_shown; // the table counted as shown while following (ShownTables)
    QString m_fieldName;
    QList<QMetaObject::Connection> m_tableConnections;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_stale = false;
    bool m_followsRowsAdded = false;
    bool m_following = false;
    std::optional<quint64> m_signalsSeen; // signalsSent() when the link let go of the table
};

} // namespace vem::forms
