// A table object's rows in view (or its current row alone) as a report data source, taken when a
// document is prepared: later refreshes, filters, posts and cursor moves of the shared table do
// not change it.
#pragma once

#include "platform/db/column.h"
#include "platform/report/data_source.h"

#include <QMetaObject>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

namespace vem::db {
class Table;
struct RowsInView;
}

namespace vem::report {

class TableSnapshot : public DataSource {
public:
    //! The rows the table shows now (through its filter and its master link, in its order, the
    //! row being edited with its typed values), copied whole when the snapshot is made: a
    //! memory copy of the rows the table holds, so a snapshot of 100,000 rows costs a few
    //! milliseconds and nothing done to the table afterwards (refreshes that bring other
    //! users' changes, posts, filters, moves) reaches it. Rows not read yet are read first.
    //! Only the columns `fields` are given (every column when empty), and the key columns.
    //! Pictures (LONGBLOB)
    //! are not copied: blob() reads the row's picture from the table when asked, finding the
    //! row again by its key columns if the table has changed, and gives nothing while the
    //! table is being edited. Which rows have no picture is asked of the server for a block of
    //! rows at a time, so a NULL picture costs no statement of its own.
    TableSnapshot(vem::db::Table& table, const QStringList& fields);
    ~TableSnapshot() override;

    void first() override { m_pos = 0; }
    void next() override;
    bool eof() const override { return m_pos >= rowCount(); }
    QString value(QStringView field) const override;
    QByteArray blob(QStringView field) const override;
    bool hasField(QStringView field) const override;
    qsizetype position() const override { return m_pos; }
    void seek(qsizetype position) override;

    qsizetype rowCount() const;

private:
    struct Column {
        vem::db::Column column;
        int index = -1; //!< the table's (and the copy's) column
    };
    int columnOf(QStringView field) const;
    QString textAt(const Column& column, qsizetype row) const;
    int findRowAgain(qsizetype row) const;
    //! False when the row's picture in column `c` (an index into m_columns) is known to be NULL.
    bool mayHavePicture(int c, qsizetype row) const;
    void learnPictures(int c, qsizetype from) const;

    QPointer<vem::db::Table> m_table;
    QMetaObject::Connection m_watch[4];
    bool m_tableChanged = false;
    std::unique_ptr<vem::db::RowsInView> m_rows;
    std::vector<Column> m_columns;
    std::vector<int> m_keyColumns; //!< indexes into m_columns
    qsizetype m_pos = 0;
    //! Per picture column (index into m_columns), per row: 0 not asked yet, 1 NULL, 2 may hold one.
    mutable std::map<int, std::vector<quint8>> m_pictureState;
};

//! Binds a band to the rows of `table`, taken when a document is prepared: a detail band's are a
//! snapshot of the rows in view; a sub-detail band's over a table linked to a master are the
//! rows of the masters the document prints, read as pages need them (LinkedTableRows).
//! Preparing a document after the table object is gone throws LayoutError.
DataBinding snapshotOf(vem::db::Table& table);

//! Binds a band to a one-row copy of the table's current row, taken when a document is prepared:
//! the values as the table gives them (the typed values while the row is edited) and the picture
//! bytes. A one-record print reads the row shown this way, not the rows a filter on its name
//! would find (names can repeat); the table's filter, order, link, cursor and edit stay as they
//! are. No current row (an empty view, a closed table): no rows. Preparing a document after the
//! table object is gone throws LayoutError.
DataBinding currentRowOf(vem::db::Table& table);

} // namespace vem::report
