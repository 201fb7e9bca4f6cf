// Rows alike in every value but their pictures, whatever the data's shape: none, a key shared by
// ten thousand rows that differ elsewhere, twenty thousand pairs (a list entered twice), groups of
// ten, NULL keys beside empty ones, ten thousand pairs of one name told apart by their last value.
// Read at once and in steps, each twin takes its own picture's identity in the order stored, and
// the server is asked at most once a step for them (a few times for a step of very many groups),
// never once a group, and a key's rows once a read; a twin written in the middle of the read
// leaves the rows read after it their own pictures.
#include "platform/db/row_identity.h"
#include "tests/db/db_fixture.h"
#include "tests/support/read_step.h"

#include <QHash>
#include <QtTest>

using namespace vem::db;
using vem::test::ReadStep;
using vem::test::serverColumn;
using vem::test::Workstation;

namespace {

struct Row {
    QString name; // null: NULL
    QString colour;
    QByteArray picture;
    int db = 1;
};

enum class Shape { NoTwins, KeyRepeated, Pairs, GroupsOfTen, NullKeys, PairsOfOneName };

QByteArray pictureNo(int i)
{
    // Lengths differ too: an identity is its length and digest.
    return QByteArray("kep") + QByteArray::number(i) + QByteArray(i % 7, 'x');
}

// The rows in the order they are stored.
std::vector<Row> rowsOf(Shape shape)
{
    std::vector<Row> rows;
    int picture = 0;
    const auto add = [&](const QString& name, const QString& colour, int db = 1) {
        rows.push_back({name, colour, pictureNo(picture++), db});
    };
    switch (shape) {
    case Shape::NoTwins:
        for (int i = 0; i < 3000; ++i)
            add(QStringLiteral("N%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("zöld"));
        break;
    case Shape::KeyRepeated:
        for (int i = 0; i < 10000; ++i)
            add(QStringLiteral("Ugyanaz"), QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')));
        break;
    case Shape::Pairs:
        for (int twice = 0; twice < 2; ++twice)
            for (int i = 0; i < 20000; ++i)
                add(QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("kék"));
        break;
    case Shape::GroupsOfTen:
        for (int round = 0; round < 10; ++round)
            for (int i = 0; i < 1000; ++i)
                add(QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("piros"));
        break;
    case Shape::NullKeys:
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100; ++i)
                add(QString(), QStringLiteral("a%1").arg(i));
            add(QString(), QString());           // NULL colour
            add(QString(), QStringLiteral("")); // '' is not NULL
            add(QStringLiteral(""), QString());
        }
        break;
    case Shape::PairsOfOneName:
        // Every pair told from the others by its last value alone.
        for (int twice = 0; twice < 2; ++twice)
            for (int i = 0; i < 10000; ++i)
                add(QStringLiteral("Egy"), QStringLiteral("kék"), i);
        break;
    }
    return rows;
}

QString literal(const QString& text)
{
    return text.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(text);
}

void store(vem::test::TestDatabase& db, const QString& table, const std::vector<Row>& rows, bool pictures)
{
    for (size_t from = 0; from < rows.size(); from += 2000) {
        QStringList values;
        for (size_t i = from; i < std::min(rows.size(), from + 2000); ++i) {
            const Row& r = rows[i];
            values << QStringLiteral("(%1, %2, %3%4)")
                          .arg(literal(r.name), literal(r.colour), QString::number(r.db),
                               pictures ? QStringLiteral(", '%1'").arg(QString::fromLatin1(r.picture)) : QString());
        }
        QSqlQuery q(db.connection());
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO %1 VALUES %2").arg(table, values.join(u','))), qPrintable(q.lastError().text()));
    }
}

// A group's name: NULL and '' apart.
QString keyOf(const QString& name, const QString& colour, int db)
{
    const auto text = [](const QString& v) { return v.isNull() ? QStringLiteral("\x01") : v; };
    return text(name) + u'\x1f' + text(colour) + u'\x1f' + QString::number(db);
}

QString textOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const QString text = v.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

QString keyOf(const Table& t)
{
    return keyOf(textOf(t.value(u"MEGN")), textOf(t.value(u"SZIN")), int(t.asInteger(u"DB")));
}

// The SELECTs the server counted on the workstation's connection (a prepared one is counted as
// an execute and as a SELECT: the SELECTs alone).
qlonglong statementsRun(Connection& connection)
{
    QSqlQuery q = connection.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'"), {}, QStringLiteral("test"));
    return q.next() ? q.value(1).toLongLong() : -1;
}

// The rows read one after another as the grid's walk reads them: in steps, or all at once first.
// Returns the statements the server ran for it.
qlonglong readThrough(Connection& connection, Table& t, bool atOnce, const std::function<void()>& onEachRow)
{
    const qlonglong before = statementsRun(connection);
    if (atOnce)
        t.last();
    for (t.first(); !t.eof(); t.next())
        onEachRow();
    return statementsRun(connection) - before;
}

} // namespace

Q_DECLARE_METATYPE(Shape)

class TwinPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachTwinItsOwnPictureAtAStatementAStep_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("step");
        const std::pair<const char*, Shape> shapes[] = {{"no twins", Shape::NoTwins},
                                                        {"a key repeated 10,000 times", Shape::KeyRepeated},
                                                        {"20,000 pairs", Shape::Pairs},
                                                        {"groups of ten", Shape::GroupsOfTen},
                                                        {"NULL keys", Shape::NullKeys}};
        for (const auto& [name, shape] : shapes) {
            QTest::addRow("%s, at once", name) << shape << true << QStringLiteral("MEGN") << 200;
            QTest::addRow("%s, in steps", name) << shape << false << QStringLiteral("MEGN") << 200;
        }
        // A key of two columns: the groups asked by all their values.
        QTest::addRow("groups of ten, key of two columns, at once") << Shape::GroupsOfTen << true << QStringLiteral("MEGN;SZIN") << 200;
        QTest::addRow("NULL keys, key of two columns, in steps") << Shape::NullKeys << false << QStringLiteral("MEGN;SZIN") << 200;
        // One name on 20,000 rows, 10,000 pairs told apart by their last value alone: the name is
        // asked once a read, however many of its pairs each step meets.
        QTest::addRow("10,000 pairs of one name, at once") << Shape::PairsOfOneName << true << QStringLiteral("MEGN") << 64;
        QTest::addRow("10,000 pairs of one name, in steps of 64") << Shape::PairsOfOneName << false << QStringLiteral("MEGN") << 64;
    }
    void eachTwinItsOwnPictureAtAStatementAStep()
    {
        QFETCH(Shape, shape);
        QFETCH(bool, atOnce);
        QFETCH(QString, keys);
        QFETCH(int, step);
        ReadStep steps(step);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db,
                 QStringLiteral("CREATE TABLE Cikk (MEGN CHAR(30) NULL, SZIN CHAR(30) NULL, DB INT NULL, FOTO LONGBLOB NULL,"
                                " INDEX MEGN (MEGN)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"),
                 // The same rows without their pictures: what the read costs where no twins are looked for.
                 QStringLiteral("CREATE TABLE Cikk2 (MEGN CHAR(30) NULL, SZIN CHAR(30) NULL, DB INT NULL,"
                                " INDEX MEGN (MEGN)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"));
        const std::vector<Row> rows = rowsOf(shape);
        store(*db, QStringLiteral("Cikk"), rows, true);
        store(*db, QStringLiteral("Cikk2"), rows, false);

        // Each group of rows alike: its pictures in the order stored.
        QHash<QString, QList<QByteArray>> stored;
        for (const Row& r : rows)
            stored[keyOf(r.name, r.colour, r.db)] << r.picture;
        int groups = 0;
        for (const QList<QByteArray>& pictures : std::as_const(stored))
            groups += pictures.size() > 1 ? 1 : 0;

        Workstation ws(*db);
        // The first read of a connection learns what the tables are, and naming a row by its key
        // how the collation orders: not counted.
        auto warm = ws.table(QStringLiteral("Cikk2"), keys, QStringLiteral("MEGN"));
        readThrough(ws.connection, *warm, atOnce, [] {});
        warm->last();
        warm->currentIdentity();
        auto bare = ws.table(QStringLiteral("Cikk2"), keys, QStringLiteral("MEGN"));
        const qlonglong bareStatements = readThrough(ws.connection, *bare, atOnce, [] {});
        auto t = ws.table(QStringLiteral("Cikk"), keys, QStringLiteral("MEGN"));
        const qlonglong statements = readThrough(ws.connection, *t, atOnce, [] {});

        // Each twin took its own picture's identity with the read: naming it asks nothing more
        // than a walk over the rows held.
        const qlonglong walking = readThrough(ws.connection, *t, false, [] {});
        QHash<QString, int> seen;
        QStringList wrong;
        int twins = 0;
        const qlonglong naming = readThrough(ws.connection, *t, false, [&] {
            const QString key = keyOf(*t);
            const QList<QByteArray>& pictures = stored.value(key);
            const int nth = seen[key]++;
            if (pictures.size() < 2)
                return;
            ++twins;
            const RowIdentity identity = t->currentIdentity();
            if (identity.values.value(3).toString() != pictureIdentity(pictures.value(nth)) && wrong.size() < 5)
                wrong << QStringLiteral("%1 #%2").arg(key).arg(nth);
        });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QCOMPARE(twins, groups == 0 ? 0 : int(rows.size()));
        if (groups > 0)
            QCOMPARE(naming, walking);

        // At most one statement a step beyond the read's own, and one for every 500 groups a step found.
        const qlonglong size = qlonglong(rows.size());
        const qlonglong readSteps = atOnce ? 1 + (std::max<qlonglong>(0, size - step) + 19999) / 20000 : (size + step - 1) / step;
        const qlonglong asked = statements - bareStatements;
        qInfo("%lld rows, %d groups of twins: %lld statements beside the read (%lld without pictures)", size, groups, statements, bareStatements);
        QVERIFY2(asked <= readSteps + groups / 500, qPrintable(QString::number(asked)));
        if (groups == 0)
            QCOMPARE(asked, 0);
        if (shape == Shape::PairsOfOneName)
            QCOMPARE(asked, 1);

        // The picture of one twin is that twin's.
        if (groups > 0) {
            t->last();
            const QString key = keyOf(*t);
            QCOMPARE(t->blob(u"FOTO"), stored.value(key).last());
        }
    }

    // A read in steps of one name's pairs, where a write meets what was asked of the name: a
    // twin of the first step written with the values of a pair read later (the server then holds
    // three rows of them, the first stored before the pair). Every pair read after it still names
    // its own pictures, and writes to the pair of three and to the row written before land on
    // those very rows.
    void aWriteMidReadLeavesLaterTwinsTheirOwn()
    {
        constexpr int pairs = 100;
        ReadStep steps(16);
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Cikk (MEGN CHAR(30) NULL, SZIN CHAR(30) NULL, DB INT NULL, FOTO LONGBLOB NULL,"
                                    " INDEX MEGN (MEGN)) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci"));
        std::vector<Row> rows;
        for (int twice = 0; twice < 2; ++twice)
            for (int i = 0; i < pairs; ++i)
                rows.push_back({QStringLiteral("Egy"), QStringLiteral("kék"), pictureNo(int(rows.size())), i});
        store(*db, QStringLiteral("Cikk"), rows, true);

        Workstation ws(*db);
        auto t = ws.table(QStringLiteral("Cikk"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        const int last = pairs - 1;
        QStringList wrong;
        int r = 0;
        for (t->first(); !t->eof(); t->next(), ++r) {
            if (r == 0) {
                t->edit();
                t->setValue(u"DB", last);
                t->post();
            }
            // The pairs untouched: each row names its own picture.
            if (r % pairs != 0 && r % pairs != last
                && t->currentIdentity().values.value(3).toString() != pictureIdentity(pictureNo(r)))
                wrong << QString::number(r);
            if (r % pairs == last) {
                t->edit();
                t->setValue(u"DB", 1000 + r);
                t->post();
            }
        }
        QCOMPARE(r, 2 * pairs);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        const auto dbOf = [&](int row) {
            return serverColumn(*db, QStringLiteral("SELECT DB FROM Cikk WHERE FOTO = '%1'").arg(QString::fromLatin1(pictureNo(row))));
        };
        QCOMPARE(dbOf(0), QStringList{QString::number(last)});
        QCOMPARE(dbOf(last), QStringList{QString::number(1000 + last)});
        QCOMPARE(dbOf(pairs + last), QStringList{QString::number(1000 + pairs + last)});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Cikk WHERE DB = %1").arg(last)), QStringList{QStringLiteral("1")});
    }
};

QTEST_MAIN(TwinPicturesTest)
#include "twin_pictures_test.moc"
