// The count of a table's rows in a label, shown when it no longer costs a read of every row.
#include "platform/forms/row_count.h"

#include "platform/db/table.h"

#include <QLabel>
#include <QPointer>

namespace vem::forms {

namespace {

const QString followerName = QStringLiteral("vem_rowCount");

//! Follows, as a child of its label, the ends of the table's reads.
class RowCountFollower : public QObject {
public:
    RowCountFollower(QLabel& label, vem::db::Table& table)
        : QObject(&label), m_label(label), m_table(&table)
    {
        setObjectName(followerName);
        // Rows dropped meanwhile (a refresh, another view) are counted at the end of their next
        // read: nothing here asks the server.
        connect(&table, &vem::db::Table::readEnded, this, &RowCountFollower::showWhenRead);
        connect(&table, &QObject::destroyed, this, &QObject::deleteLater);
    }

    const vem::db::Table* table() const { return m_table; }

    void showWhenRead()
    {
        // A label out of sight is left as it stands: a dialog writes its count as it shows again,
        // and what a dialog writes only into the windows showing stays so.
        if (m_table && m_label.isVisible() && m_table->rowsRead() && m_table->allRowsRead())
            m_label.setText(QString::number(m_table->recordCount()));
    }

private:
    QLabel& m_label;
    QPointer<vem::db::Table> m_table;
};

} // namespace

void showRowCount(QLabel& label, vem::db::Table* table)
{
    auto* follower = dynamic_cast<RowCountFollower*>(label.findChild<QObject*>(followerName, Qt::FindDirectChildrenOnly));
    if (follower && follower->table() != table) {
        delete follower;
        follower = nullptr;
    }
    if (!table) {
        label.setText(QStringLiteral("0"));
        return;
    }
    if (!follower)
        new RowCountFollower(label, *table);
    // Empty first: a count the server refuses (a table locked elsewhere) leaves no earlier figure
    // beside the rows that a later step reads, whose read's end shows their count.
    label.clear();
    if (table->allRowsRead())
        label.setText(QString::number(table->recordCount()));
}

} // namespace vem::forms
