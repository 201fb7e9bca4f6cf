// What the master-data dialogs share when they store a record.
#include "masterdata/record_store.h"

#include "platform/db/connection.h"

#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStringList>

namespace vem::masterdata {

namespace {
// Table and column from this map only: no identifier of the statement comes from elsewhere.
struct TableColumn {
    const char* table;
    const char* column;
};

TableColumn tableColumn(StoredValue column)
{
    switch (column) {
    case StoredValue::ProductName: return {"Termek", "MEGN"};
    case StoredValue::ProductCode: return {"Termek", "KODSZ"};
    case StoredValue::ManufacturerName: return {"Gyarto", "GYART"};
    case StoredValue::SupplierName: return {"Szall", "SZALL"};
    }
    return {"Termek", "MEGN"};
}
} // namespace

bool valueStored(vem::db::Connection& connection, StoredValue column, const QString& value, const QString& step)
{
    const TableColumn tc = tableColumn(column);
    // A binary latin2 comparison: exact, and the PAD SPACE collation leaves trailing blanks out.
    QSqlQuery q = connection.exec(QStringLiteral("SELECT 1 FROM `%1` WHERE `%2` = CONVERT(? USING latin2) "
                                                 "COLLATE latin2_bin LIMIT 1")
                                      .arg(QString::fromLatin1(tc.table), QString::fromLatin1(tc.column)),
                                  {value}, step);
    return q.next();
}

QString memoLinesText(const QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

} // namespace vem::masterdata
