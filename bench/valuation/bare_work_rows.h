// The bare side of the lists that write work rows: one hand-written INSERT … SELECT into
// Termek_tmp under a key of its own, its rows read back as the list's grid reads them.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace vem::bench {

//! The bare side's run key: below the keys' limit and drawn by nobody else on the benchmark's
//! server.
inline constexpr qint64 bareWorkRowsKey = 1300000400;

//! Times `insertSql` with `binds` (the key is bound first, then `binds`) and reading back, through
//! the binary-protocol reader, `readBackColumns` of the rows written that `readBackWhere` lets
//! through, in MEGN order. Throws BenchError when none is read back.
qint64 timeBareWorkRows(QSqlDatabase db, const QString& insertSql, const QVariantList& binds, const QString& readBackColumns,
                        const QString& readBackWhere = QString());

//! Removes the bare side's work rows (untimed, as a list's are removed when it is closed).
void deleteBareWorkRows(QSqlDatabase db);

} // namespace vem::bench
