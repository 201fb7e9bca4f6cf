// Table objects that read only what is needed: a refresh read at next use, a detail that reads
// its master's rows as the master moves, and a detail read that fails on a lost connection; and
// names that are one once trimmed, found on their index.
#include "platform/db/data_source.h"
#include "platform/db/saved_views.h"
#include "platform/db/trimmed_match.h"
#include "tests/db/db_fixture.h"
#include "tests/support/read_step.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vem::db;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {

const QString settlementsTable = QStringLiteral(
    "CREATE TABLE Telep (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, AKTK FLOAT NULL, INDEX IRSZ (IRSZ),"
    " INDEX TELEP (TELEP)) ENGINE = InnoDB");

const QString productsAndMoves[] = {
    QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, AKTK FLOAT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
    QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30) NULL, TTSZ FLOAT NULL, BEVET FLOAT NULL, INDEX MEGN (MEGN),"
                   " INDEX MEGNTET (MEGN, TTSZ)) ENGINE = InnoDB"),
    QStringLiteral("INSERT INTO Termek VALUES ('anya',1),('csavar',3),('tipli',0),('Őrlő',2)"),
    // 'Csavar' and 'csavar ' must not pass for 'csavar'; the accented name must find its rows.
    QStringLiteral("INSERT INTO Mozg VALUES ('csavar',2,1),('anya',1,1),('csavar',1,2),('Csavar',1,9),"
                   "('Őrlő',1,4),('Őrlő',2,5),('Orlo',1,6)"),
};

QStringList column(Table& t, QStringView field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.asString(field);
    return out;
}

// The errors the detail hands to the application's routing while following its master.
struct RoutedErrors {
    static inline QList<DbError> seen;
    static inline QList<QObject*> senders;
    static void route(QObject* sender, std::exception_ptr error) noexcept
    {
        senders << sender;
        try {
            std::rethrow_exception(error);
        } catch (const DbError& e) {
            seen << e;
        } catch (...) {
            seen << DbError(0, QStringLiteral("not a database error"), {}, {});
        }
    }
};

