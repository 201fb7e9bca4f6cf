// The rows of the label print in Vkod_tmp.
#include "barcodes/label_rows.h"

#include "data/module/database_messages.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/db/unanswered_store.h"
#include "platform/ui/messages.h"

#include <QSqlQuery>

namespace vem::barcodes {

namespace {

//! Vkod_tmp as the label print's statements name it: through the SZUR index where the table has
//! it, so that they touch the label rows only, never the rows another run is writing.
QString labelSource(vem::db::Table& workTable)
{
    const QString index = workTable.keyIndexOf(QStringLiteral("SZUR"));
    return index.isEmpty() ? QStringLiteral("`Vkod_tmp`") : QStringLiteral("`Vkod_tmp` FORCE INDEX (`%1`)").arg(index);
}

} // namespace

int countLabelRows(vem::db::Table& workTable)
{
    return workTable.connection().withIndexesOf(workTable.tableName(), [&] {
        QSqlQuery q = workTable.connection().exec(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE `SZUR` IS NULL").arg(labelSource(workTable)), {}, QStringLiteral("Vkod_tmp"));
        return q.next() ? q.value(0).toInt() : 0;
    });
}

qint64 countLabelRows(vem::db::Table& workTable, vem::db::PooledConnection& on, const QString& product)
{
    return workTable.connection().withIndexesOf(workTable.tableName(), [&] {
        QSqlQuery q = on.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE `SZUR` IS NULL AND `MEGN` = CONVERT(? USING latin2) COLLATE latin2_bin")
                                  .arg(labelSource(workTable)),
                              {product}, QStringLiteral("Vkod_tmp"));
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

vem::report::MemoryRows readLabelRows(vem::db::Table& workTable)
{
    vem::report::MemoryRows rows({QStringLiteral("MEGN"), QStringLiteral("VKOD")});
    workTable.connection().withIndexesOf(workTable.tableName(), [&] {
        QSqlQuery q = workTable.connection().exec(
            QStringLiteral("SELECT `MEGN`, `VKOD` FROM %1 WHERE `SZUR` IS NULL ORDER BY `MEGN`").arg(labelSource(workTable)), {},
            QStringLiteral("Vkod_tmp"));
        while (q.next())
            rows.add({q.value(0).toString(), q.value(1).toString()});
    });
    return rows;
}

void removeLabelRows(vem::db::Table& workTable)
{
    workTable.connection().withIndexesOf(workTable.tableName(), [&] {
        workTable.connection().exec(QStringLiteral("DELETE `Vkod_tmp` FROM %1 WHERE `Vkod_tmp`.`SZUR` IS NULL").arg(labelSource(workTable)),
                                    {}, QStringLiteral("Vkod_tmp"));
    });
    if (workTable.isOpen())
        workTable.refresh();
}

QString workRowsInsert(const QStringList& columns, int rows)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << u'`' + c + u'`';
    QString tuple = QStringLiteral("(?");
    for (qsizetype i = 1; i < columns.size(); ++i)
        tuple += QStringLiteral(", ?");
    tuple += u')';
    QString sql = QStringLiteral("INSERT INTO `Vkod_tmp` (%1) VALUES ").arg(quoted.join(QStringLiteral(", ")));
    sql.reserve(sql.size() + rows * (tuple.size() + 2));
    for (int i = 0; i < rows; ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += tuple;
    }
    return sql;
}

Written withRetryQuestion(vem::db::Table& workTable, const std::function<void()>& write, const std::function<bool()>& stillWanted,
                          vem::db::UnansweredStore* unanswered)
{
    const auto kept = [&] {
        return unanswered && unanswered->settle(workTable.connection(), QStringLiteral("Vkod_tmp")) == vem::db::UnansweredStore::Outcome::Kept;
    };
    for (;;) {
        try {
            write();
            return Written::ByWrite;
        } catch (const vem::db::DbError& error) {
            if (error.isConnectionLost()) {
                // The server went away: its box first, once, then whether to write again,
                // naming no other user's lock.
                vem::db::Connection::tellPendingLosses();
                if (stillWanted && !stillWanted())
                    return Written::NotWanted;
                // Its answer lost, what the server kept is looked for first: kept, nothing is asked.
                if (unanswered && unanswered->justLost() && kept())
                    return Written::FoundKept;
                const bool retry = vem::ui::AskYesNoBox(unwrittenAfterLossQuestion);
                workTable.refresh();
                if (retry)
                    continue;
                // Given up: what the server kept after all is no failure; in doubt, it is said so.
                if (unanswered && unanswered->isUnanswered()) {
                    if (kept())
                        return Written::FoundKept;
                    if (unanswered->isUnanswered())
                        vem::ui::ShowWarningBox(vem::data::storeInDoubtText);
                }
                throw vem::db::SilentAbort();
            }
            if (!workTable.onPostError || workTable.onPostError(workTable, error) != vem::db::ErrorAction::Retry)
                throw vem::db::SilentAbort();
        }
    }
}

} // namespace vem::barcodes
