// The rows of a table object as a grid model.
#pragma once

#include "platform/db/table.h" // complete, for DataSource::table()
#include "platform/forms/grid_model.h"

#include <QPointer>
#include <QStringList>
#include <vector>

namespace vem::forms {

//! A grid model over the rows a table object shows (through its filter and master link), read
//! by position (Table::stringAt), so a cell costs the same in a table of a million rows. When
//! the rows in view change while the table browses (a master move, a refresh, a filter), the
//! rows are replaced where they stand: rows added or taken away at the end and the rest
//! changed, so the view keeps its header, column widths, current column and selection; other
//! changes (the table opened or closed, an insert shown or ended, a new data source) reset it.
//! It follows the values of the current row.
//!
//! While the table inserts, the new row appears as an extra row where the cursor stood (the
//! row that was current moves one down) until it is posted or cancelled. Rows and "cursor rows"
//! below are rows of the model.
class TableModel : public GridModel {
    Q_OBJECT
public:
    explicit TableModel(QObject* parent = nullptr);

    void setDataSource(vem::db::DataSource* source);
    vem::db::DataSource* dataSource() const { return m_source; }
    //! Null without a data source.
    vem::db::Table* table() const;

    //! Read-only: no cell is editable.
    void setReadOnly(bool on) { m_readOnly = on; }
    bool isReadOnly() const { return m_readOnly; }

    //! A paused model shows no rows and reads nothing (the grid of a hidden dialog: its table
    //! is not made to read its rows before anyone looks at them); resuming shows the rows as
    //! they are then. Not paused at first.
    void setPaused(bool on);
    bool isPaused() const { return m_paused; }

    //! True while rows are added or taken away in a replacement: the view's current index
    //! moves then by Qt's rules, not by the user.
    bool isReplacingRows() const { return m_replacing; }

    //! Errors of setData() are routed through vem::ui with this sender (the grid).
    void setErrorSender(QObject* sender) { m_errorSender = sender; }

    //! The row of the table's cursor (the new row while inserting); -1 without one.
    int cursorRow() const;
    //! Moves the table's cursor to a row. A pending edit or insert is posted first (an
    //! unchanged one is cancelled), and the row the caller pointed at is still the one reached
    //! when the post moved rows about. Throws what the post throws.
    void moveCursorTo(int row);
    //! Writes a cell's text into the table's current row, starting the edit first (the row
    //! lock; a refusal throws SilentAbort). Empty text is NULL in a column that is not text.
    //! Throws vem::db::ValueError for a text the column cannot take.
    void writeCell(int row, int column, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    //! While the table's rows still come: a grid scrolled to the end of them reads the next step.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    //! Reads the rest of the table's rows (a move to the last row). Throws as the table does.
    void readAllRows();
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    //! Edits through writeCell(); an error is routed (see setErrorSender) and gives false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    //! The rows were replaced where they stand (see the class comment).
    void rowsReplaced();

protected:
    QString cellText(int row, int column) const override;
    void columnsChanged() override;

private:
    bool isActive() const;
    bool isInserting() const;
    int insertRow() const;
    void connectTable();
    void resetRows();
    void showNoRows();
    void rowsChanged();
    void rowsAdded();
    void mapColumns();
    void stateChanged();
    void currentChanged();
    void rememberCursorRow();

    QPointer<vem::db::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QObject* m_errorSender = nullptr;
    bool m_readOnly = false;
    bool m_paused = false;
    bool m_active = false;           // the rows below were read from an active table
    bool m_replacing = false;
    int m_rows = 0;
    std::vector<int> m_tableColumns; // per grid column: the table's column, -1 unknown
    int m_shownInsertRow = -1;       // where the extra row of an insert is shown, -1 none
    QStringList m_cursorTexts;       // the stored current row, shown below an insert
};

} // namespace vem::forms
