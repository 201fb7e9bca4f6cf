// Shared by the movement list tests: two warehouses (slots A and E) with receipts, issues, a
// reversal pair, a transfer and a row of no kind, their products, and many rows for paging.
#pragma once

#include "tests/masterdata/masterdata_fixture.h"

#include <QSqlQuery>
#include <QTest>

namespace vem::test {

inline const QString movementColumns = QStringLiteral(
    "(TTSZ, MEGN, DAT, SZALL, BIZ, BEVBIZ, KIVBIZ, RKBIZ, KESZLE, EGYSAR, BEVET, KIVET, AR, KESZL, STORNO, STORNOT, "
    "BIZNYOMT, EC, EA, EB, MEGJ)");

// "Alsó raktár" (slot E) comes before "Felső raktár" (slot A) by name, so the lists show E first.
// Slot E: a receipt and an issue of Csavar and an issue reversed by a receipt (items 1-4), a
// transfer to A (5), a row of no kind (6) and a receipt of a product renamed since (7).
// Slot A: a receipt of Alma and the other side of the transfer.
inline void seedMovementLists(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A'), ('Alsó raktár', 'BEV', 'KIV', 'RAK', 'E')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, KESZLA, KESZLE, TTSZA, TTSZE, AKTIV, UJ) VALUES "
                                 "('Csavar', 'CS-1', 'Kovács Bt', 'db', 12.5, 2, 10.5, 2, 7, 1, 0), "
                                 "('Alma', 'AL-1', 'Kert Kft', 'kg', 4, 4, 0, 1, 0, 1, 0)"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg %1 VALUES "
                                 "(1, 'Csavar', '2026.01.05', 'Szállító Kft', 'SZ-1', 'BEV-1', '', '', 0, 100, 20, 0, 2000, 20, 0, 0, 1, '', 'a1', 'b1', 'első'), "
                                 "(2, 'Csavar', '2026.01.03', '', 'SZ-2', '', 'KIV-1', '', 20, 100, 0, 5, 500, 15, 1, 0, 0, 'M-7', '', '', ''), "
                                 "(3, 'Csavar', '2026.01.04', '', 'SZ-3', 'BEV-2', '', '', 15, 100, 5, 0, 500, 20, 0, 1, 0, '', '', '', ''), "
                                 "(4, 'Csavar', '2026.01.02', '', 'SZ-4', '', 'KIV-2', '', 20, 100, 0, 7.5, 750, 12.5, 0, 0, 0, '', '', '', ''), "
                                 "(5, 'Csavar', '2026.01.06', '', '', '', '', 'RAK-1', 12.5, NULL, 0, 2, NULL, 10.5, 0, 0, 0, '', '', '', ''), "
                                 "(6, 'Csavar', '2026.01.07', '', '', 'BEV-9', 'KIV-9', '', 10.5, NULL, 0, 0, NULL, 10.5, 0, 0, 0, '', '', '', ''), "
                                 "(7, 'Régi név', '2026.01.01', 'Ómama Zrt', 'SZ-7', 'BEV-3', '', '', 0, 3, 1, 0, 3, 1, 0, 0, 0, '', '', '', '')")
                                 .arg(movementColumns));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzA_mozg %1 VALUES "
                                 "(1, 'Alma', '2026.01.01', 'Kert Kft', 'SZ-9', 'BEV-1', '', '', 0, 2, 4, 0, 8, 4, 0, 0, 0, '', '', '', ''), "
                                 "(2, 'Csavar', '2026.01.06', '', '', '', '', 'RAK-1', 0, NULL, 2, 0, NULL, 2, 0, 0, 0, '', '', '', '')")
                                 .arg(movementColumns));
}

//! `n` receipts of Csavar into `slot`, items 1..n.
inline void seedManyMovements(TestDatabase& db, int n, QChar slot = u'A')
{
    QStringList values;
    for (int i = 1; i <= n; ++i)
        values << QStringLiteral("(%1, 'Csavar', '2026.02.%2', 'Szállító', 'SZ-%1', 'BEV-%1', '', '', %3, 10, 1, 0, 10, %4, 0, 0, 0, '', '', '', '')")
                      .arg(i)
                      .arg(1 + i % 28, 2, 10, QChar(u'0'))
                      .arg(i - 1)
                      .arg(i);
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemz%1_mozg %2 VALUES %3").arg(slot).arg(movementColumns, values.join(u',')));
}

} // namespace vem::test