qlonglong connectionIdOf(Connection& c)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT CONNECTION_ID()"));
    return q.next() ? q.value(0).toLongLong() : -1;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TableServerReadsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refreshReadsAtNextUse_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("standsOn");
        QTest::addColumn<int>("recNo");
        // The current row is 'D' (post code 2), the second of three.
        QTest::newRow("row untouched") << QString() << "D" << 4;
        QTest::newRow("row changed, its key found it")
            << QStringLiteral("UPDATE Telep SET TELEP = 'G', AKTK = 5 WHERE IRSZ = '2'") << "G" << 5;
        QTest::newRow("row gone, the same place")
            << QStringLiteral("DELETE FROM Telep WHERE IRSZ = '2'") << "B" << 2;
    }
    void refreshReadsAtNextUse()
    {
        QFETCH(QString, change);
        QFETCH(QString, standsOn);
        QFETCH(int, recNo);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','B',1),('2','D',2),('3','F',3)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        auto unread = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QVERIFY(t->locate(u"TELEP", QStringLiteral("D")));
        QSignalSpy refreshed(t.get(), &Table::afterRefresh);
        QSignalSpy viewChanged(t.get(), &Table::viewChanged);

        t->refresh();
        unread->refresh();
        // Marked stale, nothing read: a table nobody uses costs nothing to refresh.
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(viewChanged.count(), 1);
        QVERIFY(!t->rowsRead());
        QVERIFY(!unread->rowsRead());

        // Another workstation changes the rows after the refresh: the next use sees its rows.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('4','A',0),('5','C',0)"));
        if (!change.isEmpty())
            VEM_EXEC(db, change);
        QCOMPARE(t->asString(u"TELEP"), standsOn);
        QCOMPARE(t->recNo(), recNo);
        QVERIFY(t->rowsRead());
        QCOMPARE(unread->recordCount(), change.startsWith(QStringLiteral("DELETE")) ? 4 : 5);
        QCOMPARE(unread->asString(u"TELEP"), QStringLiteral("A"));
    }

    void aCountReadsNoRows()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','B',1),('2','D',2),('3','F',3)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        // The server counts; the rows stay where they are.
        QCOMPARE(t->recordCount(), 3);
        QVERIFY(!t->isEmpty());
        QVERIFY(!t->rowsRead());
        t->setFilter(QStringLiteral("AKTK > 1"));
        t->setFiltered(true);
        QCOMPARE(t->recordCount(), 2);
        QVERIFY(!t->rowsRead());
        // The count stands for the rows as they would have been read: a refresh asks again.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('4','A',9)"));
        QCOMPARE(t->recordCount(), 2);
        t->refresh();
        QCOMPARE(t->recordCount(), 3);
        // Rows read agree with the count, and a post into unread rows counts again.
        t->readRows();
        QVERIFY(t->rowsRead());
        QCOMPARE(t->recordCount(), 3);
        t->refresh();
        t->insert();
        t->setValue(u"IRSZ", QStringLiteral("5"));
        t->setValue(u"AKTK", 5);
        t->post();
        QVERIFY(!t->rowsRead());
        QCOMPARE(t->recordCount(), 4);
        QVERIFY(!t->rowsRead());
        // Once counted, a row this object inserts adds one without asking again: another
        // workstation's row counts from the next refresh on, as in rows read. Through a filter
        // the server is asked again (the row may not pass it).
        t->setFiltered(false);
        QCOMPARE(t->recordCount(), 5);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('6','C',6)"));
        t->insert();
        t->setValue(u"IRSZ", QStringLiteral("7"));
        t->post();
        QCOMPARE(t->recordCount(), 6);
        t->refresh();
        QCOMPARE(t->recordCount(), 7);
        t->setFiltered(true);
        QCOMPARE(t->recordCount(), 5);
        t->insert();
        t->setValue(u"IRSZ", QStringLiteral("8"));
        t->setValue(u"AKTK", 0);
        t->post();
        QCOMPARE(t->recordCount(), 5);
        QVERIFY(!t->rowsRead());
    }

    // Whether a view is empty is asked of one row, never of a count over every row; an empty
    // answer stands for the count until the next refresh.
    void emptinessReadsOneRow_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("master"); // the linked master's product; empty: no link
        QTest::addColumn<bool>("empty");
        QTest::newRow("every row") << QString() << QString() << false;
        QTest::newRow("filter lets some through") << QStringLiteral("BEVET < 150") << QString() << false;
        QTest::newRow("filter lets none through") << QStringLiteral("BEVET > 500") << QString() << true;
        QTest::newRow("master with rows") << QString() << QStringLiteral("csavar") << false;
        QTest::newRow("master without rows") << QString() << QStringLiteral("tipli") << true;
        QTest::newRow("link and filter") << QStringLiteral("BEVET < 2") << QStringLiteral("csavar") << false;
    }

    void emptinessReadsOneRow()
    {
        QFETCH(QString, filter);
        QFETCH(QString, master);
        QFETCH(bool, empty);
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        // Enough rows that a count would show in the server's handler reads (a view with a row
        // stops at the first).
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg SELECT 'csavar', seq, seq FROM seq_3_to_300"));
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        TableView view = moves->view();
        if (!master.isEmpty()) {
            QVERIFY(products->locate(u"MEGN", master));
            view.masterSource = &source;
            view.masterFields = QStringLiteral("MEGN");
            view.detailFields = QStringLiteral("MEGN");
        }
        view.filter = filter;
        view.filtered = !filter.isEmpty();
        moves->setView(view);
        moves->refresh();
        auto handlerReads = [&ws] {
            qlonglong n = 0;
            QSqlQuery q = ws.connection.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_read%'"));
            while (q.next())
                n += q.value(1).toLongLong();
            return n;
        };
        const qlonglong before = handlerReads();
        QCOMPARE(moves->isEmpty(), empty);
        if (!empty)
            QVERIFY2(handlerReads() - before < 20, qPrintable(QString::number(handlerReads() - before)));
        if (master.isEmpty()) // a linked detail reads its master's rows as the master moves
            QVERIFY(!moves->rowsRead());

        // Either answer stands, as a count does, until the next refresh asks again.
        if (empty) {
            VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('tipli', 1, 1000)"));
            QVERIFY(moves->isEmpty());
            QCOMPARE(moves->recordCount(), 0);
            moves->refresh();
            QVERIFY(!moves->isEmpty());
        } else {
            VEM_EXEC(db, QStringLiteral("DELETE FROM Mozg"));
            QVERIFY(!moves->isEmpty());
            moves->refresh();
            QVERIFY(moves->isEmpty());
            QCOMPARE(moves->recordCount(), 0);
        }
    }

    void staleTwiceKeepsTheWeakerCursor()
    {
        // A refresh then a new filter before anything was read: the cursor follows the filter's
        // rule (the same row if it passes, else the first), not the refresh's fallback.
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','B',1),('2','D',2),('3','F',3)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        t->last();
        t->refresh();
        t->setFilter(QStringLiteral("AKTK < 3"));
        t->setFiltered(true);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("B"));
        QCOMPARE(t->rowsHeld(), 2); // read through the filter
        QVERIFY(t->locate(u"TELEP", QStringLiteral("D")));
        t->refresh();
        t->setFiltered(false);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("D"));
        QCOMPARE(t->recordCount(), 3);
    }

    void linkedDetailReadsOnlyTheMastersRows()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        products->first(); // anya
        // One step for the whole link; the detail had read nothing, so it reads per master.
        TableView linked = moves->view();
        linked.masterSource = &source;
        linked.masterFields = QStringLiteral("MEGN");
        linked.detailFields = QStringLiteral("MEGN");
        moves->setView(linked);
        QCOMPARE(moves->rowsHeld(), 1);
        QCOMPARE(column(*moves, u"TTSZ"), QStringList{QStringLiteral("1")});

        struct Move {
            QString product;
            QStringList items;
            QStringList stock;
        };
        // In the Hungarian order Ő comes before t.
        const QList<Move> moveList = {
            {QStringLiteral("csavar"), {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("2"), QStringLiteral("1")}},
            {QStringLiteral("Őrlő"), {QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("4"), QStringLiteral("5")}},
            {QStringLiteral("tipli"), {}, {}},
        };
        for (const Move& m : moveList) {
            products->next();
            QCOMPARE(products->asString(u"MEGN"), m.product);
            // Only the master's rows are held, read as it moved, in the detail's order.
            QCOMPARE(moves->rowsHeld(), int(m.items.size()));
            QCOMPARE(column(*moves, u"TTSZ"), m.items);
            QCOMPARE(column(*moves, u"BEVET"), m.stock);
        }

        // Read again at each move: another workstation's new row shows when the master comes back.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('Őrlő',3,7)"));
        products->prior();
        QCOMPARE(column(*moves, u"TTSZ"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

        // A new filter on a detail reads the master's rows through it.
        moves->setFilter(QStringLiteral("BEVET > 4"));
        moves->setFiltered(true);
        QCOMPARE(column(*moves, u"TTSZ"), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        moves->setFiltered(false);

        // The link ended: every row at next use.
        moves->setMasterSource(nullptr);
        QVERIFY(!moves->rowsRead());
        QCOMPARE(moves->recordCount(), 8);

        // Linked in one step, a detail that held every row reads only the master's rows.
        moves->readRows();
        QCOMPARE(moves->rowsHeld(), 8);
        products->first(); // anya
        moves->setView(linked);
        QCOMPARE(moves->rowsHeld(), 1);
        QCOMPARE(column(*moves, u"MEGN"), QStringList{QStringLiteral("anya")});

        // Linked step by step, a detail that held every row reads the master's rows from the
        // server all the same: what another workstation changed since shows at once.
        moves->setMasterSource(nullptr);
        moves->readRows();
        QCOMPARE(moves->rowsHeld(), 8);
        VEM_EXEC(db, QStringLiteral("UPDATE Mozg SET BEVET = 7 WHERE MEGN = 'csavar' AND TTSZ = 2"));
        moves->setMasterSource(&source);
        QCOMPARE(moves->rowsHeld(), 1);
        products->next();
        QCOMPARE(column(*moves, u"BEVET"), (QStringList{QStringLiteral("2"), QStringLiteral("7")}));
        QCOMPARE(moves->rowsHeld(), 2);
    }

    // A master that edits its link column or inserts, then cancels or posts, while its detail's
    // rows come in several steps: the rows that arrive meanwhile belong to the master's row as
    // stored, and afterwards the detail holds every row of the master's row as stored.
    void detailOfAnEditingMasterHoldsEveryRow_data()
    {
        QTest::addColumn<bool>("inserts");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("posts");
        QTest::addColumn<QString>("shows"); // the master's name afterwards
        QTest::newRow("link column, cancel") << false << "MEGN" << "Orlo" << false << "csavar";
        QTest::newRow("other column, cancel") << false << "AKTK" << "5" << false << "csavar";
        QTest::newRow("insert, cancel") << true << "MEGN" << "Csavar" << false << "csavar";
        QTest::newRow("link column, post") << false << "MEGN" << "Orlo" << true << "Orlo";
        QTest::newRow("other column, post") << false << "AKTK" << "5" << true << "csavar";
        QTest::newRow("insert, post") << true << "MEGN" << "Csavar" << true << "Csavar";
    }

    void detailOfAnEditingMasterHoldsEveryRow()
    {
        QFETCH(bool, inserts);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, posts);
        QFETCH(QString, shows);
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg SELECT 'csavar', seq, seq FROM seq_3_to_300"));
        const vem::test::ReadStep step(20);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        TableView linked = moves->view();
        linked.masterSource = &source;
        linked.masterFields = QStringLiteral("MEGN");
        linked.detailFields = QStringLiteral("MEGN");
        moves->setView(linked);
        QVERIFY(products->locate(u"MEGN", QStringLiteral("csavar")));
        QVERIFY(!moves->allRowsRead()); // the first step of its 300 rows

        if (inserts)
            products->insert();
        else
            products->edit();
        products->setValue(field, value);
        moves->readAllRows(); // the rest arrives while the master edits
        if (posts)
            products->post();
        else
            products->cancel();

        QCOMPARE(products->asString(u"MEGN"), shows);
        const QStringList stored = serverColumn(
            *db, QStringLiteral("SELECT TTSZ FROM Mozg WHERE MEGN = BINARY '%1' ORDER BY TTSZ").arg(shows));
        QCOMPARE(moves->recordCount(), int(stored.size()));
        QCOMPARE(column(*moves, u"TTSZ"), stored);
        QCOMPARE(moves->rowsHeld(), int(stored.size()));
    }

    void lostConnectionDuringADetailRead()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        products->first();
        moves->setMasterSource(&source);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        QCOMPARE(moves->recordCount(), 1);

        RoutedErrors::seen.clear();
        RoutedErrors::senders.clear();
        setErrorRoute(&RoutedErrors::route);
        QVERIFY(vem::test::killConnectionsTo(*db));
        // The master's move returns normally; the failed read went to the routing.
        QSignalSpy scrolled(moves.get(), &Table::afterScroll);
        products->next(); // csavar: its rows cannot be read
        setErrorRoute(nullptr);
        QCOMPARE(RoutedErrors::seen.size(), 1);
        QVERIFY2(RoutedErrors::seen.first().isConnectionLost(), RoutedErrors::seen.first().what());
        QCOMPARE(RoutedErrors::senders.first(), moves.get());
        QCOMPARE(scrolled.count(), 1);
        // Empty, never the previous master's rows.
        QVERIFY(moves->isEmpty());
        QCOMPARE(moves->rowsHeld(), 0);

        // The next move reconnects and reads.
        products->next();
        QCOMPARE(products->asString(u"MEGN"), QStringLiteral("Őrlő"));
        QCOMPARE(column(*moves, u"BEVET"), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
        products->prior();
        QCOMPARE(column(*moves, u"BEVET"), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    }

    void setViewChangingLinkAndFilter_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("masterFields");
        QTest::addColumn<QString>("detailFields");
        QTest::addColumn<QStringList>("stock");
        // The detail holds anya's row only, read through the link; the view put back changes
        // both the link and the filter "BEVET > 4".
        QTest::newRow("link ended") << false << QString() << QString()
                                    << QStringList{QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("9")};
        QTest::newRow("linked by other columns") << true << QStringLiteral("AKTK") << QStringLiteral("TTSZ")
                                                 << QStringList{QStringLiteral("6"), QStringLiteral("9")};
    }
    void setViewChangingLinkAndFilter()
    {
        QFETCH(bool, linked);
        QFETCH(QString, masterFields);
        QFETCH(QString, detailFields);
        QFETCH(QStringList, stock);
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        products->first(); // anya, AKTK 1
        const TableView unlinked = moves->view();
        TableView view = unlinked;
        view.masterSource = &source;
        view.masterFields = QStringLiteral("MEGN");
        view.detailFields = QStringLiteral("MEGN");
        moves->setView(view);
        QCOMPARE(moves->rowsHeld(), 1);

        view = unlinked;
        view.filter = QStringLiteral("BEVET > 4");
        view.filtered = true;
        if (linked) {
            view.masterSource = &source;
            view.masterFields = masterFields;
            view.detailFields = detailFields;
        }
        moves->setView(view);
        QCOMPARE(sorted(column(*moves, u"BEVET")), stock);
    }

    void savedViewsGoBackWhole()
    {
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        VEM_EXEC(db, settlementsTable);
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        auto settlements = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        DataSource moveSource(moves.get());
        // The products follow the movements, filtered; the movements stand alone.
        TableView productView = products->view();
        productView.filter = QStringLiteral("AKTK > 0");
        productView.filtered = true;
        productView.masterSource = &moveSource;
        productView.masterFields = QStringLiteral("MEGN");
        productView.detailFields = QStringLiteral("MEGN");
        products->setView(productView);
        const TableView movesBefore = moves->view();
        auto same = [](const TableView& a, const TableView& b) {
            return a.indexFieldNames == b.indexFieldNames && a.filter == b.filter && a.filtered == b.filtered
                   && a.masterSource == b.masterSource && a.masterFields == b.masterFields
                   && a.detailFields == b.detailFields;
        };

        for (const bool failing : {false, true}) {
            SavedTableViews saved({products.get(), nullptr, settlements.get(), moves.get()});
            QVERIFY(saved.armed());
            products->setView(TableView{QStringLiteral("AKTK"), QString(), false, nullptr, {}, {}});
            moves->setView(TableView{QStringLiteral("TTSZ"), QStringLiteral("BEVET > 4"), true, nullptr, {}, {}});
            if (!failing) {
                saved.restore();
            } else {
                // A table that cannot take its view back (its typed row cannot be posted) does
                // not keep the tables after it from theirs, and its error is the one told.
                settlements->insert();
                settlements->setValue(u"IRSZ", QStringLiteral("1234"));
                VEM_EXEC(db, QStringLiteral("DROP TABLE Telep"));
                QVERIFY_THROWS_EXCEPTION(DbError, saved.restore());
                settlements->cancel();
            }
            QVERIFY(!saved.armed());
            QVERIFY(same(moves->view(), movesBefore));
            QVERIFY(same(products->view(), productView));
            // Following the movements again, through the filter.
            QVERIFY(moves->locate(u"MEGN", QStringLiteral("Őrlő")));
            QCOMPARE(column(*products, u"MEGN"), QStringList{QStringLiteral("Őrlő")});
        }

        // Left armed, the guard puts the views back as it goes.
        {
            SavedTableViews saved({moves.get()});
            moves->setIndexFieldNames(QStringLiteral("BEVET"));
        }
        QCOMPARE(moves->indexFieldNames(), movesBefore.indexFieldNames);
    }

    void lossIsToldAfterTheReadThatMetIt()
    {
        // The lost-connection warning comes from the event loop once the read that met the loss
        // has given up, never inside it (where a box would let the grid read the same table
        // again while its read is on the stack); under the warning the table reads its rows anew
        // (the next statement reconnects).
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, settlementsTable, QStringLiteral("INSERT INTO Telep (IRSZ, TELEP, AKTK) VALUES ('1','B',1),('2','D',2),('3','F',3)"));
        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Telep"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QCOMPARE(t->recordCount(), 3);
        t->refresh();
        int readUnderTheWarning = -1;
        connect(&ws.connection, &Connection::connectionLost, this, [&] { readUnderTheWarning = t->recordCount(); });
        VEM_EXEC(db, QStringLiteral("KILL CONNECTION %1").arg(connectionIdOf(ws.connection)));
        QVERIFY_THROWS_EXCEPTION(DbError, t->recordCount());
        QCOMPARE(readUnderTheWarning, -1);
        QTRY_COMPARE(readUnderTheWarning, 3);
        QCOMPARE(t->recordCount(), 3);
        QCOMPARE(t->asString(u"TELEP"), QStringLiteral("B"));
    }

    void detailWhoseEditIsGivenUpFollowsTheMaster()
    {
        // The detail's changed row cannot be written (the server refuses) as the master moves,
        // and the user gives the post up: the detail never shows the previous master's rows.
        VEM_TEST_DATABASE(db);
        for (const QString& sql : productsAndMoves)
            VEM_EXEC(db, sql);
        VEM_EXEC(db, QStringLiteral("CREATE TRIGGER noupd BEFORE UPDATE ON Mozg FOR EACH ROW SIGNAL SQLSTATE '45000'"
                                    " SET MESSAGE_TEXT = 'refused'"));
        Workstation ws(*db);
        auto products = ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        auto moves = ws.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        DataSource source(products.get());
        products->first(); // anya
        moves->setMasterSource(&source);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        QList<int> refused;
        moves->onPostError = [&](Table&, const DbError& e) {
            refused << e.number();
            return ErrorAction::Abandon;
        };
        moves->edit();
        moves->setValue(u"BEVET", 3);
        products->next(); // csavar: the post is refused and given up
        QCOMPARE(refused.size(), 1);
        QCOMPARE(moves->state(), TableState::Browse);
        const QStringList shown = column(*moves, u"MEGN");
        QVERIFY2(!shown.contains(QStringLiteral("anya")), qPrintable(shown.join(u',')));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT BEVET FROM Mozg WHERE MEGN = 'anya'")), QStringList{QStringLiteral("1")});
    }

    // The names that are one name once trimmed, blanks, control characters or a no-break space
    // before them, found on the name's index: letter case counts, a longer name is another.
    void trimmedMatchOnTheIndex()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
                 QStringLiteral("INSERT INTO Termek SELECT CONCAT('Termék ', seq) FROM seq_1_to_2000"),
                 QStringLiteral("INSERT INTO Termek VALUES ('Csavar'), ('  Csavar'), (CONCAT(CHAR(9), 'Csavar ')), "
                                "(CONCAT(CHAR(133), 'Csavar')), (CONCAT(CHAR(160), 'Csavar')), ('csavar'), ('Csavar M6'), "
                                "('!Csavar'), (' '), (NULL)"),
                 QStringLiteral("ANALYZE TABLE Termek"));
        Workstation ws(*db);
        const QString sql = QStringLiteral("SELECT MEGN FROM Termek WHERE ") + trimmedMatchCondition(QStringLiteral("MEGN"));
        const QStringList expected{QStringLiteral("\tCsavar"), QStringLiteral("  Csavar"), QStringLiteral("Csavar"),
                                   QStringLiteral("\u0085Csavar"), QStringLiteral("\u00a0Csavar")};
        for (const QString& typed : {QStringLiteral("Csavar"), QStringLiteral(" Csavar  ")}) {
            QStringList found;
            QSqlQuery q = ws.connection.exec(sql, {typed.trimmed()});
            while (q.next())
                if (sameTrimmed(q.value(0).toString(), typed))
                    found << q.value(0).toString();
            found.sort();
            QCOMPARE(found, expected);
        }
        QSqlQuery plan = ws.connection.exec(QStringLiteral("EXPLAIN ") + sql, {QStringLiteral("Csavar")});
        QVERIFY(plan.next());
        QCOMPARE(plan.value(QStringLiteral("key")).toString(), QStringLiteral("MEGN"));
        QCOMPARE(plan.value(QStringLiteral("type")).toString(), QStringLiteral("range"));
    }
};

QTEST_GUILESS_MAIN(TableServerReadsTest)
#include "table_server_reads_test.moc"
