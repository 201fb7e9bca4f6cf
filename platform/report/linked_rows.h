// A sub-detail's rows over a table that is the detail of another: only the rows of the masters
// the document prints, read from the server as pages need them.
#pragma once

#include "platform/db/column.h"
#include "platform/report/data_source.h"

#include <QHash>
#include <QPointer>
#include <memory>
#include <vector>

namespace vem::db {
class Connection;
class PooledConnection;
class Table;
struct RowsInView;
struct TableView;
}

namespace vem::report {

class LinkedTableRows : public DataSource {
public:
    //! Opens, on a connection of its own, a read-only transaction that sees the rows as they
    //! stand now; every read of the document goes there, so the document shows them as they
    //! stood when it was made, whenever its pages are produced. The table's link, filter and
    //! order are taken now; the table itself is neither read nor changed (its link stays in
    //! force). Rows once read are kept, so a page produced again prints what it printed. The
    //! transaction ends once every master has been read (mastersDone) or with the source.
    //! Pictures are not read: a picture field is not among the fields.
    LinkedTableRows(vem::db::Table& table, const QStringList& fields);
    ~LinkedTableRows() override;

    void first() override { m_pos = 0; }
    void next() override;
    bool eof() const override { return m_pos >= qsizetype(m_rows.size()); }
    QString value(QStringView field) const override;
    QByteArray blob(QStringView) const override { return {}; }
    bool hasField(QStringView field) const override;
    qsizetype position() const override { return m_pos; }
    void seek(qsizetype position) override;
    std::optional<MasterLink> masterLink() const override { return m_link; }

    bool readsByMaster() const override { return true; }
    void readMasters(const QList<QStringList>& keys) override;
    const std::vector<qsizetype>* rowsOf(const QStringList& key) const override;
    void mastersDone() override;

    //! Statements run for rows so far (for the benchmarks and tests).
    int reads() const { return m_reads; }

private:
    int columnOf(QStringView field) const;

    QPointer<vem::db::Table> m_table;
    QPointer<vem::db::Connection> m_connection;
    std::unique_ptr<vem::db::PooledConnection> m_snapshot;
    QList<vem::db::Column> m_columns;
    //! The table's link, filter and order when the source was made: what every read goes by.
    std::unique_ptr<vem::db::TableView> m_view;
    MasterLink m_link;
    std::vector<std::unique_ptr<vem::db::RowsInView>> m_batches;
    //! Per position: the batch and its row.
    std::vector<std::pair<int, int>> m_rows;
    QHash<QString, std::vector<qsizetype>> m_byKey;
    qsizetype m_pos = 0;
    int m_reads = 0;
};

} // namespace vem::report
