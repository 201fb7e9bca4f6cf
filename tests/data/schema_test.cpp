// The server tables: the creation statements build on a real server exactly the columns and
// indexes the definitions describe; exact statement lines; table objects; warehouse slots.
#include "data/schema/creation_parser.h"
#include "data/schema/schema.h"
#include "tests/support/test_database.h"

#include <QtTest>

using vem::data::TableDef;
using vem::db::Column;
using vem::db::ColumnType;

namespace {

// How information_schema describes a column of our own: name, DATA_TYPE, COLUMN_TYPE,
// CHARACTER_MAXIMUM_LENGTH, COLLATION_NAME, IS_NULLABLE and the default.
QString expectedColumn(const QString& table, const Column& c)
{
    // Types without a length or collation leave these strings empty, which matches what text()
    // makes of the server's NULL for them, so number columns expect "len= coll=".
    QString dataType, columnType, length, collation;
    // Both character types, fixed CHAR and TEXT, are expected in this one collation. A column
    // created in any other collation fails the comparison.
    const QString textCollation = QStringLiteral("latin2_hungarian_ci");
    switch (c.type) {
    case ColumnType::Char:
        dataType = QStringLiteral("char");
        // The width goes into both COLUMN_TYPE and CHARACTER_MAXIMUM_LENGTH. For example, width 15
        // gives "char char(15) len=15".
        columnType = QStringLiteral("char(%1)").arg(c.width);
        length = QString::number(c.width);
        collation = textCollation;
        break;
    case ColumnType::Text:
        dataType = columnType = QStringLiteral("text");
        // TEXT reports its fixed maximum of 65535 whatever the definition says, so no width is
        // read here.
        length = QStringLiteral("65535");
        collation = textCollation;
        break;
    case ColumnType::Float:
        dataType = columnType = QStringLiteral("float");
        break;
    case ColumnType::Int:
        dataType = QStringLiteral("int");
        // The server reports the display width of a plain INT as int(11). DATA_TYPE drops it.
        columnType = QStringLiteral("int(11)");
        break;
    case ColumnType::Boolean:
        // BOOLEAN in the creation lines is stored as tinyint(1), so that is what
        // information_schema shows.
        dataType = QStringLiteral("tinyint");
        columnType = QStringLiteral("tinyint(1)");
        break;
    case ColumnType::Blob:
        dataType = columnType = QStringLiteral("longblob");
        // LONGBLOB's maximum length is 2^32 - 1. It has no collation because it is binary.
        length = QStringLiteral("4294967295");
        break;
    }
    // The format is the same as the one built from information_schema rows in the test, so each
    // column compares as one string. nullable=YES and default=none are fixed because every defined
    // column is declared NULL with no default. For example, Config.A gives "Config.A char char(15)
    // len=15 coll=latin2_hungarian_ci nullable=YES default=none".
    return QStringLiteral("%1.%2 %3 %4 len=%5 coll=%6 nullable=YES default=none")
        .arg(table, c.name, dataType, columnType, length, collation);
}

// Every defined index is expected as a plain, non-unique one, so NON_UNIQUE must read 1.
QString expectedIndex(const QString& table, const QString& name, const QStringList& columns)
{
    // Columns are joined in index order, e.g. "VemzA_mozg.MEGNTET (MEGN,TTSZ) non-unique=1".
    return QStringLiteral("%1.%2 (%3) non-unique=1").arg(table, name, columns.join(QLatin1Char(',')));
}

//! Runs `sql` with the database name bound to its one parameter.
QSqlQuery schemaQuery(const vem::test::TestDatabase& db, const QString& sql)
{
    // The query runs on the test database's own connection, so the information_schema reads see
    // the tables created there.
    QSqlQuery q(db.connection());
    q.prepare(sql);
    // Each query text has exactly one "?", the TABLE_SCHEMA filter, bound by position to the
    // database name.
    q.addBindValue(db.name());
    // A failed query only warns. The query is still returned and yields no rows, so the
    // comparisons that follow fail with the entries missing.
    if (!q.exec())
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

//! The value as text, NULL as empty (the driver gives a NULL number as 0).
QString text(const QVariant& value)
{
    // NULL becomes the empty string, not "0", so an absent length or collation matches the empty
    // field expected.
    return value.isNull() ? QString() : value.toString();
}

// The list is taken by value and returned sorted, leaving the caller's list as it was.
QStringList sortedBinary(QStringList list)
{
    // Both sides are sorted the same way by exact character order, so comparing lists of tables or
    // indexes does not depend on the order the server returns them in.
    list.sort(Qt::CaseSensitive);
    return list;
}

} // namespace

// Checks the table definitions: the creation statements against a live server, the exact text of
// the creation lines, the lookups by table and object name, the warehouse slots, and the parser's
// refusals.
class SchemaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Creates every defined table in a fresh database, then reads tables, columns and indexes back
    // from information_schema and compares each to what the definitions say.
    void statementsCreateTheDescribedTables()
    {
        VEM_TEST_DATABASE(db);
        const QList<TableDef>& tables = vem::data::schemaTables();
        for (const TableDef& t : tables) {
            // Each statement runs on its own query in definition order.
            QSqlQuery q(db->connection());
            VEM_VERIFY_SQL(q, q.exec(vem::data::creationStatement(t, db->name())));
        }

        QStringList expectedTables, expectedColumns, expectedIndexes;
        for (const TableDef& t : tables) {
            // Every table is expected on the InnoDB engine, matching the "ENGINE = InnoDB" that
            // ends each creation statement.
            expectedTables << t.name + QStringLiteral(" InnoDB");
            for (const Column& c : t.columns)
                expectedColumns << expectedColumn(t.name, c);
            // indexNames and indexColumns are parallel lists: the index at position i has the
            // columns at position i.
            for (qsizetype i = 0; i < t.indexNames.size(); ++i)
                expectedIndexes << expectedIndex(t.name, t.indexNames[i], t.indexColumns[i]);
        }

        // Table names exactly as spelled; the server keeps their letter case.
        QSqlQuery q = schemaQuery(*db, QStringLiteral(
            "SELECT TABLE_NAME, ENGINE FROM information_schema.tables WHERE TABLE_SCHEMA = ?"));
        // Each entry is "name engine", the same shape as the expected entries.
        QStringList actualTables;
        while (q.next())
            actualTables << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        QCOMPARE(sortedBinary(actualTables), sortedBinary(expectedTables));

        // Columns in column order, table by table in creation order.
        q = schemaQuery(*db, QStringLiteral(
            "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, "
            "COLLATION_NAME, IS_NULLABLE, COLUMN_DEFAULT FROM information_schema.columns "
            "WHERE TABLE_SCHEMA = ? ORDER BY ORDINAL_POSITION"));
        // ORDER BY ORDINAL_POSITION alone interleaves the tables, so the rows are grouped by table
        // here and then put back in creation order.
        QHash<QString, QStringList> columnsByTable;
        while (q.next()) {
            // The eighth selected field is COLUMN_DEFAULT.
            const QVariant def = q.value(7);
            // MariaDB reports a nullable column without a default as the text "NULL".
            const QString defaultText = def.isNull() || def.toString() == QLatin1String("NULL")
                                            ? QStringLiteral("none")
                                            : def.toString();
            // The text is built field by field in the same format as expectedColumn. NULL lengths
            // and collations become empty strings.
            columnsByTable[q.value(0).toString()]
                << QStringLiteral("%1.%2 %3 %4 len=%5 coll=%6 nullable=%7 default=%8")
                       .arg(text(q.value(0)), text(q.value(1)), text(q.value(2)), text(q.value(3)),
                            text(q.value(4)), text(q.value(5)), text(q.value(6)), defaultText);
        }
        QStringList actualColumns;
        // An absent table yields an empty list, so a table missing from the server shows up as
        // missing columns, not as an error.
        for (const TableDef& t : tables)
            actualColumns << columnsByTable.value(t.name);
        // This comparison keeps the order, so column order inside each table and table order both
        // count.
        QCOMPARE(actualColumns, expectedColumns);

        // Indexes with their columns in index order; every one plain, none unique or primary.
        q = schemaQuery(*db, QStringLiteral(
            "SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME, NON_UNIQUE FROM information_schema.statistics "
            "WHERE TABLE_SCHEMA = ? ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"));
        // The key is the pair of table and index. Thanks to SEQ_IN_INDEX ordering, each index's
        // columns are appended in their position in the index.
        QMap<QPair<QString, QString>, QStringList> indexColumns;
        QMap<QPair<QString, QString>, QString> nonUnique;
        while (q.next()) {
            const QPair<QString, QString> key{q.value(0).toString(), q.value(1).toString()};
            indexColumns[key] << q.value(2).toString();
            // Every column row of one index carries the same NON_UNIQUE, so overwriting it on each
            // row leaves that value.
            nonUnique[key] = text(q.value(3));
        }
        QStringList actualIndexes;
        for (auto it = indexColumns.cbegin(); it != indexColumns.cend(); ++it)
            actualIndexes << QStringLiteral("%1.%2 (%3) non-unique=%4")
                                 .arg(it.key().first, it.key().second, it.value().join(QLatin1Char(',')),
                                      nonUnique.value(it.key()));
        // QMap iterates in key order, not in definition order, so both sides are sorted before
        // comparing.
        QCOMPARE(sortedBinary(actualIndexes), sortedBinary(expectedIndexes));
    }

