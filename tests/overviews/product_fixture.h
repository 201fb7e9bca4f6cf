// Products for the product overview and the product layouts: "O'Neil" with every column filled
// (a picture, a three-line note, FLOAT values 0,1 and 1234567,875, NULLs, stock in a slot no
// warehouse uses), and two plainer ones; two warehouses (slots A and E) and the code lists.
#pragma once

#include "tests/masterdata/masterdata_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTest>

namespace vem::test {

//! A 120 x 60 JPEG: red at the left, blue at the right.
inline QByteArray productJpeg()
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(60, 0, 60, 60, Qt::blue);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG");
    return bytes;
}

inline const QString productNote = QStringLiteral("Első sor\r\nMásodik sor: ő és Ő\r\nHarmadik sor");

inline void seedProducts(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, BBIZETAG, KBIZETAG, RKBIZETAG, VEMZKOD) VALUES "
                                 "('Felső raktár', 'BEV', 'KIV', 'RAK', 'A'), ('Alsó raktár', 'BEV', 'KIV', 'RAK', 'E')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Gyarto (GYART) VALUES ('Kert Kft'), ('Kovács Bt')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO T_termtip (TIP) VALUES ('Szerszám')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO T_termcs (TCS) VALUES ('Kéziszerszám'), ('Fém')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO T_artip (ARTIP) VALUES ('Nagyker')"));
    QSqlQuery q(db.connection());
    VEM_VERIFY_SQL(q, q.prepare(QStringLiteral(
                          "INSERT INTO Termek (TIP, MEGN, AMEGN, NMEGN, CIKKSZ, KODSZ, TKODSZ, SZSZ, TCSA, TCSB, TCSC, ARTIP, ME, "
                          "MINKESZL, OKESZL, MINREND, AKTK, MAGASS, SZELESS, MELYSEG, SULYN, SULYB, SZIN, AKTIV, UJ, GARANC, "
                          "GYART, TWEB, FOTO, MEGJ, EA, EB, EC, ED, KESZLA, KESZLB, KESZLC, KESZLE, KESZLJ) VALUES "
                          "('Szerszám', 'O''Neil', 'Hammer', 'Hammer DE', 'ON-1', '5990001', 'T-1', 'SZ-1', 'Kéziszerszám', "
                          "'Fém', NULL, 'Nagyker', 'db', 0.1, 1234567.875, NULL, 12.5, 10, 2.5, 0.1, 0.75, 1, 'piros', 1, 0, "
                          "'12', 'Kovács Bt', 'www.oneil.hu', ?, ?, 'ea', 'eb', 'ec', 'ed', 2, 0, NULL, 10.5, 3)")));
    q.addBindValue(productJpeg());
    q.addBindValue(productNote);
    VEM_VERIFY_SQL(q, q.exec());
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ, GYART, ME, AKTK, KESZLA, AKTIV, UJ) VALUES "
                                 "('Alma', 'AL-1', 'Kert Kft', 'kg', 4, 4, 1, 1), "
                                 "('Csavar', 'CS-1', 'Kert Kft', 'db', 7, NULL, 0, 0)"));
}

} // namespace vem::test
