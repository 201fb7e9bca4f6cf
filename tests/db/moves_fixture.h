// A movement-like table of some thousands of rows for the tests of a table object's read: item n
// is product 'T' + n / 10 (four digits), item number n % 10, receipt n. The pairs are unique, so
// the server's order has no ties.
#pragma once

#include "tests/db/db_fixture.h"

#include <QStringList>

namespace vem::test::moves {

inline const QString table = QStringLiteral(
    "CREATE TABLE Mozg (MEGN CHAR(30) NULL, TTSZ FLOAT NULL, BEVET FLOAT NULL, INDEX MEGNTET (MEGN, TTSZ)) ENGINE = InnoDB");

//! The INSERT of `count` such rows.
inline QString rows(int count)
{
    return QStringLiteral("INSERT INTO Mozg SELECT CONCAT('T', LPAD(seq DIV 10, 4, '0')), seq MOD 10, seq FROM seq_0_to_%1").arg(count - 1);
}

//! The current row as "T0150/4".
inline QString keyOf(const vem::db::Table& t)
{
    return t.asString(u"MEGN") + u'/' + QString::number(t.asFloat(u"TTSZ"));
}

//! The rows from the first, `limit` of them (all with -1), as keyOf names them.
inline QStringList walk(vem::db::Table& t, int limit = -1)
{
    QStringList out;
    for (t.first(); !t.eof() && limit != 0; t.next(), --limit)
        out << keyOf(t);
    return out;
}

//! The connections of the test's own database whose statement reads Mozg (tests running
//! alongside have databases of their own).
inline QStringList readersOfMozg(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST"
                                           " WHERE DB = DATABASE() AND INFO LIKE 'SELECT %FROM `Mozg`%' AND ID <> CONNECTION_ID()"));
}

} // namespace vem::test::moves
