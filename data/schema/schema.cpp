// Looking up the server tables, and the text that creates one.
#include "data/schema/schema.h"

namespace vem::data {

const TableDef* findSchemaTable(QStringView name)
{
    // A linear scan of the 30 tables; the pointer is into the function-local static list, so it
    // stays valid for the program's run.
    for (const TableDef& table : schemaTables())
        if (table.name == name)
            return &table;
    return nullptr;
}

const TableDef* findSchemaTableByObject(QStringView objectName)
{
    for (const TableDef& table : schemaTables())
        if (table.objectName == objectName)
            return &table;
    return nullptr;
}

QString creationStatement(const TableDef& table, const QString& databaseName)
{
    // For databaseName "vem" and Config this gives "CREATE TABLE vem.`Config` ( ... ) ENGINE =
    // InnoDB;\n".
    QString text = QStringLiteral("CREATE TABLE ") + databaseName;
    for (const QString& line : table.creationLines)
        text += line + QLatin1Char('\n');
    return text;
}

} // namespace vem::data
