// Indexes that tables created by an older build lack.
#include "data/schema/added_indexes.h"

#include "data/schema/schema.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

namespace vem::data {

namespace {

struct AddedIndex {
    QStringView table;
    QStringView index;
};

// The run keys of the shared work tables: each run checks its new key, reads, counts and
// deletes its rows by its key; without the index every one of those statements reads the rows
// of all runs, and a deletion waits on the rows another workstation's run is writing.
constexpr AddedIndex addedIndexes[] = {{u"Vkod_tmp", u"SZUR"}, {u"Termek_tmp", u"CARTMP"}, {u"Kiv_ossz", u"SZUR"}};

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

} // namespace

QStringList addMissingIndexes(vem::db::Connection& connection)
{
    QStringList created;
    for (const AddedIndex& added : addedIndexes) {
        const TableDef* table = findSchemaTable(added.table);
        const qsizetype at = table ? table->indexNames.indexOf(added.index) : -1;
        if (at < 0)
            throw std::logic_error("an added index is declared in its table's creation lines");
        const QString& index = table->indexNames[at];
        try {
            QSqlQuery present = connection.exec(
                QStringLiteral("SELECT 1 FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                               "AND TABLE_NAME = ? AND INDEX_NAME = ? LIMIT 1"),
                {table->name, index}, QStringLiteral("index check"));
            if (present.next())
                continue;
            QStringList columns;
            for (const QString& column : table->indexColumns[at])
                columns << quoted(column);
            // A table another workstation's transaction holds waits a moment only: the login
            // goes on, and the next one adds the index.
            connection.exec(QStringLiteral("SET STATEMENT lock_wait_timeout = 1 FOR CREATE INDEX %1 ON %2 (%3)")
                                .arg(quoted(index), quoted(table->name), columns.join(QStringLiteral(", "))),
                            {}, QStringLiteral("index"));
            created << table->name + u'.' + index;
        } catch (const vem::db::DbError&) {
            // Without it the work goes on, only slower; the next login tries again.
        }
    }
    return created;
}

} // namespace vem::data