    // Each row names a table, its total number of creation lines, one line counted from 1, and
    // that line's exact text, trailing and doubled blanks included.
    void exactLines_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("line"); // counted from 1
        QTest::addColumn<QString>("text");

        // One of the only two lines that end in a blank. The trailing space is part of the
        // expected text.
        QTest::newRow("supplier line ending in a blank") << "Szall" << 6 << 5
            << "`EC` CHAR(20) NULL , `MEGJ` TEXT NULL , ";
        QTest::newRow("supplier index line") << "Szall" << 6 << 6
            << " INDEX `SZALL` (`SZALL`)) ENGINE = InnoDB;";
        QTest::newRow("product line ending in a blank") << "Termek" << 16 << 13
            << "`CARTMP` CHAR(10) NULL , `NUMTMP` FLOAT NULL , ";
        QTest::newRow("product picture") << "Termek" << 16 << 7
            << "`GYART` CHAR(20) NULL , `TWEB` CHAR(40) NULL , `FOTO` LONGBLOB NULL , `MEGJ` TEXT NULL ,";
        QTest::newRow("movement index line") << "VemzC_mozg" << 9 << 7
            << " INDEX `RKBIZ` (`RKBIZ`), INDEX `KIVBIZ` (`KIVBIZ`), INDEX `BEVBIZ` (`BEVBIZ`), INDEX `BIZ` (`BIZ`) ,";
        QTest::newRow("movement table name") << "VemzJ_mozg" << 9 << 1
            << ".`VemzJ_mozg` ( `CRNEV` CHAR(15) NULL , `MEGN` CHAR(30) NULL , `SZALL` CHAR(20) NULL ,";
        QTest::newRow("movement two-column index") << "VemzA_mozg" << 9 << 9
            << " INDEX `MEGNTET` (`MEGN`, `TTSZ`)) ENGINE = InnoDB;";
        // The doubled blanks before commas and after "NULL," must be kept exactly as they are.
        QTest::newRow("diary with double blanks") << "Hinapl" << 1 << 1
            << ".`Hinapl` ( `DAT` CHAR(10) NULL , `TIME` CHAR(5) NULL , `SZOV` CHAR(50) NULL, `LEIR` TEXT NULL, "
               "`OK` BOOLEAN NULL  , `KEYF` CHAR(10) NULL,  INDEX `DAT` (`DAT`) , INDEX `SZOV` (`SZOV`)) ENGINE = InnoDB;";
        QTest::newRow("job-number work table") << "Kiv_ossz" << 1 << 1
            << ".`Kiv_ossz` ( `MEGN` CHAR(30) NULL , `ME` CHAR(5) NULL , `EC` CHAR(20) NULL, `KIVSZAM` FLOAT NULL, "
               "`KIVOSSZ` FLOAT NULL  , `ECMEGN` CHAR(50) NULL ,  `SZUR` INT NULL ,INDEX `MEGN` (`MEGN`) , "
               "INDEX `ECMEGN` (`ECMEGN`) , INDEX `SZUR` (`SZUR`)) ENGINE = InnoDB;";
        QTest::newRow("settings") << "Config" << 1 << 1
            << ".`Config` ( `A` CHAR(15) NULL , `B` CHAR(60) NULL , `C` FLOAT NULL , INDEX `A` (`A`) ) ENGINE = InnoDB;";
        QTest::newRow("address copy takes address line 2") << "Cimtar_tmp" << 4 << 2
            << "`TELEP` CHAR(40) NULL , `UTCA` CHAR(25) NULL , `HAZSZ` CHAR(10) NULL , `TEL` CHAR(15) NULL , `FAX` CHAR(15) NULL ,";
        QTest::newRow("address copy has no index") << "Cimtar_tmp" << 4 << 4
            << "`LEIRAS` TEXT NULL ) ENGINE = InnoDB;";
        QTest::newRow("inventory work table takes product line 9") << "Termek_tmp" << 13 << 3
            << "`TTSZA` FLOAT NULL , `TTSZB` FLOAT NULL , `TTSZC` FLOAT NULL , `TTSZD` FLOAT NULL , `TTSZE` FLOAT NULL ,";
        QTest::newRow("inventory work table takes product line 12") << "Termek_tmp" << 13 << 6
            << "`KESZLF` FLOAT NULL , `KESZLG` FLOAT NULL , `KESZLH` FLOAT NULL , `KESZLI` FLOAT NULL , `KESZLJ` FLOAT NULL ,";
        QTest::newRow("inventory work table key") << "Termek_tmp" << 13 << 7
            << "`CARTMP` CHAR(10) NULL , `NUMTMP` FLOAT NULL , `CARTMPB` CHAR(20) NULL ,";
        QTest::newRow("inventory work table's run key index") << "Termek_tmp" << 13 << 12
            << " INDEX `CARTMP` (`CARTMP`) ,";
        QTest::newRow("inventory work table ends like products") << "Termek_tmp" << 13 << 13
            << " INDEX `MEGN` (`MEGN`)) ENGINE = InnoDB;";
        QTest::newRow("label work table") << "Vkod_tmp" << 1 << 1
            << ".`Vkod_tmp` ( `MEGN` CHAR(30) NULL , `VKOD` CHAR(15) NULL , `NUM` FLOAT NULL , `SZUR` INT NULL , INDEX `MEGN` (`MEGN`) , INDEX `SZUR` (`SZUR`)) ENGINE = InnoDB;";
    }

    void exactLines()
    {
        QFETCH(QString, table);
        QFETCH(int, lineCount);
        QFETCH(int, line);
        QFETCH(QString, text);
        const TableDef* t = vem::data::findSchemaTable(table);
        QVERIFY(t);
        // The count is checked first, so a table with fewer lines stops the test before at() is
        // asked for a line past the end.
        QCOMPARE(t->creationLines.size(), lineCount);
        // The row number is counted from 1, so it is shifted to the list's index from 0.
        QCOMPARE(t->creationLines.at(line - 1), text);
    }

    // Checks the blanks at both edges of every creation line and the fixed shape of each table's
    // first and last line.
    void blanksAtTheEdgesOfLines()
    {
        // Only these two lines end with a blank; lines beginning with one all start index lists.
        QStringList endingWithBlank, startingWithBlank;
        for (const TableDef& t : vem::data::schemaTables()) {
            for (qsizetype i = 0; i < t.creationLines.size(); ++i) {
                const QString& line = t.creationLines[i];
                // The statement joins lines with "\n", so a newline inside a line would change the
                // line count. A double quote is refused outright.
                QVERIFY2(!line.contains(u'\n') && !line.contains(u'"'), qPrintable(line));
                // Only the first line may start with '.', because only that one follows the
                // database name.
                QVERIFY2(i == 0 || !line.startsWith(u'.'), qPrintable(line));
                if (line.endsWith(u' '))
                    endingWithBlank << QStringLiteral("%1:%2").arg(t.name).arg(i + 1);
                if (line.startsWith(u' ')) {
                    startingWithBlank << QStringLiteral("%1:%2").arg(t.name).arg(i + 1);
                    QVERIFY2(line.startsWith(QLatin1String(" INDEX `")), qPrintable(line));
                }
            }
            // The first line opens the table under its exact defined name, e.g. ".`Config` (".
            QVERIFY(t.creationLines.first().startsWith(QStringLiteral(".`%1` (").arg(t.name)));
            QVERIFY(t.creationLines.last().endsWith(QLatin1String(") ENGINE = InnoDB;")));
        }
        // The order follows the table list and then the lines within each table.
        QCOMPARE(endingWithBlank, QStringList({QStringLiteral("Szall:5"), QStringLiteral("Termek:13")}));
        // Three in each movement table, one in the suppliers, three in the products, two in the
        // inventory work table (its run key's index, the product name's).
        QCOMPARE(startingWithBlank.size(), 10 * 3 + 1 + 3 + 2);
    }

    // Checks that a creation statement is "CREATE TABLE " plus the database name, followed by the
    // table's lines.
    void creationStatementIsTheLinesAfterTheDatabaseName()
    {
        // The database name goes in as typed, unquoted; every line, the last too, ends in "\n".
        const TableDef* config = vem::data::findSchemaTable(u"Config");
        QVERIFY(config);
        // The apostrophe in "o'raktar" passes through unescaped and unquoted. A one-line table
        // gets a single trailing "\n".
        QCOMPARE(vem::data::creationStatement(*config, QStringLiteral("o'raktar")),
                 QStringLiteral("CREATE TABLE o'raktar.`Config` ( `A` CHAR(15) NULL , `B` CHAR(60) NULL , "
                                "`C` FLOAT NULL , INDEX `A` (`A`) ) ENGINE = InnoDB;\n"));

        const TableDef* copy = vem::data::findSchemaTable(u"Cimtar_tmp");
        QVERIFY(copy);
        // Cimtar_tmp has four lines, so the statement has four "\n", one after each line including
        // the last.
        QCOMPARE(vem::data::creationStatement(*copy, QStringLiteral("raktar")),
                 QStringLiteral(
                     "CREATE TABLE raktar.`Cimtar_tmp` ( `NEV` CHAR(40) NULL , `TIP` CHAR(15) NULL , `IRSZ` CHAR(4) NULL ,\n"
                     "`TELEP` CHAR(40) NULL , `UTCA` CHAR(25) NULL , `HAZSZ` CHAR(10) NULL , `TEL` CHAR(15) NULL , `FAX` CHAR(15) NULL ,\n"
                     "`EMAIL` CHAR(30) NULL , `WWW` CHAR(40) NULL , `EA` CHAR(20) NULL , `EB` CHAR(20) NULL , `EC` CHAR(20) NULL ,\n"
                     "`LEIRAS` TEXT NULL ) ENGINE = InnoDB;\n"));
    }

    // Each row holds an object name, the table it maps to, its data source, its key columns and
    // its index order. An empty order means none.
    void tableObjects_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("order");

        QTest::newRow("products") << "tbl_T_Termek" << "Termek" << "dsr_T_Termek" << QStringList{"MEGN"} << "MEGN";
        QTest::newRow("warehouses keyed by slot, ordered by name")
            << "tbl_Vemsor" << "Vemsor" << "dsr_Vemsor" << QStringList{"VEMZKOD"} << "RNEV";
        QTest::newRow("address copy without order") << "tbl_Cimtar_tmp" << "Cimtar_tmp" << "dsr_Cimtar_tmp" << QStringList{"NEV"} << "";
        // Slot C's object name ends in RC_mozg, but its table is VemzC_mozg.
        QTest::newRow("movements of slot C")
            << "tbl_RC_mozg" << "VemzC_mozg" << "dsr_RC_mozg" << QStringList{"MEGN", "TTSZ"} << "TTSZ";
        QTest::newRow("diary") << "tbl_HInaplo" << "Hinapl" << "dsr_HInaplo" << QStringList{"KEYF"} << "DAT";
        QTest::newRow("name days") << "tbl_Nevnap" << "Nevn" << "dsr_Nevnap" << QStringList{"NEV"} << "DAT";
        QTest::newRow("inventory work table")
            << "tbl_T_Termek_tmp" << "Termek_tmp" << "dsr_T_Termek_tmp" << QStringList{"CARTMP", "CARTMPB"} << "MEGN";
        QTest::newRow("job-number work table")
            << "tbl_Kiv_ossz" << "Kiv_ossz" << "dsr_Kiv_ossz" << QStringList{"SZUR", "ECMEGN"} << "MEGN";
        QTest::newRow("settlements keyed by code, ordered by name")
            << "tbl_T_Irsz" << "Irsz" << "dsr_T_Irsz" << QStringList{"IRSZ"} << "TELEP";
        QTest::newRow("product types") << "tbl_T_Termtip" << "T_termtip" << "dsr_T_Termtip" << QStringList{"TIP"} << "TIP";
        QTest::newRow("address types") << "tbl_T_Ctip" << "T_Ctip" << "dsr_T_Ctip" << QStringList{"CIMTTIP"} << "CIMTTIP";
    }

    void tableObjects()
    {
        QFETCH(QString, object);
        QFETCH(QString, table);
        QFETCH(QString, dataSource);
        QFETCH(QStringList, keys);
        QFETCH(QString, order);
        // The lookup by object name must lead to the same entry as the lookup by table name, which
        // the pointer comparison below checks.
        const TableDef* t = vem::data::findSchemaTableByObject(object);
        QVERIFY(t);
        QCOMPARE(t->name, table);
        QCOMPARE(vem::data::findSchemaTable(table), t);
        QCOMPARE(t->dataSourceName, dataSource);
        QCOMPARE(t->keyColumns, keys);
        QCOMPARE(t->indexOrder, order);
    }

    // Checks that the list holds 30 tables numbered 1 to 30 in list order, with distinct names,
    // and that every column each table refers to exists in it.
    void everyTableIsNumberedNamedAndKeyedOnItsOwnColumns()
    {
        const QList<TableDef>& tables = vem::data::schemaTables();
        QCOMPARE(tables.size(), 30);
        QSet<QString> names, objects;
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const TableDef& t = tables[i];
            QCOMPARE(t.number, int(i) + 1);
            names << t.name;
            objects << t.objectName;
            // Pointer equality: both lookups must return the entry in the list itself.
            QCOMPARE(vem::data::findSchemaTable(t.name), &t);
            QCOMPARE(vem::data::findSchemaTableByObject(t.objectName), &t);
            QVERIFY2(t.objectName.startsWith(QLatin1String("tbl_")), qPrintable(t.objectName));
            // The data source is "dsr_" plus what follows "tbl_". For example, tbl_T_Termek gives
            // dsr_T_Termek.
            QCOMPARE(t.dataSourceName, QStringLiteral("dsr_") + t.objectName.mid(4));

            QStringList used = t.keyColumns;
            // An index order may name several columns separated by ';'. Each one must exist.
            if (!t.indexOrder.isEmpty())
                used << t.indexOrder.split(u';');
            for (const QStringList& columns : t.indexColumns)
                used << columns;
            QVERIFY2(!t.keyColumns.isEmpty(), qPrintable(t.name));
            for (const QString& name : std::as_const(used)) {
                const auto found = vem::db::findColumn(t.columns, name);
                // The found column's name is compared exactly, so a spelling that differs only in
                // case is refused even if findColumn returned a match.
                QVERIFY2(found && t.columns[*found].name == name, qPrintable(t.name + QLatin1Char('.') + name));
            }
        }
        // Sets of 30 prove that no two tables share a table name or an object name.
        QCOMPARE(names.size(), 30);
        QCOMPARE(objects.size(), 30);

        // Lookups are exact: letter case counts.
        QVERIFY(!vem::data::findSchemaTable(u"termek"));
        QVERIFY(!vem::data::findSchemaTable(u"T_ctip"));
        QVERIFY(!vem::data::findSchemaTableByObject(u"tbl_t_termek"));
        QVERIFY(!vem::data::findSchemaTableByObject(u"Termek"));
    }

    // Only capital letters A to J are valid slots. K comes right after J, and '@' comes just
    // before 'A' in ASCII.
    void warehouseSlotTables_data()
    {
        QTest::addColumn<QChar>("slot");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("movementTable");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("dataSource");
        QTest::addColumn<QString>("itemNumber");
        QTest::addColumn<QString>("stock");

        QTest::newRow("A") << QChar(u'A') << true << "VemzA_mozg" << "tbl_RA_mozg" << "dsr_RA_mozg" << "TTSZA" << "KESZLA";
        QTest::newRow("J") << QChar(u'J') << true << "VemzJ_mozg" << "tbl_RJ_mozg" << "dsr_RJ_mozg" << "TTSZJ" << "KESZLJ";
        QTest::newRow("K") << QChar(u'K') << false << "" << "" << "" << "" << "";
        QTest::newRow("lower-case a") << QChar(u'a') << false << "" << "" << "" << "" << "";
        QTest::newRow("@ before A") << QChar(u'@') << false << "" << "" << "" << "" << "";
        // A null QChar is refused like any letter outside the range.
        QTest::newRow("null") << QChar() << false << "" << "" << "" << "" << "";
    }

    void warehouseSlotTables()
    {
        QFETCH(QChar, slot);
        QFETCH(bool, valid);
        const auto tables = vem::data::warehouseSlotTables(slot);
        QCOMPARE(tables.has_value(), valid);
        // Invalid rows stop here, because their expected strings are empty and are never compared.
        if (!valid)
            return;
        // QTEST compares against the data column of that name in the current row.
        QTEST(tables->movementTable, "movementTable");
        QTEST(tables->tableObjectName, "object");
        QTEST(tables->dataSourceName, "dataSource");
        QTEST(tables->itemNumberColumn, "itemNumber");
        QTEST(tables->stockColumn, "stock");
        QCOMPARE(tables->slot, slot);
    }

    // Checks that the ten slot letters map in order to the movement tables and to numeric columns
    // that exist in both product tables.
    void slotsBindTablesAndProductColumns()
    {
        const QList<QChar>& letters = vem::data::warehouseSlots();
        // The slot letters must be exactly A to J, in that order.
        QCOMPARE(QString(letters.constData(), letters.size()), QStringLiteral("ABCDEFGHIJ"));
        const TableDef* termek = vem::data::findSchemaTable(u"Termek");
        const TableDef* termekTmp = vem::data::findSchemaTable(u"Termek_tmp");
        QVERIFY(termek && termekTmp);
        for (qsizetype i = 0; i < letters.size(); ++i) {
            const auto s = vem::data::warehouseSlotTables(letters[i]);
            QVERIFY(s);
            const TableDef* movement = vem::data::findSchemaTable(s->movementTable);
            QVERIFY(movement);
            // The movement tables follow each other in the list: slot A is table 12, slot J is
            // table 21.
            QCOMPARE(movement->number, 12 + int(i));
            QCOMPARE(movement->objectName, s->tableObjectName);
            // Each movement table's last index is MEGNTET over MEGN and TTSZ, the two-column index
            // shown in the exact lines.
            QCOMPARE(movement->indexNames.last(), QStringLiteral("MEGNTET"));
            QCOMPARE(movement->indexColumns.last(), QStringList({QStringLiteral("MEGN"), QStringLiteral("TTSZ")}));
            // Each slot's item-number and stock columns, e.g. TTSZA and KESZLA for slot A, must
            // exist as FLOAT in both Termek and Termek_tmp.
            for (const TableDef* product : {termek, termekTmp})
                for (const QString& column : {s->itemNumberColumn, s->stockColumn}) {
                    const auto found = vem::db::findColumn(product->columns, column);
                    QVERIFY2(found && product->columns[*found].type == ColumnType::Float,
                             qPrintable(product->name + QLatin1Char('.') + column));
                }
        }
    }

    // Each row has one flaw in an otherwise well-formed definition: an unknown type, a missing or
    // negated NULL, a zero width, a missing point, another engine, an empty index, trailing text
    // or an unclosed name.
    void parserRefusesWhatItDoesNotKnow_data()
    {
        QTest::addColumn<QStringList>("lines");
        // The shared closing text, so each row differs from a valid line only by its flaw.
        const QString end = QStringLiteral(" ) ENGINE = InnoDB;");
        QTest::newRow("unknown type") << QStringList{".`T` ( `A` VARCHAR(5) NULL" + end};
        QTest::newRow("missing NULL") << QStringList{".`T` ( `A` CHAR(5) , `B` FLOAT NULL" + end};
        QTest::newRow("NOT NULL") << QStringList{".`T` ( `A` CHAR(5) NOT NULL" + end};
        QTest::newRow("zero width") << QStringList{".`T` ( `A` CHAR(0) NULL" + end};
        QTest::newRow("type glued to NULL") << QStringList{".`T` ( `A` FLOATNULL" + end};
        QTest::newRow("no leading point") << QStringList{"`T` ( `A` FLOAT NULL" + end};
        QTest::newRow("other engine") << QStringList{".`T` ( `A` FLOAT NULL ) ENGINE = MyISAM;"};
        QTest::newRow("index without columns") << QStringList{".`T` ( `A` FLOAT NULL , INDEX `A` ()" + end};
        // The first line is complete. The extra second line after the statement's end must be
        // refused.
        QTest::newRow("text after the end") << QStringList{".`T` ( `A` FLOAT NULL" + end, "DROP TABLE `T`;"};
        QTest::newRow("unclosed name") << QStringList{".`T` ( `A FLOAT NULL" + end};
    }

    void parserRefusesWhatItDoesNotKnow()
    {
        QFETCH(QStringList, lines);
        // Every flaw must be refused with std::invalid_argument. Any other exception, or none at
        // all, fails the row.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, vem::data::parseCreationLines(lines));
    }
};

// No widgets are used, so the test runs with a core application only.
QTEST_GUILESS_MAIN(SchemaTest)
#include "schema_test.moc"
