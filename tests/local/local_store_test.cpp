// The local store: a private file created on first use with the shipped reference data, the
// remembered settings, the reading order, and reference texts that the server's latin2 holds.
#include "platform/local/local_store.h"
#include "tests/support/test_database.h"

#include <QCollator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace vem::local;

// Each test makes its own temporary directory, removed when the test returns, so no store file
// carries over between tests.
class LocalStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createdPrivateAndFilledOnFirstUse()
    {
        QTemporaryDir dir;
        {
            // The inner block ends this store before the second one opens the same file, so the
            // reopen finds it already filled.
            LocalStore store(dir.path());
            store.open();
            QVERIFY(store.isOpen());
            // Masking out the owner's read and write bits must leave nothing: any group, other or
            // execute permission fails the compare.
            QCOMPARE(QFileInfo(store.filePath()).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                     QFile::Permissions());
            QCOMPARE(store.referenceRows(ReferenceTable::Settlements).size(), 3574);
            QCOMPARE(store.referenceRows(ReferenceTable::Countries).size(), 249);
            QCOMPARE(store.referenceRows(ReferenceTable::NameDays).size(), 365);
        }
        // Opening again neither refills nor duplicates.
        LocalStore again(dir.path());
        again.open();
        QCOMPARE(again.referenceRows(ReferenceTable::Countries).size(), 249);
    }

    // A key set twice keeps its last value, a leading space survives, and non-ASCII text comes
    // back unchanged after the store is closed and opened anew.
    void remembersSettings()
    {
        QTemporaryDir dir;
        {
            LocalStore store(dir.path());
            store.open();
            // A key never set reads as std::nullopt, not as an empty string.
            QCOMPARE(store.configValue(QStringLiteral("SZERVER")), std::nullopt);
            store.setConfigValue(QStringLiteral("SZERVER"), QStringLiteral("127.0.0.1"));
            store.setConfigValue(QStringLiteral("PORT"), QStringLiteral(" 33306"));
            store.setConfigValue(QStringLiteral("SZERVER"), QStringLiteral("raktár-szerver"));
            store.close();
            QVERIFY(!store.isOpen());
            store.close(); // twice is harmless
        }
        // A new object on the same directory reads the values back from the file, not from memory.
        LocalStore store(dir.path());
        store.open();
        QCOMPARE(store.configValue(QStringLiteral("SZERVER")), std::optional<QString>(QStringLiteral("raktár-szerver")));
        QCOMPARE(store.configValue(QStringLiteral("PORT")), std::optional<QString>(QStringLiteral(" 33306")));
        QCOMPARE(store.configValue(QStringLiteral("szerver")), std::nullopt); // keys are exact
    }

    void closedStoreRefuses()
    {
        QTemporaryDir dir;
        LocalStore store(dir.path());
        QVERIFY_THROWS_EXCEPTION(LocalStoreError, store.configValue(QStringLiteral("PORT")));
    }

    void unwritableDirectoryIsAnError()
    {
        // The directory does not exist, so open() throws, and the store must still report itself
        // closed.
        LocalStore store(QStringLiteral("/nonexistent/vemsor"));
        QVERIFY_THROWS_EXCEPTION(LocalStoreError, store.open());
        QVERIFY(!store.isOpen());
    }

    void rowsInHungarianOrder()
    {
        QTemporaryDir dir;
        LocalStore store(dir.path());
        store.open();
        QCollator hungarian(QLocale(QLocale::Hungarian, QLocale::Hungary));
        for (ReferenceTable table : referenceTables()) {
            const auto& info = referenceTableInfo(table);
            // Rows come back in the order of info.columns, so the order column's position there
            // picks the value to compare.
            const int column = int(info.columns.indexOf(info.orderColumn));
            const auto rows = store.referenceRows(table);
            // Each neighbouring pair must be equal or ascending under the Hungarian collator; the
            // message names a pair out of order.
            for (qsizetype i = 1; i < rows.size(); ++i)
                QVERIFY2(hungarian.compare(rows[i - 1][column], rows[i][column]) <= 0,
                         qPrintable(rows[i - 1][column] + QStringLiteral(" > ") + rows[i][column]));
        }
        // Accented capitals sort with their letter, not after "Z" as bytes would.
        const auto settlements = store.referenceRows(ReferenceTable::Settlements);
        // -1 means not yet found; the check below needs an "Á" row before the first "B" row, so a
        // missing "B" row fails it too.
        qsizetype firstA = -1, firstB = -1;
        for (qsizetype i = 0; i < settlements.size(); ++i) {
            if (firstA < 0 && settlements[i][1].startsWith(u'Á'))
                firstA = i;
            if (firstB < 0 && settlements[i][1].startsWith(u'B'))
                firstB = i;
        }
        QVERIFY(firstA >= 0 && firstA < firstB);
        // The first name day's third field is an empty QString.
        QCOMPARE(store.referenceRows(ReferenceTable::NameDays).first(),
                 (QStringList{QStringLiteral("Fruzsina"), QStringLiteral("01.01"), QString()}));
    }

    void referenceTextsFitLatin2Columns()
    {
        // Every shipped text goes through the server's latin2 columns unchanged, under the
        // strict mode the application runs in.
        VEM_TEST_DATABASE(db);
        QSqlQuery q(db->connection());
        // In strict mode the server rejects, with an error, a value too long for its column or not
        // representable in it, instead of cutting or replacing it.
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES'")));
        // Table names and widths are the server's; the INSERT uses info.name, so each reference
        // table must match one of these.
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE TABLE Irsz (IRSZ CHAR(4), TELEP CHAR(38), TELK CHAR(2))")));
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE TABLE Orsz (KOD CHAR(3), MEGNEV CHAR(31), JEL CHAR(3))")));
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE TABLE Nevn (NEV CHAR(25), DAT CHAR(5), LEIR CHAR(110))")));

        QTemporaryDir dir;
        LocalStore store(dir.path());
        store.open();
        for (ReferenceTable table : referenceTables()) {
            const auto& info = referenceTableInfo(table);
            const auto rows = store.referenceRows(table);
            QVERIFY(db->connection().transaction());
            QSqlQuery insert(db->connection());
            // Prepared once with three positional placeholders; each row binds its values in
            // order.
            insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(info.name));
            for (const QStringList& row : rows) {
                for (const QString& v : row)
                    insert.addBindValue(v);
                VEM_VERIFY_SQL(insert, insert.exec());
            }
            QVERIFY(db->connection().commit());

            QSqlQuery read(db->connection());
            // Reading the columns in info.columns order lets each stored row join the same way as
            // the shipped row.
            VEM_VERIFY_SQL(read, read.exec(QStringLiteral("SELECT %1 FROM %2").arg(info.columns.join(u','), info.name)));
            QSet<QString> stored;
            // Whole rows joined with ';' go into a set, so a row with any value altered on the way
            // is not found below.
            while (read.next())
                stored.insert(read.value(0).toString() + u';' + read.value(1).toString() + u';' + read.value(2).toString());
            for (const QStringList& row : rows)
                QVERIFY2(stored.contains(row.join(u';')), qPrintable(row.join(u';')));
        }
    }
};

QTEST_GUILESS_MAIN(LocalStoreTest)
#include "local_store_test.moc"
