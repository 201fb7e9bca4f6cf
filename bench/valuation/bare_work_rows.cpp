// The bare side of the lists that write work rows.
#include "bench/valuation/bare_work_rows.h"

#include "bench/bench_table/bare_reads.h"
#include "bench/common/server_options.h"

#include <QElapsedTimer>

namespace vem::bench {

qint64 timeBareWorkRows(QSqlDatabase db, const QString& insertSql, const QVariantList& binds, const QString& readBackColumns,
                        const QString& readBackWhere)
{
    const QString key = QString::number(bareWorkRowsKey);
    // The key is bound first so it fills the INSERT's first placeholder, with the caller's binds
    // following in order.
    QVariantList all{key};
    all += binds;
    QString readBack = QStringLiteral("SELECT %1 FROM Termek_tmp WHERE CARTMP = ?").arg(readBackColumns);
    if (!readBackWhere.isEmpty())
        readBack += QStringLiteral(" AND (%1)").arg(readBackWhere);
    readBack += QStringLiteral(" ORDER BY MEGN");
    QElapsedTimer clock;
    // The clock starts before the INSERT, so the figure covers both writing and reading back.
    clock.start();
    bareExec(db, insertSql, all);
    if (readBinary(db, readBack, {key}) == 0)
        throw BenchError(QStringLiteral("the bare statement wrote no row to show"));
    return clock.nsecsElapsed();
}

void deleteBareWorkRows(QSqlDatabase db)
{
    // Removes only the rows under the bare side's key, using the CARTMP index.
    bareExec(db, QStringLiteral("DELETE Termek_tmp FROM Termek_tmp FORCE INDEX (CARTMP) WHERE CARTMP = ?"), {QString::number(bareWorkRowsKey)});
}

} // namespace vem::bench
