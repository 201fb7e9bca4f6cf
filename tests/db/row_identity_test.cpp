// A row's identity on the server, without a table object: the row a step chose (as it was read,
// and whether its key named it alone among the rows held), what another workstation made of the
// table since, and the row the lock then takes and the write changes, or "gone" (nothing
// written), or "held" (a lock wait refused). Rows are written "IRSZ|NEV", "-" for NULL, with
// "|picture" where the row holds one (its bytes; "-" a picture known to be NULL); after the
// write the table reads "IRSZ|NEV|MEGJ" and "|picture" where there is one, the row written
// holding MEGJ 'W' (or deleted). Also: a lock takes the one row and leaves its key's other rows
// to another workstation.
#include "platform/db/row_identity.h"
#include "tests/db/db_fixture.h"

#include <QtTest>
#include <algorithm>

using namespace vem::db;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {

QString sqlText(const QString& v)
{
    return v == u"-" ? QStringLiteral("NULL") : u'\'' + v + u'\'';
}

// "IRSZ|NEV" as the values a read gives: a text, or invalid for NULL; MEGJ NULL; the picture's
// identity where "|picture" gives one (as the server computes it), else not known.
QVector<QVariant> valuesOf(const QString& row)
{
    QVector<QVariant> values(4);
    const QStringList parts = row.split(u'|');
    for (int c = 0; c < 2; ++c)
        if (parts[c] != u"-")
            values[c] = parts[c];
    if (parts.size() > 2)
        values[3] = pictureIdentity(parts[2] == u"-" ? QByteArray() : parts[2].toUtf8());
    return values;
}

QString rowText(const QVector<QVariant>& values, int columns)
{
    QStringList parts;
    for (int c = 0; c < columns; ++c)
        parts << (values[c].isValid() && !values[c].isNull() ? values[c].toString() : QStringLiteral("-"));
    return parts.join(u'|');
}

QStringList tableNow(vem::test::TestDatabase& db)
{
    QStringList rows = serverColumn(db, QStringLiteral("SELECT CONCAT(IFNULL(IRSZ, '-'), '|', IFNULL(NEV, '-'), '|', IFNULL(MEGJ, '-'),"
                                                      " IFNULL(CONCAT('|', CONVERT(KEP USING ascii)), '')) FROM Hely"));
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(vem::db::KeyKind)

class RowIdentityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theRowChosenOrGone_data()
    {
        QTest::addColumn<KeyKind>("kind");
        QTest::addColumn<QString>("key");          // the key column
        QTest::addColumn<QStringList>("held");     // the rows when the step read them
        QTest::addColumn<QString>("chosen");       // the row chosen, as read
        QTest::addColumn<bool>("byKeyAlone");      // its key named it alone among the rows held
        QTest::addColumn<QStringList>("now");      // what another workstation did since
        QTest::addColumn<QStringList>("meanwhile"); // ... between the lock and the write
        QTest::addColumn<bool>("remove");          // the write deletes the row
        QTest::addColumn<QString>("target");       // the row locked as stored now, "gone" or "held"
        QTest::addColumn<QStringList>("after");    // the table after the write (committed)

        const KeyKind one = KeyKind::NamesOneThing, repeating = KeyKind::Repeating;
        const QStringList two{QStringLiteral("1111|Alfa"), QStringLiteral("2222|Beta")};
        const QStringList shared{QStringLiteral("1111|Alfa"), QStringLiteral("1111|Beta")};
        const QString alfa = QStringLiteral("1111|Alfa");
        const QString stranger = QStringLiteral("INSERT INTO Hely (IRSZ, NEV) VALUES ('1111', 'Gamma')");
        const QString alfaChanged = QStringLiteral("UPDATE Hely SET NEV = 'Alfa2' WHERE NEV = 'Alfa'");
        const QString holdAlfa = QStringLiteral("SELECT * FROM Hely WHERE NEV = 'Alfa' FOR UPDATE");

        // A key that names one thing, of its own when read.
        QTest::newRow("own key, unchanged") << one << "IRSZ" << two << alfa << true << QStringList{} << QStringList{}
                                            << false << alfa << QStringList{"1111|Alfa|W", "2222|Beta|-"};
        QTest::newRow("own key, changed since: by its key")
            << one << "IRSZ" << two << alfa << true << QStringList{alfaChanged} << QStringList{} << false
            << "1111|Alfa2" << QStringList{"1111|Alfa2|W", "2222|Beta|-"};
        QTest::newRow("own key, unchanged, key shared since: by its values")
            << one << "IRSZ" << two << alfa << true << QStringList{stranger} << QStringList{} << false << alfa
            << QStringList{"1111|Alfa|W", "1111|Gamma|-", "2222|Beta|-"};
        QTest::newRow("own key, changed and key shared since: gone")
            << one << "IRSZ" << two << alfa << true << QStringList{alfaChanged, stranger} << QStringList{} << false
            << "gone" << QStringList{"1111|Alfa2|-", "1111|Gamma|-", "2222|Beta|-"};
        QTest::newRow("own key, deleted: gone")
            << one << "IRSZ" << two << alfa << true << QStringList{"DELETE FROM Hely WHERE NEV = 'Alfa'"}
            << QStringList{} << false << "gone" << QStringList{"2222|Beta|-"};
        QTest::newRow("own key, key changed: gone")
            << one << "IRSZ" << two << alfa << true << QStringList{"UPDATE Hely SET IRSZ = '9999' WHERE NEV = 'Alfa'"}
            << QStringList{} << false << "gone" << QStringList{"2222|Beta|-", "9999|Alfa|-"};
        // The one thing its key names, stored again: that thing.
        QTest::newRow("own key, stored again under it")
            << one << "IRSZ" << two << alfa << true
            << QStringList{"DELETE FROM Hely WHERE NEV = 'Alfa'", "INSERT INTO Hely (IRSZ, NEV) VALUES ('1111', 'Alfa3')"}
            << QStringList{} << false << "1111|Alfa3" << QStringList{"1111|Alfa3|W", "2222|Beta|-"};
        QTest::newRow("own key, held elsewhere")
            << one << "IRSZ" << two << alfa << true << QStringList{"BEGIN", holdAlfa} << QStringList{} << false
            << "held" << QStringList{"1111|Alfa|-", "2222|Beta|-"};
        // Locked by its key alone, and an older row (first in the key's index) given that key
        // before the write: the write names it by every value, touching that other row neither
        // when changing nor deleting.
        const QStringList betaFirst{QStringLiteral("2222|Beta"), alfa};
        const QString betaTakesKey = QStringLiteral("UPDATE Hely SET IRSZ = '1111' WHERE NEV = 'Beta'");
        QTest::newRow("own key, key shared after the lock: update")
            << one << "IRSZ" << betaFirst << alfa << true << QStringList{} << QStringList{betaTakesKey} << false << alfa
            << QStringList{"1111|Alfa|W", "1111|Beta|-"};
        QTest::newRow("own key, key shared after the lock: delete")
            << one << "IRSZ" << betaFirst << alfa << true << QStringList{} << QStringList{betaTakesKey} << true << alfa
            << QStringList{"1111|Beta|-"};
        // Text keys compare in binary: an accented name is not its plain twin.
        QTest::newRow("own text key, accented, changed since")
            << one << "NEV" << QStringList{"1111|Árpád", "2222|arpad", "3333|ARPAD"} << "1111|Árpád" << true
            << QStringList{"UPDATE Hely SET IRSZ = '4444' WHERE IRSZ = '1111'"} << QStringList{} << false
            << "4444|Árpád" << QStringList{"2222|arpad|-", "3333|ARPAD|-", "4444|Árpád|W"};

        // A key shared when read stays shared for that row, also once the other row is gone.
        QTest::newRow("shared key, unchanged")
            << one << "IRSZ" << shared << "1111|Beta" << false << QStringList{} << QStringList{} << false << "1111|Beta"
            << QStringList{"1111|Alfa|-", "1111|Beta|W"};
        QTest::newRow("shared key, other row gone, changed: gone")
            << one << "IRSZ" << shared << "1111|Beta" << false
            << QStringList{"DELETE FROM Hely WHERE NEV = 'Alfa'", "UPDATE Hely SET MEGJ = 'x' WHERE NEV = 'Beta'"}
            << QStringList{} << false << "gone" << QStringList{"1111|Beta|x"};
        QTest::newRow("shared key, the other row held elsewhere")
            << one << "IRSZ" << shared << "1111|Beta" << false << QStringList{"BEGIN", holdAlfa} << QStringList{} << false
            << "1111|Beta" << QStringList{"1111|Alfa|-", "1111|Beta|W"};
        // A NULL key names nothing.
        QTest::newRow("NULL key, unchanged")
            << one << "IRSZ" << QStringList{"-|Alfa", "-|Beta"} << "-|Beta" << false << QStringList{} << QStringList{}
            << false << "-|Beta" << QStringList{"-|Alfa|-", "-|Beta|W"};
        QTest::newRow("NULL key, changed: gone")
            << one << "IRSZ" << QStringList{"-|Alfa", "-|Beta"} << "-|Beta" << false
            << QStringList{"UPDATE Hely SET NEV = 'Beta2' WHERE NEV = 'Beta'"} << QStringList{} << false << "gone"
            << QStringList{"-|Alfa|-", "-|Beta2|-"};

        // A key that repeats never names a row alone.
        QTest::newRow("repeating key of its own, changed: gone")
            << repeating << "IRSZ" << two << alfa << false << QStringList{alfaChanged} << QStringList{} << false << "gone"
            << QStringList{"1111|Alfa2|-", "2222|Beta|-"};
        QTest::newRow("repeating key, shared, unchanged")
            << repeating << "IRSZ" << shared << "1111|Beta" << false << QStringList{} << QStringList{} << false
            << "1111|Beta" << QStringList{"1111|Alfa|-", "1111|Beta|W"};
        QTest::newRow("repeating key, held elsewhere")
            << repeating << "IRSZ" << shared << alfa << false << QStringList{"BEGIN", holdAlfa} << QStringList{} << false
            << "held" << QStringList{"1111|Alfa|-", "1111|Beta|-"};
        // Rows alike in every value: one of them, exactly one.
        QTest::newRow("rows alike, update one")
            << repeating << "IRSZ" << QStringList{alfa, alfa} << alfa << false << QStringList{} << QStringList{} << false
            << alfa << QStringList{"1111|Alfa|-", "1111|Alfa|W"};
        QTest::newRow("rows alike, delete one")
            << repeating << "IRSZ" << QStringList{alfa, alfa} << alfa << false << QStringList{} << QStringList{} << true
            << alfa << QStringList{"1111|Alfa|-"};

        // A text's trailing blanks are part of it (NEV keeps them; the server's padding
        // collations would not tell the two rows apart).
        const QStringList blanks{alfa, QStringLiteral("1111|Alfa ")};
        QTest::newRow("trailing blank, repeating key: update")
            << repeating << "IRSZ" << blanks << "1111|Alfa " << false << QStringList{} << QStringList{} << false
            << "1111|Alfa " << QStringList{"1111|Alfa |W", "1111|Alfa|-"};
        QTest::newRow("trailing blank, repeating key: delete")
            << repeating << "IRSZ" << blanks << "1111|Alfa " << false << QStringList{} << QStringList{} << true
            << "1111|Alfa " << QStringList{"1111|Alfa|-"};
        QTest::newRow("trailing blank, gone: not its twin")
            << repeating << "IRSZ" << blanks << "1111|Alfa " << false
            << QStringList{"DELETE FROM Hely WHERE NEV COLLATE latin2_nopad_bin = 'Alfa '"} << QStringList{} << false
            << "gone" << QStringList{"1111|Alfa|-"};
        QTest::newRow("own text key with a trailing blank")
            << one << "NEV" << blanks << "1111|Alfa " << true << QStringList{} << QStringList{} << false << "1111|Alfa "
            << QStringList{"1111|Alfa |W", "1111|Alfa|-"};

        // A picture is part of the row: by its length and the server's digest of it.
        const QStringList pictures{QStringLiteral("1111|Alfa|A"), QStringLiteral("1111|Alfa|B")};
        QTest::newRow("rows alike but their pictures: update")
            << repeating << "IRSZ" << pictures << "1111|Alfa|B" << false << QStringList{} << QStringList{} << false << alfa
            << QStringList{"1111|Alfa|-|A", "1111|Alfa|W|B"};
        QTest::newRow("rows alike but their pictures: delete")
            << repeating << "IRSZ" << pictures << "1111|Alfa|B" << false << QStringList{} << QStringList{} << true << alfa
            << QStringList{"1111|Alfa|-|A"};
        QTest::newRow("picture changed since: gone")
            << repeating << "IRSZ" << pictures << "1111|Alfa|B" << false
            << QStringList{"UPDATE Hely SET KEP = 'C' WHERE KEP = 'B'"} << QStringList{} << false << "gone"
            << QStringList{"1111|Alfa|-|A", "1111|Alfa|-|C"};
        QTest::newRow("no picture beside a picture")
            << repeating << "IRSZ" << QStringList{"1111|Alfa|-", "1111|Alfa|A"} << "1111|Alfa|-" << false << QStringList{}
            << QStringList{} << false << alfa << QStringList{"1111|Alfa|-|A", "1111|Alfa|W"};
        QTest::newRow("own key, picture changed since: by its key")
            << one << "IRSZ" << QStringList{"1111|Alfa|A", "2222|Beta"} << alfa << true
            << QStringList{"UPDATE Hely SET KEP = 'C' WHERE NEV = 'Alfa'"} << QStringList{} << false << alfa
            << QStringList{"1111|Alfa|W|C", "2222|Beta|-"};
    }

    void theRowChosenOrGone()
    {
        QFETCH(KeyKind, kind);
        QFETCH(QString, key);
        QFETCH(QStringList, held);
        QFETCH(QString, chosen);
        QFETCH(bool, byKeyAlone);
        QFETCH(QStringList, now);
        QFETCH(QStringList, meanwhile);
        QFETCH(bool, remove);
        QFETCH(QString, target);
        QFETCH(QStringList, after);

        VEM_TEST_DATABASE(db);
        QStringList rows;
        for (const QString& r : held) {
            const QStringList parts = r.split(u'|');
            rows << u'(' + sqlText(parts[0]) + u',' + sqlText(parts[1]) + u',' + sqlText(parts.value(2, QStringLiteral("-"))) + u')';
        }
        VEM_EXEC(db,
                 QStringLiteral("CREATE TABLE Hely (IRSZ CHAR(4) NULL, NEV VARCHAR(30) NULL, MEGJ CHAR(1) NULL, KEP LONGBLOB NULL,"
                                " INDEX IRSZ (IRSZ), INDEX NEV (NEV)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"),
                 QStringLiteral("INSERT INTO Hely (IRSZ, NEV, KEP) VALUES ") + rows.join(u','));

        // The other workstation: its statements, a lock it takes held until the case ends.
        QSqlDatabase other = db->openConnection();
        const auto run = [&](const QStringList& statements) {
            for (const QString& sql : statements) {
                QSqlQuery q(other);
                if (!q.exec(sql))
                    return sql + QStringLiteral(": ") + q.lastError().text();
            }
            return QString();
        };
        QString failed = run(now);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        Workstation user(*db);
        RowWriter writer;
        const QList<Column> columns = user.connection.tableColumns(QStringLiteral("Hely"));
        writer.setTable(QStringLiteral("Hely"), columns);
        writer.setKey({key == u"IRSZ" ? 0 : 1}, kind);

        PooledConnection lock = user.connection.acquire();
        lock.begin(QStringLiteral("edit"));
        QString outcome;
        std::vector<int> identityColumns;
        QVector<QVariant> locked;
        try {
            locked = writer.lock(lock, RowIdentity{valuesOf(chosen), byKeyAlone}, identityColumns);
            outcome = rowText(locked, 2);
        } catch (const DbError& e) {
            QVERIFY2(e.isRowGone() || e.isLockConflict(), qPrintable(e.serverText()));
            outcome = e.isRowGone() ? QStringLiteral("gone") : QStringLiteral("held");
        }
        QCOMPARE(outcome, target);
        if (!locked.isEmpty()) {
            failed = run(meanwhile);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            const std::vector<int> sets = remove ? std::vector<int>{} : std::vector<int>{2};
            const QVariantList binds = remove ? QVariantList{} : QVariantList{QStringLiteral("W")};
            QCOMPARE(writer.write(lock, locked, identityColumns, remove, sets, binds), 1);
            lock.commit(QStringLiteral("post"));
        } else {
            lock.rollback();
        }
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        QCOMPARE(tableNow(*db), after);
    }

    // The settlements of one post code, among enough others that the server plans a lock of
    // one by a second index read ahead (a rowid filter, which locks every row of the post code):
    // each workstation locks its own settlement while the other holds another.
    void aLockTakesTheOneRowAndNoSibling()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db,
                 QStringLiteral("CREATE TABLE Irsz (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, TELK CHAR(2) NULL,"
                                " INDEX IRSZ (IRSZ), INDEX TELEP (TELEP)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"),
                 QStringLiteral("INSERT INTO Irsz VALUES ('3881','Abaújszántó','47'),('3882','Abaújalpár','47'),"
                                "('3882','Abaújkér','47'),('3882','Boldogkőújfalu','46'),('3882','Boldogkőváralja','46'),"
                                "('3882','Arka','46'),('3882','Baskó','46'),('3883','Fony','46')"),
                 QStringLiteral("INSERT INTO Irsz SELECT LPAD(seq, 4, '0'), CONCAT('Telep', seq), '11' FROM seq_1000_to_2999"),
                 QStringLiteral("ANALYZE TABLE Irsz"));
        const QStringList settlements{QStringLiteral("Abaújalpár"), QStringLiteral("Abaújkér"), QStringLiteral("Baskó")};
        const auto settlement = [](const QString& name) {
            return RowIdentity{{QStringLiteral("3882"), name, name.startsWith(u"Aba") ? QStringLiteral("47") : QStringLiteral("46")}, false};
        };
        for (const QString& first : settlements) {
            Workstation a(*db), b(*db);
            RowWriter writer;
            writer.setTable(QStringLiteral("Irsz"), a.connection.tableColumns(QStringLiteral("Irsz")));
            writer.setKey({0}, KeyKind::Repeating);
            PooledConnection lockA = a.connection.acquire(), lockB = b.connection.acquire();
            lockA.begin(QStringLiteral("edit"));
            lockB.begin(QStringLiteral("edit"));
            std::vector<int> identityColumns;
            QCOMPARE(writer.lock(lockA, settlement(first), identityColumns)[1].toString(), first);
            for (const QString& sibling : settlements) {
                if (sibling == first)
                    continue;
                try {
                    QCOMPARE(writer.lock(lockB, settlement(sibling), identityColumns)[1].toString(), sibling);
                } catch (const DbError& e) {
                    QFAIL(qPrintable(first + QStringLiteral(" held, ") + sibling + QStringLiteral(": ") + e.serverText()));
                }
            }
            lockA.rollback();
            lockB.rollback();
        }
    }
};

QTEST_GUILESS_MAIN(RowIdentityTest)
#include "row_identity_test.moc"
