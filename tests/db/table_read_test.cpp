// Table objects, read side: lazy rows, server order, FLOAT values, field texts, cursor, refresh,
// filter, locate, master-detail and saved views.
#include "platform/db/filter.h"
#include "platform/text/number_text.h"
#include "tests/db/db_fixture.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::Workstation;

namespace {
// Every column but the indexed IRSZ and TELEP is plain and nullable, so a test may insert only the
// columns it checks and find the others NULL.
const QString settlementsTable = QStringLiteral(
    "CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, AKTK FLOAT NULL, DB INT NULL,"
    " OK BOOLEAN NULL, MEGJ TEXT NULL, INDEX IRSZ (IRSZ), INDEX TELEP (TELEP)) ENGINE = InnoDB");
} // namespace

class TableReadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seven rows go in out of order, and the read by TELEP must return them sorted. Á lands beside
    // A and Ö after K, not after Z as code points would put them, which shows that the order comes
    // from the server's collation.
    void opensCheaplyAndReadsInServerOrder()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep VALUES ('2000','Szentendre',1,1,1,NULL),"
                                "('8127','Aba',2,2,0,'x'),('7761','Ábrahámhegy',3,3,NULL,''),"
                                "('1011','Budapest',4,4,1,NULL),('6000','Kecskemét',5,5,0,NULL),"
                                "('9999','Zsira',6,6,0,NULL),('3000','Öttevény',7,7,0,NULL)"));
        Workstation ws(*db);
        Table t(ws.connection, QStringLiteral("Telep"));
        t.setKeyFields(QStringLiteral("IRSZ"));
        t.setIndexFieldNames(QStringLiteral("TELEP"));
        t.open();
        // Opening leaves the table browsing, with no row read yet.
        QCOMPARE(t.state(), TableState::Browse);
        // Rows are read on first use, in the server's Hungarian order.
        QStringList names;
        for (t.first(); !t.eof(); t.next())
            names << t.asString(u"TELEP");
        QCOMPARE(names, (QStringList{QStringLiteral("Aba"), QStringLiteral("Ábrahámhegy"), QStringLiteral("Budapest"),
                                     QStringLiteral("Kecskemét"), QStringLiteral("Öttevény"), QStringLiteral("Szentendre"),
                                     QStringLiteral("Zsira")}));
        QCOMPARE(t.recordCount(), 7);
        QVERIFY(t.eof());
        // The loop stops with eof true after next() finds no row, yet the cursor still holds the
        // last row.
        QCOMPARE(t.asString(u"TELEP"), QStringLiteral("Zsira")); // eof stays on the last row
        t.prior();
        QCOMPARE(t.asString(u"TELEP"), QStringLiteral("Szentendre"));
        t.first();
        QVERIFY(t.bof());
        // prior() on the first row keeps bof set and recNo at 1, and moves nowhere.
        t.prior();
        QVERIFY(t.bof());
        QCOMPARE(t.recNo(), 1);

        // Another order by two columns, numbers by value.
        t.setIndexFieldNames(QStringLiteral("OK;DB"));
        // Ordered by OK then DB, the rows run NULL (DB 3), then False with DB 2, 5, 6 and 7, then
        // True with DB 1 and 4. So first() gives the NULL row, next() gives DB 2, and last() gives
        // DB 4.
        t.first();
        QVERIFY(t.isNull(u"OK")); // NULL first
        t.next();
        QCOMPARE(t.asString(u"DB"), QStringLiteral("2"));
        QCOMPARE(t.asString(u"OK"), QStringLiteral("False"));
        t.last();
        QCOMPARE(t.asString(u"DB"), QStringLiteral("4"));
        QCOMPARE(t.asString(u"OK"), QStringLiteral("True"));
    }

    void missingTableFailsToOpen()
    {
        VEM_TEST_DATABASE(db);
        Workstation ws(*db);
        Table t(ws.connection, QStringLiteral("Nincs"));
        try {
            t.open();
            QFAIL("opened a table that does not exist");
        } catch (const DbError& e) {
            // The test expects this server error number for a table that does not exist.
            QCOMPARE(e.number(), 1146);
        }
        // A failed open leaves the table closed rather than half open.
        QVERIFY(!t.isOpen());
    }

    void fieldValuesAndTexts_data()
    {
        // Each row gives the literal stored in the FLOAT column AKTK, its text with a decimal
        // comma, and the integer it reads as. Ties round to even: 2.5 gives 2, 3.5 gives 4 and
        // 1234567.5 gives 1234568.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("seven digits") << "1234567.5" << "1234567,5" << qint64(1234568);
        QTest::newRow("five digits, two decimals") << "12345.67" << "12345,67" << qint64(12346);
        QTest::newRow("one tenth") << "0.1" << "0,1" << qint64(0);
        QTest::newRow("tie to even down") << "2.5" << "2,5" << qint64(2);
        QTest::newRow("tie to even up") << "3.5" << "3,5" << qint64(4);
        QTest::newRow("negative") << "-7.25" << "-7,25" << qint64(-7);
        // The nearest float to 1234567.89 is 1234567.875, because floats of this size are 0.125
        // apart. Its text shows 1234567,9 and its integer 1234568.
        QTest::newRow("float rounding") << "1234567.89" << "1234567,9" << qint64(1234568);
        QTest::newRow("null") << "NULL" << "" << qint64(0);
    }
    void fieldValuesAndTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        VEM_TEST_DATABASE(db);
        // Only IRSZ and AKTK are inserted, so the later checks see how NULL reads: an empty text
        // for MEGJ, 0.0 for DB and false for OK.
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, AKTK) VALUES ('1', %1)").arg(stored));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        QCOMPARE(t->asString(u"AKTK"), text);
        QCOMPARE(t->asInteger(u"AKTK"), integer);
        QCOMPARE(t->asString(u"MEGJ"), QString());
        QCOMPARE(t->asFloat(u"DB"), 0.0);
        QCOMPARE(t->asBoolean(u"OK"), false);
    }

    //! Every float survives the read exactly, through the unfiltered read and through a
    //! filtered one (with bound values): the ends of the range, subnormals, and floats spread
    //! over every exponent, each against the float its literal stores.
    void floatValuesReadExactly()
    {
        // The largest float as a literal the server takes (it refuses a double above FLT_MAX).
        QStringList literals{QStringLiteral("3.4028234e38"), QStringLiteral("-3.4028234e38")};
        QList<float> values{FLT_MIN, -FLT_MIN, std::numeric_limits<float>::denorm_min(), 0.1f, 1234567.875f,
                            16777216.0f, 1e20f, 2.675f, 0.0f, -7.25f};
        // Each pass takes a 32-bit linear congruential step, which wraps as unsigned arithmetic
        // does, and copies its bits into a float. NaN, infinities and magnitudes of 3e38 or more
        // are skipped, so the list fills to 400 finite values.
        quint32 bits = 0x9e3779b9u;
        while (values.size() < 400) {
            bits = bits * 1664525u + 1013904223u;
            float f;
            std::memcpy(&f, &bits, sizeof f);
            if (std::isfinite(f) && std::fabs(f) < 3e38f)
                values << f;
        }
        // Nine significant digits are enough to single out any float, so each literal leads back
        // to the float it came from.
        for (float f : values)
            literals << QString::number(double(f), 'g', 9);
        QStringList rows;
        for (int i = 0; i < literals.size(); ++i)
            rows << QStringLiteral("('%1', %2, %3)").arg(i, 4, 10, QChar(u'0')).arg(literals[i]).arg(i);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, AKTK, DB) VALUES %1").arg(rows.join(u',')));
        // The filter DB >= 0 passes every row, since DB runs from 0 upward. Both passes must see
        // all 402 rows, the second through the filtered read with bound values.
        for (const bool filtered : {false, true}) {
            Workstation ws(*db);
            auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
            if (filtered) {
                t->setFilter(QStringLiteral("DB >= 0"));
                t->setFiltered(true);
            }
            QCOMPARE(t->recordCount(), int(literals.size()));
            int i = 0;
            for (t->first(); !t->eof(); t->next(), ++i) {
                // What the literal stores: its nearest double, then that double's float.
                const float stored = float(literals[i].toDouble());
                QCOMPARE(t->asInteger(u"DB"), qint64(i));
                QCOMPARE(t->asFloat(u"AKTK"), vem::text::floatValue(stored));
            }
        }
    }

    //! Texts, integers and flags as stored, with and without bound values: CHAR without its
    //! trailing blanks, letters outside ASCII, a TEXT far longer than the other rows' (the
    //! buffers are sized by the longest value), an empty text apart from NULL, INT's ends.
    void valuesOfEveryTypeReadAsStored()
    {
        // The text is 20004 characters long, far past the other rows, so a buffer sized by a
        // shorter value would cut it.
        const QString longText = QString(20000, QChar(u'ű')) + QStringLiteral("vége");
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, DB, OK, MEGJ) VALUES"
                                " ('1', 'Árvíztűrő tükörfúrógép  ', -2147483648, 1, ''),"
                                " ('2', 'Őr', 2147483647, 0, '%1'), ('3', '', 0, NULL, NULL)")
                     .arg(longText));
        // The filter holds for all three rows: row 3's empty TELEP differs from 'x', and INT's
        // lowest value is still above -3000000000. Both passes therefore expect the same rows.
        for (const QString& filter : {QString(), QStringLiteral("TELEP <> 'x' AND DB > -3000000000 AND IRSZ >= '1'")}) {
            Workstation ws(*db);
            auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
            if (!filter.isEmpty()) {
                t->setFilter(filter);
                t->setFiltered(true);
            }
            QCOMPARE(t->recordCount(), 3);
            t->first();
            // The CHAR value was stored with two trailing blanks and reads back without them.
            QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Árvíztűrő tükörfúrógép"));
            QCOMPARE(t->asInteger(u"DB"), qint64(-2147483648LL));
            QCOMPARE(t->asString(u"OK"), QStringLiteral("True"));
            QVERIFY(!t->isNull(u"MEGJ"));
            QCOMPARE(t->asString(u"MEGJ"), QString());
            t->next();
            QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Őr"));
            QCOMPARE(t->asInteger(u"DB"), qint64(2147483647));
            QCOMPARE(t->asString(u"OK"), QStringLiteral("False"));
            QCOMPARE(t->asString(u"MEGJ"), longText);
            t->next();
            // Row 3's TELEP is an empty text, which is distinct from NULL.
            QVERIFY(!t->isNull(u"TELEP"));
            QVERIFY(t->isNull(u"OK"));
            QVERIFY(t->isNull(u"MEGJ"));
        }
    }

    void refreshKeepsRowFilterAndOrder()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','B',10),('2','D',10),('3','F',1)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->setFilter(QStringLiteral("AKTK > 5"));
        t->setFiltered(true);
        // The filter keeps B and D (AKTK 10) and drops F (AKTK 1).
        QCOMPARE(t->recordCount(), 2);
        QVERIFY(t->locate(u"TELEP", QStringLiteral("D")));
        QSignalSpy refreshed(t.get(), &Table::afterRefresh);
        // Another workstation adds rows before and after the current one.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('4','A',9),('5','C',9),('6','E',0)"));
        // Rows added on the server stay unseen until a refresh, so the count is still 2.
        QCOMPARE(t->recordCount(), 2);
        t->refresh();
        QCOMPARE(refreshed.count(), 1);
        // After the refresh A (9), B, C (9) and D pass the filter, while E (0) does not. D, still
        // current, is fourth by TELEP, so recNo is 4.
        QCOMPARE(t->recordCount(), 4);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("D"));
        QCOMPARE(t->recNo(), 4);
        QCOMPARE(t->filter(), QStringLiteral("AKTK > 5"));
        QCOMPARE(t->indexFieldNames(), QStringLiteral("TELEP"));
    }

    void filterSwitchingAndRefusal()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK, OK) VALUES ('1','Aba',10,1),('2','Bőny',0,0),('3','Csór',NULL,1)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QSignalSpy scrolled(t.get(), &Table::afterScroll);
        t->setFilter(QStringLiteral("OK = 'True'"));
        // Setting the text alone changes nothing while the filter flag is off.
        QCOMPARE(t->recordCount(), 3); // text set, flag still off
        t->setFiltered(true);
        // OK is true for Aba and Csór only.
        QCOMPARE(t->recordCount(), 2);
        QVERIFY(scrolled.count() > 0);
        t->setFilter(QStringLiteral("AKTK <> 10"));
        QCOMPARE(t->recordCount(), 2); // 0 and NULL: <> is true on NULL
        // A text that does not parse: an error, and the filter is off.
        QVERIFY_THROWS_EXCEPTION(FilterError, t->setFilter(QStringLiteral("AKTK > 5 And")));
        QVERIFY(!t->filtered());
        QCOMPARE(t->recordCount(), 3);
        // This text is taken while the filter is off. The error comes only when the filter is
        // switched on, and the flag then stays off.
        t->setFilter(QStringLiteral("NINCS = 1"));
        QVERIFY_THROWS_EXCEPTION(FilterError, t->setFiltered(true));
        QVERIFY(!t->filtered());
        QCOMPARE(t->recordCount(), 3);
    }

    void locateByTheOrderColumn_data()
    {
        QTest::addColumn<QString>("text");
        // 'Pécs' is stored twice, at IRSZ 1 and 5, so the row expected is whichever of them the
        // server's order puts first.
        QTest::newRow("as stored, twice") << QStringLiteral("Pécs");
        QTest::newRow("small letters") << QStringLiteral("pécs");
        QTest::newRow("capitals") << QStringLiteral("PÉCS");
        // No row holds this exact text, although the collation takes it as equal to several rows,
        // so the locate must fail.
        QTest::newRow("letter case not stored") << QStringLiteral("PéCS");
        // CHAR drops trailing blanks, and the exact comparison below then finds no row.
        QTest::newRow("a trailing blank") << QStringLiteral("Pécs ");
        QTest::newRow("first in order") << QStringLiteral("Aba");
        QTest::newRow("after the last") << QStringLiteral("Zsira");
        // No row holds an empty text, and the NULL row is skipped, so nothing is found.
        QTest::newRow("empty") << QString();
    }
    // A locate by the column the rows are ordered by finds the row a search of every row in
    // order finds: the first that holds the text exactly, among the texts the collation takes
    // as equal to it, wherever the server put those among each other.
    void locateByTheOrderColumn()
    {
        QFETCH(QString, text);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP) VALUES ('1','Pécs'),('2','pécs'),('3','Aba'),('4','PÉCS'),"
                                "('5','Pécs'),('6','Pápa'),('7',NULL),('8','Szeged'),('9','pécS')"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QString expected;
        // The scan stops at the first exact match in order. An empty expected value means the
        // locate must fail.
        for (t->first(); !t->eof() && expected.isEmpty(); t->next())
            if (!t->isNull(u"TELEP") && t->asString(u"TELEP") == text)
                expected = t->asString(u"IRSZ");
        t->last();
        // A failed locate must leave the cursor here, on the last row.
        const QString before = t->asString(u"IRSZ");
        QCOMPARE(t->locate(u"TELEP", text), !expected.isEmpty());
        QCOMPARE(t->asString(u"IRSZ"), expected.isEmpty() ? before : expected);
        // A row given such a text takes its place in the order, and is found there.
        QVERIFY(t->locate(u"IRSZ", QStringLiteral("3")));
        // The Aba row becomes 'PéCs'. After the post it sorts among the Pécs texts, and the locate
        // must still single it out.
        t->edit();
        t->setValue(u"TELEP", QStringLiteral("PéCs"));
        t->post();
        t->first();
        QVERIFY(t->locate(u"TELEP", QStringLiteral("PéCs")));
        QCOMPARE(t->asString(u"IRSZ"), QStringLiteral("3"));
    }

    void locateVariants()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable,
                 QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','Árpádhalom',0.1),('2','arany',2),"
                                "('3','Őriszentpéter',3),('4','Ózd',4),('5','Pécs',5)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        // The last row is Pécs: Ó sorts with O, before Ő, so Ózd and Őriszentpéter both come
        // earlier.
        t->last();
        // Exact, case counting unless asked; not found leaves the cursor.
        QVERIFY(!t->locate(u"TELEP", QStringLiteral("ózd")));
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Pécs"));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("ózd"), Qt::CaseInsensitive));
        QCOMPARE(t->asString(u"IRSZ"), QStringLiteral("4"));
        // The stored value is the float nearest 0.1, which is not the double 0.1, yet the locate
        // by number finds it. The text '3' below likewise matches the FLOAT 3.
        QVERIFY(t->locate(u"AKTK", 0.1));
        QCOMPARE(t->asString(u"IRSZ"), QStringLiteral("1"));
        QVERIFY(t->locate(u"AKTK", QStringLiteral("3")));
        QCOMPARE(t->asString(u"IRSZ"), QStringLiteral("3"));
        // Begins-with, and folding that knows the accented capitals.
        QVERIFY(!t->locatePrefix(u"TELEP", QStringLiteral("őri")));
        QVERIFY(t->locatePrefix(u"TELEP", QStringLiteral("őri"), Qt::CaseInsensitive));
        QCOMPARE(t->asString(u"IRSZ"), QStringLiteral("3"));
        QVERIFY(t->locatePrefix(u"TELEP", QStringLiteral("ÁR"), Qt::CaseInsensitive));
        QCOMPARE(t->asString(u"IRSZ"), QStringLiteral("1"));
        // Nearest at or after a text, in the server's order (a and á sort together).
        QVERIFY(t->findNearest({QStringLiteral("ÁRPÁ")}));
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Árpádhalom"));
        QVERIFY(t->findNearest({QStringLiteral("Ö")}));
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Őriszentpéter"));
        QVERIFY(t->findNearest({QStringLiteral("Zzz")}));
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("Pécs"));
    }

    void masterDetailFollowsTheMaster()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30), AKTK FLOAT) ENGINE = InnoDB"),
                 QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30), TTSZ FLOAT, BEVET FLOAT) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Termek VALUES ('csavar',3),('anya',1),('tipli',0)"),
                 QStringLiteral("INSERT INTO Mozg VALUES ('csavar',2,1),('anya',1,1),('csavar',1,2),('Csavar',1,9)"));
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        // The moves are keyed by MEGN and TTSZ together and ordered by TTSZ.
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("TTSZ"));
        DataSource source(products.get());
        moves->setMasterSource(&source);
        // The detail rows are those whose MEGN equals the MEGN of the products' current row,
        // followed through the data source.
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        products->first(); // anya
        QCOMPARE(moves->recordCount(), 1);
        // The 'Csavar' row is left out even though the collation takes it as equal, which leaves
        // TTSZ 1 and 2, with TTSZ 1 current.
        products->next(); // csavar: exact names only
        QCOMPARE(moves->recordCount(), 2);
        QCOMPARE(moves->asString(u"TTSZ"), QStringLiteral("1"));
        products->next(); // tipli
        QVERIFY(moves->isEmpty());

        // The view as one value: saved, changed, put back.
        const TableView saved = moves->view();
        // Unlinked and filtered on BEVET > 1, the four moves leave BEVET 2 and 9.
        moves->setMasterSource(nullptr);
        moves->setIndexFieldNames(QStringLiteral("BEVET"));
        moves->setFilter(QStringLiteral("BEVET > 1"));
        moves->setFiltered(true);
        QCOMPARE(moves->recordCount(), 2);
        // Putting the view back restores the TTSZ order and the master link. The detail again
        // follows tipli and is empty, and prior() on the products brings back csavar's two rows.
        moves->setView(saved);
        QCOMPARE(moves->indexFieldNames(), QStringLiteral("TTSZ"));
        QVERIFY(moves->isEmpty());
        products->prior(); // csavar again
        QCOMPARE(moves->recordCount(), 2);
    }
};

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TableReadTest)
#include "table_read_test.moc"
