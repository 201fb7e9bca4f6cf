// The count of a table's rows in a label, shown when it no longer costs a read of every row.
#include "platform/forms/row_count.h"

#include "platform/db/table.h"

#include <QLabel>
#include <QPointer>

namespace vem::forms {

namespace {

const QString followerName = QStringLiteral("vem_rowCount");

//! Waits, as a child of its label, for the end of the table's read.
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

    void showWhenRead()
    {
        if (!m_table || !m_table->rowsRead() || !m_table->allRowsRead())
            return;
        disconnect(m_table, nullptr, this, nullptr);
        deleteLater();
        m_label.setText(QString::number(m_table->recordCount()));
    }

private:
    QLabel& m_label;
    QPointer<vem::db::Table> m_table;
};

} // namespace

void showRowCount(QLabel& label, vem::db::Table* table)
{
    delete label.findChild<QObject*>(followerName, Qt::FindDirectChildrenOnly);
    if (!table) {
        label.setText(QStringLiteral("0"));
        return;
    }
    if (table->allRowsRead()) {
        label.setText(QString::number(table->recordCount()));
        return;
    }
    label.clear();
    new RowCountFollower(label, *table);
}

} // namespace vem::forms
