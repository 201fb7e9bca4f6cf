// A table object's rows in view as a report data source, taken when a document is prepared:
// later refreshes, filters, posts and cursor moves of the shared table do not change it.
#pragma once

#include "platform/report/data_source.h"

#include <QMetaObject>
#include <QPointer>
#include <vector>

namespace vem::db {
class Table;
}

namespace vem::report {

class TableSnapshot : public DataSource {
public:
    //! The rows the table shows now (through its filter and its master link, in its order),
    //! with the columns `fields` (every column when empty). Values are copied as they are first
    //! read, a few hundred rows at a time, until freeze() copies the rest; so between the two
    //! nothing may change the table (Document and the preview see to it). A detail's rows (a
    //! master link in force) are one master's rows and are copied at once. Asked for
    //! EveryMaster, a detail is copied whole at once instead, every master's rows, with its
    //! link lifted meanwhile, and reports the link through masterLink(). Pictures (LONGBLOB)
    //! are not copied: blob() reads the row's picture from the table when asked, finding the
    //! row again by its key columns if the table has changed, and gives nothing while the
    //! table is being edited.
    TableSnapshot(vem::db::Table& table, const QStringList& fields, LinkedRows rows = LinkedRows::InView);
    ~TableSnapshot() override;

    void first() override { m_pos = 0; }
    void next() override;
    bool eof() const override { return m_pos >= m_rowCount; }
    QString value(QStringView field) const override;
    QByteArray blob(QStringView field) const override;
    bool hasField(QStringView field) const override;
    qsizetype position() const override { return m_pos; }
    void seek(qsizetype position) override;
    std::optional<MasterLink> masterLink() const override { return m_link; }
    void freeze() override;

    qsizetype rowCount() const { return m_rowCount; }
    //! Rows copied so far (all of them once frozen).
    qsizetype copiedRows() const { return m_copied; }

private:
    struct Column {
        QString name;
        int tableColumn = -1;
        int type = 0; //!< vem::db::ColumnType
        bool picture = false;
        std::vector<char> nulls;
        std::vector<double> numbers;
        std::vector<quint32> textStart;
        std::vector<quint32> textLength;
    };
    int columnOf(QStringView field) const;
    void copyRows(qsizetype upTo) const;
    QString textAt(const Column& column, qsizetype row) const;
    int findRowAgain(qsizetype row) const;

    QPointer<vem::db::Table> m_table;
    QMetaObject::Connection m_watch[4];
    bool m_tableChanged = false;
    qsizetype m_rowCount = 0;
    mutable qsizetype m_copied = 0;
    mutable std::vector<Column> m_columns;
    mutable QString m_texts;
    std::vector<int> m_keyColumns; //!< indexes into m_columns
    std::optional<MasterLink> m_link;
    qsizetype m_pos = 0;
};

//! Binds a band to a snapshot of `table`, taken when a document is prepared: a detail band's
//! holds the rows in view, a sub-detail band's every master's rows. Preparing a document after
//! the table object is gone throws LayoutError.
DataBinding snapshotOf(vem::db::Table& table);

} // namespace vem::report
