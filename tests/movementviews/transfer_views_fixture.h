// Shared by the transfer view tests: three warehouses with transfers, a reversal pair and rows
// whose other side cannot be found, and the texts a view shows on both sides.
#pragma once

#include "tests/movementviews/movement_views_fixture.h"

#include <QLineEdit>
#include <QWidget>

namespace vem::test {

// Slot B "Bal raktár", slot E "Egyes raktár", slot C "Harmadik raktár".
// B1 -> E3: a transfer of 2, since reversed by the pair E4 -> B2. E holds two more rows with
// B1's number: one of another product (E1), one of the same product from slot C (E2).
// B3 -> E5: a transfer of 0,5 out of a negative stock, its STORNO NULL.
// B4: its partner is missing. B5: its CRNEV names no warehouse. B6: neither side.
inline void seedTransfers(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Bal raktár', 'BEV', 'KIV', 'RAK', 'B'), ('Egyes raktár', 'BEV', 'KIV', 'RAK', 'E'), "
                                 "('Harmadik raktár', 'BEV', 'KIV', 'RAK', 'C')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, AKTIV, UJ) VALUES "
                                 "('Csavar', 'CS-1', 'Kovács Bt', 'db', 12.5, 1, 0), ('Alma', 'AL-1', 'Kert Kft', 'kg', 4, 1, 0)"));
    const QString columns = QStringLiteral("(TTSZ, MEGN, DAT, RKBIZ, CRNEV, BEVET, KIVET, KESZLE, KESZL, STORNO, STORNOT, EA, EB, MEGJ, "
                                           "BEVBIZ, KIVBIZ)");
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzB_mozg %1 VALUES "
                                 "(1, 'Csavar', '2026.03.06', 'RAK-0000001', 'Egyes raktár', 0, 2, 10, 8, 1, 0, 'Editor', 'b1', "
                                 "'első sor\r\nmásodik sor', '', ''), "
                                 "(2, 'Csavar', '2026.03.05', 'SB-3-5-4-6', 'Egyes raktár', 2, 0, 8, 10, 0, 1, '', '', '', '', ''), "
                                 "(3, 'Csavar', '2026.03.04', ' RAK-0000002 ', 'Egyes raktár', 0, 0.5, -2.5, -3, NULL, 0, '', '', 'fél', '', ''), "
                                 "(4, 'Csavar', '2026.03.03', 'RAK-0000003', 'Egyes raktár', 0, 4, -3, -7, 0, 0, 'Editor', '', '', '', ''), "
                                 "(5, 'Csavar', '2026.03.02', 'RAK-0000004', 'Régi raktár', 0, 1, -7, -8, 0, 0, 'Edit', '', '', '', ''), "
                                 "(6, 'Csavar', '2026.03.01', 'RAK-0000005', 'Egyes raktár', 0, 0, -8, -8, 0, 0, '', '', '', '', '')")
                                 .arg(columns));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO VemzE_mozg %1 VALUES "
                                 "(1, 'Alma', '2026.03.06', 'RAK-0000001', 'Bal raktár', 2, 0, 0, 2, 0, 0, '', '', '', '', ''), "
                                 "(2, 'Csavar', '2026.03.06', 'RAK-0000001', 'Harmadik raktár', 2, 0, 0, 2, 0, 0, '', '', '', '', ''), "
                                 "(3, 'Csavar', '2026.03.06', 'RAK-0000001', 'Bal raktár', 2, 0, 1, 3, 1, 0, 'Editor', 'b1', "
                                 "'első sor\r\nmásodik sor', '', ''), "
                                 "(4, 'Csavar', '2026.03.05', 'SB-3-5-4-6', 'Bal raktár', 0, 2, 3, 1, 0, 1, '', '', '', '', ''), "
                                 "(5, 'Csavar', '2026.03.04', ' RAK-0000002 ', 'Bal raktár', 0.5, 0, 4, 4.5, NULL, 0, '', '', 'fél', '', '')")
                                 .arg(columns));
}

inline const char* const sideFields[] = {"Edit1", "Edit2", "Edit14", "Edit15", "Edit3", "Edit4", "Edit16", "Edit17", "Edit5", "Edit10"};

inline QString textOf(QWidget* view, const char* name)
{
    auto* e = view->findChild<QLineEdit*>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

//! The source side, the target side, the quantity and the document number, joined by "|".
inline QString sidesOf(QWidget* view)
{
    QStringList out;
    for (const char* name : sideFields)
        out << textOf(view, name);
    return out.join(u'|');
}

inline QString flagsOf(QWidget* view)
{
    return textOf(view, "Edit18") + u'|' + textOf(view, "Edit19");
}

} // namespace vem::test
