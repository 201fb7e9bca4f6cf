// The filter language: every case of filter_cases.txt evaluated on rows in memory, and the
// compiled WHERE clause selecting exactly the same rows from a real table on the server.
#include "platform/db/collation.h"
#include "platform/db/db_error.h"
#include "platform/db/filter.h"
#include "platform/db/table.h"
#include "platform/text/codepages.h"
#include "tests/db/db_fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlRecord>
#include <QtTest>

#include <optional>

using vem::db::Column;
using vem::db::ColumnType;
using vem::db::Filter;
using vem::db::FilterError;

namespace {

// Shared by the parser, the in-memory evaluation and the server table. Index 0 must stay ID, since
// makeRow fills it and passingIds reads it, and createTestTable's column order follows this list.
// The static is built on the first call and handed out by reference.
const QList<Column>& testColumns()
{
    static const QList<Column> columns = {
        {QStringLiteral("ID"), ColumnType::Char, 10},
        {QStringLiteral("MEGN"), ColumnType::Char, 30},
        {QStringLiteral("TIP"), ColumnType::Char, 15},
        {QStringLiteral("DAT"), ColumnType::Char, 10},
        {QStringLiteral("CARTMP"), ColumnType::Char, 10},
        {QStringLiteral("LEIR"), ColumnType::Text, 0},
        {QStringLiteral("AKTK"), ColumnType::Float, 0},
        {QStringLiteral("MINKESZL"), ColumnType::Float, 0},
        {QStringLiteral("OKESZL"), ColumnType::Float, 0},
        {QStringLiteral("KESZLA"), ColumnType::Float, 0},
        {QStringLiteral("KESZLB"), ColumnType::Float, 0},
        {QStringLiteral("KESZLC"), ColumnType::Float, 0},
        {QStringLiteral("KESZLD"), ColumnType::Float, 0},
        {QStringLiteral("BEVET"), ColumnType::Float, 0},
        {QStringLiteral("KIVET"), ColumnType::Float, 0},
        {QStringLiteral("EGYSAR"), ColumnType::Float, 0},
        {QStringLiteral("SZUR"), ColumnType::Int, 0},
        {QStringLiteral("CTIP"), ColumnType::Int, 0}, // a count, as the statistics queries give
        {QStringLiteral("AKTIV"), ColumnType::Boolean, 0},
        {QStringLiteral("OK"), ColumnType::Boolean, 0},
        {QStringLiteral("FOTO"), ColumnType::Blob, 0},
    };
    return columns;
}

using TestRow = QVariantList; // by column index; an invalid QVariant is NULL

// A row from its id and its non-NULL values by column name.
TestRow makeRow(const QString& id, const QVariantMap& values)
{
    // Sized to every column, so each column not named stays an invalid QVariant, which MemoryRow
    // reports as NULL. For example, makeRow("nulls", {}) gives the ID and 20 NULLs, and FOTO is
    // NULL in every row.
    TestRow row(testColumns().size());
    row[0] = id;
    for (auto it = values.begin(); it != values.end(); ++it) {
        // findColumn yields a column index; a name missing from testColumns stops on the assertion
        // only in builds where Q_ASSERT is enabled.
        const auto column = vem::db::findColumn(testColumns(), it.key());
        Q_ASSERT(column);
        row[*column] = it.value();
    }
    return row;
}

// The rows that filter_cases.txt describes in its header.
const QList<TestRow>& testRows()
{
    // The ids are what the cases' PASS verdicts name, and "PASS: all" expands to exactly these.
    // Every value must fit its column, because createTestTable inserts them under strict mode.
    static const QList<TestRow> rows = {
        makeRow(QStringLiteral("csavar"),
                {{"MEGN", "csavar"}, {"TIP", "M6"}, {"DAT", "2024.03.15"}, {"CARTMP", "X"},
                 {"LEIR", QStringLiteral("hatlapfejű csavar")}, {"AKTK", 5.5}, {"MINKESZL", 10.0}, {"OKESZL", 20.0},
                 {"KESZLA", 5.5}, {"KESZLB", 0.0}, {"KESZLC", 0.0}, {"KESZLD", 0.0}, {"BEVET", 10.0}, {"KIVET", 0.0},
                 {"EGYSAR", 12.5}, {"SZUR", 123}, {"CTIP", 2}, {"AKTIV", true}, {"OK", false}}),
        makeRow(QStringLiteral("Csavar"),
                {{"MEGN", "Csavar"}, {"TIP", ""}, {"DAT", "2024.03.17"}, {"CARTMP", "123"}, {"LEIR", "csavar   "},
                 {"AKTK", 0.0}, {"MINKESZL", 0.0}, {"OKESZL", 0.0}, {"KESZLA", 0.0}, {"KESZLB", 0.0}, {"KESZLC", 0.0},
                 {"KESZLD", 0.0}, {"BEVET", 0.0}, {"KIVET", 4.0}, {"EGYSAR", 0.0}, {"SZUR", 0}, {"CTIP", 1},
                 {"AKTIV", false}, {"OK", true}}),
        makeRow(QStringLiteral("oneil"),
                {{"MEGN", "O'Neil"}, {"TIP", "x"}, {"DAT", "2024.01.01"}, {"CARTMP", "0"}, {"AKTK", 0.1},
                 {"MINKESZL", 0.1}, {"BEVET", 3.0}, {"KIVET", 3.0}, {"SZUR", 123456}, {"CTIP", 5}}),
        makeRow(QStringLiteral("oe"),
                {{"MEGN", QStringLiteral("Őr")}, {"TIP", QStringLiteral("ű")}, {"DAT", "2023.12.31"}, {"CARTMP", "x"},
                 {"LEIR", "a\t"}, {"AKTK", 1234567.5}, {"OKESZL", 1.0}, {"KESZLA", 0.0}, {"KESZLB", 0.0},
                 {"KESZLC", 0.0}, {"KESZLD", 1.0}, {"BEVET", 0.0}, {"KIVET", 2.0}, {"EGYSAR", 0.0}, {"SZUR", -5},
                 {"CTIP", 1}, {"AKTIV", true}, {"OK", false}}),
        // 1234567.4 is the shortest decimal of the float 1234567.375 that the column stores.
        makeRow(QStringLiteral("oo"),
                {{"MEGN", QStringLiteral("Ör")}, {"TIP", QStringLiteral("ü")}, {"DAT", "2024.12.31"}, {"LEIR", "a"},
                 {"AKTK", 1234567.4}, {"OKESZL", 1234567.5}, {"KESZLA", 0.0}, {"KESZLC", 0.0}, {"KESZLD", 0.0},
                 {"BEVET", 1.0}, {"KIVET", 0.0}, {"EGYSAR", 0.1}, {"SZUR", 123}, {"CTIP", 3}, {"AKTIV", true},
                 {"OK", true}}),
        makeRow(QStringLiteral("wild"),
                {{"MEGN", "a*%_?"}, {"TIP", "a"}, {"DAT", "2024.03.15"}, {"CARTMP", "X"}, {"LEIR", "%"},
                 {"AKTK", -2.0}, {"MINKESZL", 5.0}, {"OKESZL", 3.0}, {"KESZLA", 0.0}, {"KESZLB", 0.0},
                 {"KESZLC", 0.0}, {"KESZLD", 0.0}, {"BEVET", 0.0}, {"KIVET", 0.0}, {"EGYSAR", 0.0}, {"SZUR", 7},
                 {"CTIP", 0}, {"AKTIV", false}, {"OK", false}}),
        makeRow(QStringLiteral("blank"),
                {{"MEGN", " csavar"}, {"TIP", "M6"}, {"DAT", "2024.03.16"}, {"CARTMP", "X"}, {"AKTK", 5.0},
                 {"MINKESZL", 5.0}, {"KESZLA", 1.0}, {"KESZLB", 0.0}, {"KESZLC", 0.0}, {"KESZLD", 0.0},
                 {"BEVET", 2.0}, {"KIVET", 0.0}, {"EGYSAR", 3.0}, {"SZUR", 0}, {"CTIP", 2}, {"AKTIV", false}}),
        makeRow(QStringLiteral("nulls"), {}),
    };
    return rows;
}

// Adapts a TestRow to the interface the filter evaluates. Only isNull tells NULL; the other
// getters return QVariant's conversions, so an invalid value reads as 0, an empty text or false.
class MemoryRow : public vem::db::RowValues {
public:
    explicit MemoryRow(const TestRow& values) : m_values(values) {}
    bool isNull(int column) const override { return !m_values[column].isValid(); }
    double number(int column) const override { return m_values[column].toDouble(); }
    QString text(int column) const override { return m_values[column].toString(); }
    bool boolean(int column) const override { return m_values[column].toBool(); }

private:
    // A reference: the TestRow must outlive the MemoryRow. passingIds builds a temporary one per
    // row of the static testRows.
    const TestRow& m_values;
};

// The ids come back sorted, so they compare directly with Case::passing and with serverIds,
// whatever order the rows were matched in.
QStringList passingIds(const Filter& filter)
{
    QStringList ids;
    for (const TestRow& row : testRows())
        if (filter.matches(MemoryRow(row)))
            ids << row[0].toString();
    ids.sort();
    return ids;
}

// One accepted or refused filter text from the cases file, with its expected outcome.
struct Case {
    // The case's place in the file, counted as in loadCases; it is used only in the names of data
    // rows and in messages.
    int line = 0;
    QString text;
    int errorAt = -1;           // refused: where; -1 for an accepted text
    QString errorNames;         // refused: a word the message names
    QStringList passing;        // accepted: the ids of the rows that pass, sorted
};

// The path comes from the VEM_FILTER_CASES_FILE macro. An unreadable file or verdict calls qFatal,
// which stops the whole test program instead of failing a single case.
QList<Case> loadCases()
{
    QFile file(QStringLiteral(VEM_FILTER_CASES_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", VEM_FILTER_CASES_FILE);
    QList<Case> cases;
    int lineNumber = 0;
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // Strips CR and LF, so files with either line ending read the same.
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        ++lineNumber;
        // Blank and '#' lines are skipped, but lineNumber was already counted, so reported places
        // still match the file.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        Case c;
        c.line = lineNumber;
        // The last "-- " splits the line, so the filter text may itself contain "-- ". For "A =
        // '-- x' -- PASS: oe" the split falls at the second marker. c.text keeps the blank before
        // the marker; callers trim it where they show it.
        const qsizetype marker = line.lastIndexOf(QStringLiteral("-- "));
        if (marker < 0)
            qFatal("filter_cases.txt line %d: no \"-- PASS:\" or \"-- ERROR:\"", lineNumber);
        c.text = line.left(marker);
        const QString verdict = line.mid(marker + 3);
        // Everything after the first colon is split into words. "ERROR: 5 MEGN" gives errorAt 5
        // (counted from 0) and errorNames "MEGN".
        QStringList words = verdict.section(u':', 1).split(u' ', Qt::SkipEmptyParts);
        if (verdict.startsWith(QStringLiteral("ERROR:")) && !words.isEmpty()) {
            c.errorAt = words.takeFirst().toInt();
            c.errorNames = words.join(u' ');
        } else if (verdict.startsWith(QStringLiteral("PASS:")) && words == QStringList{QStringLiteral("all")}) {
            for (const TestRow& row : testRows())
                c.passing << row[0].toString();
        } else if (verdict.startsWith(QStringLiteral("PASS:")) && !words.isEmpty()) {
            if (words != QStringList{QStringLiteral("none")})
                c.passing = words;
        } else {
            qFatal("filter_cases.txt line %d: unreadable verdict", lineNumber);
        }
        // Sorted like passingIds' result, so the QCOMPARE in casesOnRowsInMemory compares like
        // with like.
        c.passing.sort();
        cases << c;
    }
    return cases;
}

// The server type for each column kind; only Char carries its width. A type outside the enum
// yields an empty string.
QString sqlType(const Column& column)
{
    switch (column.type) {
    case ColumnType::Char: return QStringLiteral("CHAR(%1)").arg(column.width);
    case ColumnType::Text: return QStringLiteral("TEXT");
    case ColumnType::Float: return QStringLiteral("FLOAT");
    case ColumnType::Int: return QStringLiteral("INT");
    case ColumnType::Boolean: return QStringLiteral("BOOLEAN");
    case ColumnType::Blob: return QStringLiteral("LONGBLOB");
    }
    return {};
}

// The table Proba on the server: the columns of testColumns() and the rows of testRows(), in
// binary order, as the cases have it (the columns' collations are tried elsewhere).
void createTestTable(vem::test::TestDatabase& db)
{
    // Strict mode makes a value that does not fit its column an error instead of a silent
    // adjustment, so the server holds exactly testRows().
    QSqlQuery q(db.connection());
    VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES'")));
    QStringList definitions, places;
    // One definition and one placeholder per column, in testColumns order, so each row's
    // positional binds line up with the columns.
    for (const Column& column : testColumns()) {
        definitions << QStringLiteral("`%1` %2 NULL").arg(column.name, sqlType(column));
        places << QStringLiteral("?");
    }
    // latin2_bin gives the binary text order that the verdicts were written for.
    VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE TABLE Proba (%1) ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_bin")
                                 .arg(definitions.join(u','))));
    QSqlQuery insert(db.connection());
    // Prepared once and executed once per row, with that row's values bound in column order each
    // time.
    VEM_VERIFY_SQL(insert, insert.prepare(QStringLiteral("INSERT INTO Proba VALUES (%1)").arg(places.join(u','))));
    for (const TestRow& row : testRows()) {
        for (const QVariant& value : row)
            insert.addBindValue(value);
        VEM_VERIFY_SQL(insert, insert.exec());
    }
}

// The ids of the rows of Proba that the server selects through the filter's WHERE clause, sorted,
// or the server's error.
QStringList serverIds(vem::test::TestDatabase& db, const Filter& filter, QString* error)
{
    // toSql gives a clause with ? placeholders and its binds in the same order. An empty clause,
    // from an empty filter, selects every row.
    const vem::db::FilterSql sql = filter.toSql();
    QSqlQuery select(db.connection());
    // On a failed prepare or exec, the server's text goes to *error and the list is empty, so the
    // caller can report the case.
    if (!select.prepare(QStringLiteral("SELECT ID FROM Proba") + (sql.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + sql.where))) {
        *error = select.lastError().text();
        return {};
    }
    for (const QVariant& value : sql.binds)
        select.addBindValue(value);
    if (!select.exec()) {
        *error = select.lastError().text();
        return {};
    }
    QStringList ids;
    while (select.next())
        ids << select.value(0).toString();
    ids.sort();
    return ids;
}

// The comparisons that the deep filters below are made of, in turn: every kind of WHERE form
// (a text range with its many binds, "<>" with its NULL rule, numbers, flags).
QString leaf(int i)
{
    // leaf(i) cycles through these five, so leaf(5) is leaf(0) again.
    static const QStringList leaves = {QStringLiteral("SZUR = 123"), QStringLiteral("MEGN <> 'csavar'"),
                                       QStringLiteral("DAT >= '2024.03.15'"), QStringLiteral("AKTK > 1"),
                                       QStringLiteral("OK = 'true'")};
    return leaves[i % leaves.size()];
}

// "a Or b Xor c Or d ...": one level for each connective.
QString alternating(int levels)
{
    // alternating(2) is "SZUR = 123 Or MEGN <> 'csavar' Xor DAT >= '2024.03.15'": each change of
    // connective adds a level.
    QString text = leaf(0);
    for (int i = 1; i <= levels; ++i)
        text += (i % 2 ? QStringLiteral(" Or ") : QStringLiteral(" Xor ")) + leaf(i);
    return text;
}

// Filter texts of exactly `levels` levels, one for each way of nesting.
struct Shape {
    const char* name;
    QString (*text)(int levels);
};

// Each generator must give exactly the depth it is asked for, since depthLimitHoldsForEveryWalk
// tries maxNesting and maxNesting + 1 with each.
const Shape shapes[] = {
    {"Or and Xor in turn", alternating},
    {"groups of And, Or and Xor", [](int levels) {
         // "a And (b Or (c Xor (d Or e)))": each group and its connective are two levels.
         static const QString connectives[] = {QStringLiteral(" And "), QStringLiteral(" Or "), QStringLiteral(" Xor ")};
         // For an odd depth the core is "a Or b", one level. levels / 2 wraps follow, each with
         // And, Or and Xor in turn. Depth 3 gives "DAT >= '2024.03.15' And (SZUR = 123 Or MEGN <>
         // 'csavar')".
         QString text = levels % 2 ? leaf(0) + QStringLiteral(" Or ") + leaf(1) : leaf(0);
         for (int i = 0; i < levels / 2; ++i)
             text = leaf(i + 2) + connectives[i % 3] + u'(' + text + u')';
         return text;
     }},
    {"parentheses", [](int levels) { return QString(levels, u'(') + leaf(0) + QString(levels, u')'); }},
    {"Not", [](int levels) {
         // "not (not (... a))": a Not and its group are two levels, a last Not without one is one.
         const int groups = levels / 2;
         // Depth 5 gives two groups and a bare Not: "not (not (not SZUR = 123))".
         return QStringLiteral("not (").repeated(groups) + (levels % 2 ? QStringLiteral("not ") : QString()) + leaf(0)
                + QString(groups, u')');
     }},
    {"a run of three deep groups", [](int levels) {
         // Three terms balanced are two levels, each group one more.
         const QString group = u'(' + alternating(levels - 3) + u')';
         // Three copies of one group joined by Or. The group holds alternating(levels - 3), so the
         // whole text reaches the depth asked for.
         return QStringList{group, group, group}.join(QStringLiteral(" Or "));
     }},
};

// A run of one connective as long as the text limit allows: `term(i)` joined by `connective`.
QString longRun(const QString& connective, QString (*term)(int))
{
    // Adds terms until the next one would pass maxTextLength, so the run is as long as the limit
    // allows and never exceeds it.
    QString text = term(0);
    for (int i = 1;; ++i) {
        const QString next = connective + term(i);
        if (text.size() + next.size() > Filter::maxTextLength)
            return text;
        text += next;
    }
}

} // namespace

// QtTest runs each private slot as a test, and runs a slot's _data twin first to supply its rows.
class FilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One data row per case. Its name carries the case's place in the file and the trimmed text,
    // so a failure points at that case.
    void casesOnRowsInMemory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("errorAt");
        QTest::addColumn<QString>("errorNames");
        QTest::addColumn<QStringList>("passing");
        for (const Case& c : loadCases())
            QTest::addRow("line %d: %s", c.line, qPrintable(c.text.trimmed()))
                << c.text << c.errorAt << c.errorNames << c.passing;
    }
    // A refused text must throw at errorAt, counted from 0, while the message counts from 1:
    // errorAt 4 must read "at character 5". The return keeps the accepted-text checks away from
    // refused cases.
    void casesOnRowsInMemory()
    {
        QFETCH(QString, text);
        QFETCH(int, errorAt);
        QFETCH(QString, errorNames);
        QFETCH(QStringList, passing);
        if (errorAt >= 0) {
            try {
                Filter::parse(text, testColumns());
                QFAIL("the text was accepted");
            } catch (const FilterError& e) {
                const QString message = QString::fromStdString(e.what());
                QCOMPARE(e.position(), errorAt);
                QVERIFY2(message.contains(QStringLiteral("at character %1").arg(errorAt + 1)), qPrintable(message));
                QVERIFY2(message.contains(errorNames), qPrintable(message));
            }
            return;
        }
        const Filter filter = Filter::parse(text, testColumns());
        // Only a blank text may give an empty filter.
        QCOMPARE(filter.isEmpty(), text.trimmed().isEmpty());
        QCOMPARE(passingIds(filter), passing);
    }

    // Three checks in turn: the server's WHERE selection against the in-memory evaluation, then a
    // table object reading through the filter, then index use for a text equality.
    void serverSelectsTheSameRows()
    {
        VEM_TEST_DATABASE(db);
        createTestTable(*db);
        // createTestTable returns nothing, so a failure recorded inside it is seen here only
        // through currentTestFailed.
        if (QTest::currentTestFailed())
            return;
        QSqlQuery q(db->connection());
        // The accented names arrive as the latin2 bytes whose order the cases rely on.
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SELECT HEX(MEGN), HEX(TIP) FROM Proba WHERE ID = 'oe'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("D572"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("FB"));

        // Differences are collected instead of stopping at the first, so one run lists every case
        // where the server and memory disagree.
        QStringList mismatches;
        int compared = 0;
        for (const Case& c : loadCases()) {
            if (c.errorAt >= 0)
                continue;
            // Only accepted texts get here, so parse is expected to succeed; casesOnRowsInMemory
            // already checks that.
            const Filter filter = Filter::parse(c.text, testColumns());
            QString error;
            const QStringList selected = serverIds(*db, filter, &error);
            QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("line %1: %2").arg(c.line).arg(error)));
            const QStringList evaluated = passingIds(filter);
            if (selected != evaluated)
                mismatches << QStringLiteral("line %1: %2\n  server: %3\n  memory: %4\n  where: %5")
                                  .arg(c.line)
                                  .arg(c.text.trimmed(), selected.join(u' '), evaluated.join(u' '), filter.toSql().where);
            ++compared;
        }
        // Guards against a file that loaded few or no accepted cases, which would make the loop
        // pass without checking anything.
        QVERIFY(compared > 50);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));

        // A table object whose rows are stale reads them through the filter: it holds only the
        // rows that pass, the same rows.
        vem::test::Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Proba"), QStringLiteral("ID"), QStringLiteral("ID"));
        for (const Case& c : loadCases()) {
            if (c.errorAt >= 0)
                continue;
            // Turning filtering off and refreshing leaves the table's rows stale, so the filtered
            // read that follows has to fetch through the WHERE clause.
            table->setFiltered(false);
            table->refresh();
            table->setFilter(c.text);
            table->setFiltered(true);
            QStringList read;
            for (table->first(); !table->eof(); table->next())
                read << table->asString(u"ID");
            read.sort();
            // rowsHeld must equal the rows shown: for a case passing 2 of 8 rows, holding 8 would
            // mean every row was read and then hidden. A blank text is exempt because it passes
            // every row.
            const bool throughServer = c.text.trimmed().isEmpty() || table->rowsHeld() == read.size();
            if (read != c.passing || !throughServer)
                mismatches << QStringLiteral("line %1: %2\n  table object: %3 of %4 rows held\n  expected: %5")
                                  .arg(c.line)
                                  .arg(c.text.trimmed(), read.join(u' '))
                                  .arg(table->rowsHeld())
                                  .arg(c.passing.join(u' '));
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));

        // An equality on a text column leaves the column bare, so that its index can serve it.
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE INDEX MEGN ON Proba (MEGN)")));
        const vem::db::FilterSql byName = Filter::parse(QStringLiteral("MEGN = 'csavar'"), testColumns()).toSql();
        QSqlQuery explain(db->connection());
        // possible_keys names MEGN only when the clause compares the column bare; a function
        // wrapped around the column would leave the index out.
        VEM_VERIFY_SQL(explain, explain.prepare(QStringLiteral("EXPLAIN SELECT ID FROM Proba WHERE ") + byName.where));
        for (const QVariant& value : byName.binds)
            explain.addBindValue(value);
        VEM_VERIFY_SQL(explain, explain.exec());
        QVERIFY(explain.next());
        QVERIFY2(explain.value(QStringLiteral("possible_keys")).toString().contains(QStringLiteral("MEGN")), qPrintable(byName.where));
    }

    // "<", "<=", ">" and ">=" on text compare in the column's collation, in memory as on the
    // server, and random texts (Hungarian letters in both cases, C1 controls, DEL, blanks,
    // NULL) are selected alike on both sides; "=" stays exact, and so do dates, whose range on
    // an indexed column is read through the index.
    void textOrderingFollowsTheCollationOnBothSides()
    {
        VEM_TEST_DATABASE(db);
        QSqlQuery q(db->connection());
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE TABLE Datumok (ID INT, DAT CHAR(10) NULL, MEGN CHAR(12) NULL, KEY DAT (DAT)) "
                                                "ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci")));
        // The seed is printed, so a failing data set can be rebuilt by putting the same seed into
        // the generator.
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("seed %u", seed);
        QRandomGenerator rng(seed);
        // These bytes replace roughly one character in twenty of a word (rng.bounded(20) == 0),
        // and half of the bytes changed in a damaged date.
        const QByteArray odd("\x7f\x80\x84\x9e\x01\x1f a\xe1" "A.-/:0");
        // latin2: á é í ó ö õ ú ü û and their capitals, blanks and the digraphs' letters.
        const QByteArray letters("aAbBcCsSzZeEoOuUvVyY \xe1\xc1\xe9\xc9\xed\xcd\xf3\xd3\xf6\xd6\xf5\xd5\xfa\xda\xfc\xdc\xfb\xdb");
        // Turns raw latin2 bytes into the characters the filter text will contain, one character
        // per byte.
        const auto latin2Text = [](const QByteArray& bytes) {
            QString text;
            for (const char b : bytes)
                text += QChar(vem::text::fromLatin2(static_cast<unsigned char>(b)));
            return text;
        };
        // The length is 1 to `most` bytes, because bounded(most) gives 0 to most - 1.
        const auto word = [&](int most) {
            QByteArray w;
            for (int n = 1 + rng.bounded(most); n > 0; --n)
                w += rng.bounded(20) == 0 ? odd[rng.bounded(odd.size())] : letters[rng.bounded(letters.size())];
            return w;
        };
        QStringList rows;
        for (int id = 0; id < 4000; ++id) {
            // A well-formed date first, from 2000.01.01 to 2030.12.28, with zero-padded month and
            // day, e.g. 2013.04.07.
            QByteArray v = QStringLiteral("%1.%2.%3")
                               .arg(2000 + rng.bounded(31))
                               .arg(1 + rng.bounded(12), 2, 10, QLatin1Char('0'))
                               .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                               .toLatin1();
            // Every third date has one byte replaced, and a third of those are then cut, possibly
            // to an empty text by truncate(0).
            if (id % 3 == 0) {
                const int at = rng.bounded(v.size());
                v[at] = rng.bounded(2) ? odd[rng.bounded(odd.size())] : char(1 + rng.bounded(255));
                if (rng.bounded(3) == 0)
                    v.truncate(rng.bounded(v.size() + 1));
            }
            // Values go in as hex literals converted to latin2, so each generated byte is stored
            // as it is, with no client conversion and no quoting to get wrong.
            const auto latin2 = [](const QByteArray& bytes) {
                return QStringLiteral("CONVERT(X'%1' USING latin2)").arg(QString::fromLatin1(bytes.toHex()));
            };
            // Every 97th id, from 0 to 3977, 42 rows in all, has both columns NULL.
            rows << (id % 97 == 0 ? QStringLiteral("(%1, NULL, NULL)").arg(id)
                                  : QStringLiteral("(%1, %2, %3)").arg(id).arg(latin2(v), latin2(word(8))));
        }
        // A single INSERT adds all 4000 rows.
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("INSERT INTO Datumok VALUES ") + rows.join(u',')));
        // Statistics are gathered, so the range plan checked by EXPLAIN at the end reflects this
        // data.
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("ANALYZE TABLE Datumok")));

        // The columns as a table object has them, each with its collation's order.
        vem::test::Workstation ws(*db);
        // The columns as a table object sees them, each with the collation the server reports.
        const QList<Column> columns = ws.connection.tableColumns(QStringLiteral("Datumok"));
        QCOMPARE(columns.value(1).collation, QStringLiteral("latin2_hungarian_ci"));
        // Gives the in-memory evaluation each column's collation; the same order is passed to
        // every Filter::parse below.
        const vem::db::TextOrder order = [&](int column) -> const vem::db::Collation& {
            return ws.connection.collation(columns[column].collation);
        };
        // A binary collation here would let the test pass without comparing through a collation at
        // all.
        QVERIFY(!order(1).isBinary());
        // Only DAT (column 1) and MEGN are read; every other index reads MEGN. number and boolean
        // are constants because these filters compare only text.
        struct Row : vem::db::RowValues {
            QVariant dat, megn;
            bool isNull(int c) const override { return (c == 1 ? dat : megn).isNull(); }
            double number(int) const override { return 0; }
            QString text(int c) const override { return (c == 1 ? dat : megn).toString(); }
            bool boolean(int) const override { return false; }
        };
        // Rows as the server returns them, so memory evaluates the same texts the server compares,
        // after their round trip through latin2.
        QMap<int, Row> stored;
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("SELECT ID, DAT, MEGN FROM Datumok")));
        while (q.next()) {
            Row& row = stored[q.value(0).toInt()];
            row.dat = q.value(1);
            row.megn = q.value(2);
        }
        // Returns the server's error text, or an empty string once the ids are added to *ids.
        const auto selected = [&](const Filter& filter, QSet<int>* ids) {
            const vem::db::FilterSql sql = filter.toSql();
            QSqlQuery select(db->connection());
            if (!select.prepare(QStringLiteral("SELECT ID FROM Datumok WHERE ") + sql.where))
                return select.lastError().text();
            for (const QVariant& value : sql.binds)
                select.addBindValue(value);
            if (!select.exec())
                return select.lastError().text();
            while (select.next())
                *ids << select.value(0).toInt();
            return QString();
        };

        QStringList texts;
        // Fixed literals cover a partial date, a trailing dot, other separators, a time, single
        // characters and a bare digit.
        QStringList dates{QStringLiteral("2024.03.15"), QStringLiteral("2024.03"), QStringLiteral("2"),
                          QStringLiteral("2024.03.15."), QStringLiteral("1999-12-31"), QStringLiteral("12:30"),
                          QStringLiteral("0"), QStringLiteral("2015/0")};
        const QString alphabet = QStringLiteral("0123456789.-/:");
        // Six random literals: a year followed by up to six digits or separators.
        for (int i = 0; i < 6; ++i) {
            QString literal = QString::number(2000 + rng.bounded(31));
            for (int n = rng.bounded(7); n > 0; --n)
                literal += alphabet[rng.bounded(alphabet.size())];
            dates << literal;
        }
        // Two-letter forms, accented capitals, a trailing blank and the empty text.
        QStringList names{QStringLiteral("V"), QStringLiteral("Sz"), QStringLiteral("sz"), QStringLiteral("Ü"), QStringLiteral("ö "),
                          QString()};
        // A quote is doubled, which is how a filter literal holds one, as in
        // textNeverReachesTheStatement.
        for (int i = 0; i < 8; ++i)
            names << latin2Text(word(5)).replace(u'\'', QStringLiteral("''"));
        // Each operator is tried against every date, every name and the column-to-column MEGN op
        // DAT. Below, each text is also tried inside not (...).
        for (const QString& op : {QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("=")}) {
            for (const QString& literal : std::as_const(dates))
                texts << QStringLiteral("DAT %1 '%2'").arg(op, literal);
            for (const QString& literal : std::as_const(names))
                texts << QStringLiteral("MEGN %1 '%2'").arg(op, literal);
            texts << QStringLiteral("MEGN %1 DAT").arg(op);
        }
        QStringList mismatches;
        for (const QString& comparison : std::as_const(texts))
            for (const QString& text : {comparison, QStringLiteral("not (%1)").arg(comparison)}) {
                const Filter filter = Filter::parse(text, columns, order);
                QSet<int> server;
                const QString error = selected(filter, &server);
                QVERIFY2(error.isEmpty(), qPrintable(text + QStringLiteral(": ") + error));
                QSet<int> evaluated;
                for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                    if (filter.matches(it.value()))
                        evaluated << it.key();
                if (server != evaluated) {
                    QStringList differing;
                    // The symmetric difference of the two sides; MEGN is shown in hex so the
                    // differing bytes are readable. It is never empty inside this branch, so
                    // first() has a value.
                    for (const int id : (server - evaluated) + (evaluated - server))
                        differing << QString::fromLatin1(stored[id].megn.toString().toLatin1().toHex());
                    mismatches << QStringLiteral("%1: %2 differ, e.g. %3").arg(text).arg(differing.size()).arg(differing.first());
                }
            }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));

        // The order a grid shows: Ü before V, É with the E's, letter case ignored; "=" exact.
        struct Case {
            const char* text;
            const char* name;
            bool passes;
        };
        // Each name becomes its own row of Nevek with ID equal to its index, so each query below
        // judges one name alone.
        const Case cases[] = {{"MEGN > 'V'", "Ütvefúró", false}, {"MEGN > 'V'", "Véső", true},    {"MEGN >= 'Sz'", "Érd", false},
                              {"MEGN >= 'Sz'", "szeg", true},    {"MEGN <= 'alma'", "ALMA", true}, {"MEGN < 'alma'", "ALMA", false},
                              {"MEGN = 'alma'", "ALMA", false},  {"MEGN <> 'alma'", "ALMA", true}};
        VEM_VERIFY_SQL(q, q.exec(QStringLiteral("CREATE TABLE Nevek (ID INT, MEGN CHAR(12) NULL) "
                                                "ENGINE = InnoDB CHARACTER SET latin2 COLLATE latin2_hungarian_ci")));
        for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
            QSqlQuery insert(db->connection());
            VEM_VERIFY_SQL(insert, insert.prepare(QStringLiteral("INSERT INTO Nevek VALUES (?, ?)")));
            insert.addBindValue(int(i));
            insert.addBindValue(QString::fromUtf8(cases[i].name));
            VEM_VERIFY_SQL(insert, insert.exec());
        }
        // Each case is judged both in memory, on a Row whose DAT is a fixed date, and on the
        // server. `ID = ?` comes before the clause, so its bind goes first.
        for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
            const Case& c = cases[i];
            const Filter filter = Filter::parse(QString::fromUtf8(c.text), columns, order);
            Row row;
            row.dat = QStringLiteral("2024.01.01");
            row.megn = QString::fromUtf8(c.name);
            QVERIFY2(filter.matches(row) == c.passes, c.text);
            const vem::db::FilterSql sql = filter.toSql();
            QSqlQuery one(db->connection());
            VEM_VERIFY_SQL(one, one.prepare(QStringLiteral("SELECT COUNT(*) FROM Nevek WHERE ID = ? AND ") + sql.where));
            one.addBindValue(int(i));
            for (const QVariant& value : sql.binds)
                one.addBindValue(value);
            VEM_VERIFY_SQL(one, one.exec());
            QVERIFY(one.next());
            QVERIFY2((one.value(0).toInt() == 1) == c.passes, c.text);
        }

        // A month's range on the indexed DAT must be read as a range through the DAT index, as
        // EXPLAIN's type and key show.
        const vem::db::FilterSql month =
            Filter::parse(QStringLiteral("DAT >= '2024.03.01' and DAT <= '2024.03.31'"), columns, order).toSql();
        QSqlQuery explain(db->connection());
        VEM_VERIFY_SQL(explain, explain.prepare(QStringLiteral("EXPLAIN SELECT ID FROM Datumok WHERE ") + month.where));
        for (const QVariant& value : month.binds)
            explain.addBindValue(value);
        VEM_VERIFY_SQL(explain, explain.exec());
        QVERIFY(explain.next());
        QCOMPARE(explain.value(QStringLiteral("type")).toString(), QStringLiteral("range"));
        QCOMPARE(explain.value(QStringLiteral("key")).toString(), QStringLiteral("DAT"));
        // A long date literal's range is no longer than the column: two values a character of it.
        QVERIFY(Filter::parse(QStringLiteral("DAT > '%1'").arg(QString(5000, u'7')), columns, order).toSql().binds.size() <= 2 + 2 * 10);
        // On MEGN the same 5000-character literal stays a single bind.
        QCOMPARE(Filter::parse(QStringLiteral("MEGN > '%1'").arg(QString(5000, u'x')), columns, order).toSql().binds.size(), 1);
    }

    // Nesting past the limit and texts past 64 kB are refused before anything walks them; a
    // long run of Or terms within the limit is parsed, evaluated and compiled without a deep
    // recursion, and selects the same rows as before.
    void limitsOfSizeAndNesting()
    {
        const QList<Column>& columns = testColumns();
        // nested(2) is "((SZUR = 1))": `depth` parentheses around one comparison.
        const auto nested = [](int depth) { return QString(depth, u'(') + QStringLiteral("SZUR = 1") + QString(depth, u')'); };
        QVERIFY(!Filter::parse(nested(Filter::maxNesting), columns).isEmpty());
        // Each of these must throw: one level over, far over, unbalanced openings, 101 Nots, and
        // 20,000 Or terms. The last is 12 characters a term, 240,000 characters in all, far past
        // the text limit.
        for (const QString& text : {nested(Filter::maxNesting + 1), nested(10000), QString(10000, u'(') + QStringLiteral("SZUR = 1"),
                                    QStringLiteral("not ").repeated(101) + QStringLiteral("SZUR = 1"),
                                    QStringLiteral("SZUR = 1 Or ").repeated(20000) + QStringLiteral("SZUR = 2")}) {
            try {
                Filter::parse(text, columns);
                QFAIL(qPrintable(text.left(40)));
            } catch (const FilterError&) {
            }
        }
        // Terms SZUR = 0, 1, 2 and so on, until within 40 characters of the limit. Each addition
        // is under 20 characters, so the text stays below maxTextLength.
        QString many = QStringLiteral("SZUR = 0");
        for (int i = 1; many.size() < Filter::maxTextLength - 40; ++i)
            many += QStringLiteral(" Or SZUR = %1").arg(i);
        const Filter wide = Filter::parse(many, columns);
        // On the test rows both select SZUR values 0, 7 and 123 (csavar, Csavar, oo, wild, blank)
        // and leave out -5, 123456 and NULL.
        QCOMPARE(passingIds(wide), passingIds(Filter::parse(QStringLiteral("SZUR >= 0 and SZUR < 5000"), columns)));
        const vem::db::FilterSql sql = wide.toSql();
        // One bind per term, so more than 4000 terms reached toSql.
        QVERIFY(sql.binds.size() > 4000);
        // A chain of one connective after another keeps its reading from the left.
        QCOMPARE(passingIds(Filter::parse(QStringLiteral("SZUR = 1 Or SZUR = 2 Xor SZUR = 2 Or OK = 'true'"), columns)),
                 passingIds(Filter::parse(QStringLiteral("((SZUR = 1 Or SZUR = 2) Xor SZUR = 2) Or OK = 'true'"), columns)));
    }

    // Every walk of a filter the limits take stays within its stack: the parser's, the
    // evaluation's, toSql's and the server's. A filter of exactly maxNesting levels, in each way
    // of nesting, selects the same rows in memory, through its WHERE clause and through a table
    // object; one level more is refused before anything walks it. Runs of one connective up to
    // the text limit stay shallow and are taken; a long alternation is refused early.
    void depthLimitHoldsForEveryWalk()
    {
        VEM_TEST_DATABASE(db);
        createTestTable(*db);
        if (QTest::currentTestFailed())
            return;
        // A filter text with the verdict the limits should give it.
        struct LimitCase {
            QString name;
            QString text;
            bool accepted;
            int errorAt = -1; // where a refusal is reported, when the case pins it
        };
        QList<LimitCase> cases;
        // Each shape gives two cases: exactly at the limit, which is accepted, and one level over,
        // which is refused.
        for (const Shape& shape : shapes)
            for (const int levels : {Filter::maxNesting, Filter::maxNesting + 1})
                cases.append({QStringLiteral("%1, %2 levels").arg(QLatin1StringView(shape.name)).arg(levels), shape.text(levels),
                              levels <= Filter::maxNesting});
        // 6,000 terms joined by Or and Xor in turn are 63 kB, within the text limit; the parse
        // stops at the connective that makes the level past the limit.
        LimitCase alternation{QStringLiteral("6000 terms of Or and Xor in turn"), QStringLiteral("ID='a'"), false};
        // The errorAt set just before term maxNesting + 1 is appended: the text then ends before "
        // or" or " xor", and the + 1 skips the blank, so the expected position is where that
        // connective's word starts.
        for (int i = 1; i < 6000; ++i) {
            if (i == Filter::maxNesting + 1)
                alternation.errorAt = int(alternation.text.size()) + 1;
            alternation.text += i % 2 ? QStringLiteral(" or ID='a'") : QStringLiteral(" xor ID='a'");
        }
        QVERIFY(alternation.text.size() <= Filter::maxTextLength);
        cases.append(alternation);
        // Runs of one connective, and And pairs under one Or, are only a level or two deep however
        // long, so each must be accepted.
        cases.append({QStringLiteral("Or run"), longRun(QStringLiteral(" Or "), [](int i) { return QStringLiteral("SZUR = %1").arg(i); }), true});
        cases.append({QStringLiteral("And run"), longRun(QStringLiteral(" and "), [](int i) { return QStringLiteral("SZUR <> %1").arg(i); }), true});
        cases.append({QStringLiteral("Xor run"), longRun(QStringLiteral(" Xor "), leaf), true});
        cases.append({QStringLiteral("And pairs joined by Or"),
                      longRun(QStringLiteral(" Or "), [](int i) { return leaf(i) + QStringLiteral(" And ") + leaf(i + 1); }), true});

        vem::test::Workstation ws(*db);
        auto table = ws.table(QStringLiteral("Proba"), QStringLiteral("ID"), QStringLiteral("ID"));
        // Every refusal must name the nesting limit; a refusal for size or syntax counts as a
        // failure.
        const QString tooDeep = QStringLiteral("nested deeper than %1 levels").arg(Filter::maxNesting);
        QStringList failures;
        for (const LimitCase& c : cases) {
            const QString name = QStringLiteral("%1 (%2 characters)").arg(c.name).arg(c.text.size());
            if (!c.accepted) {
                try {
                    Filter::parse(c.text, testColumns());
                    failures << name + QStringLiteral(": taken");
                } catch (const FilterError& e) {
                    const QString message = QString::fromStdString(e.what());
                    if (!message.contains(tooDeep) || (c.errorAt >= 0 && e.position() != c.errorAt))
                        failures << QStringLiteral("%1: %2 (at %3)").arg(name, message).arg(e.position());
                }
                // A table object refuses it the same way and is left unfiltered.
                table->setFilter(leaf(0));
                // A valid filter is turned on first, so the refusal below must also leave the
                // table object unfiltered.
                table->setFiltered(true);
                try {
                    table->setFilter(c.text);
                    failures << name + QStringLiteral(": taken by the table object");
                } catch (const FilterError&) {
                }
                if (table->filtered())
                    failures << name + QStringLiteral(": the table object stays filtered");
                continue;
            }

            // Held in an optional so that a parse error can be recorded and the case skipped.
            std::optional<Filter> filter;
            try {
                filter = Filter::parse(c.text, testColumns());
            } catch (const FilterError& e) {
                failures << name + QStringLiteral(": ") + QString::fromStdString(e.what());
                continue;
            }
            const QStringList memory = passingIds(*filter);
            QString error;
            const QStringList server = serverIds(*db, *filter, &error);
            // The WHERE clause must select the same ids as memory; no server error must occur,
            // whatever the depth.
            if (!error.isEmpty() || server != memory)
                failures << QStringLiteral("%1\n  server: %2%3\n  memory: %4").arg(name, server.join(u' '), error, memory.join(u' '));

            // A table object whose rows are stale reads through the WHERE clause.
            table->setFiltered(false);
            // The same stale-rows read as in serverSelectsTheSameRows. Holding as many rows as it
            // shows proves the filtering took place on the server.
            table->refresh();
            table->setFilter(c.text);
            table->setFiltered(true);
            QStringList read;
            for (table->first(); !table->eof(); table->next())
                read << table->asString(u"ID");
            read.sort();
            if (read != memory || table->rowsHeld() != read.size())
                failures << QStringLiteral("%1\n  table object: %2 of %3 rows held\n  memory: %4")
                                .arg(name, read.join(u' '))
                                .arg(table->rowsHeld())
                                .arg(memory.join(u' '));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void textNeverReachesTheStatement()
    {
        // A literal that looks like SQL is bound, never written into the clause, and a column
        // is written with the name the table gives it, whatever case the text used.
        const QString hostile = QStringLiteral("x' OR '1'='1");
        const Filter filter = Filter::parse(
            QStringLiteral("megn = 'x'' OR ''1''=''1' or \"tip\" <> '`); DROP TABLE Proba; --' or szur > '7'"),
            testColumns());
        const vem::db::FilterSql sql = filter.toSql();
        // The binds follow the literals in order, and '7' against the Int column SZUR is bound as
        // the number 7.0.
        QCOMPARE(sql.binds, (QVariantList{hostile, QStringLiteral("`); DROP TABLE Proba; --"), 7.0}));
        // One placeholder per bind and no literal text in the clause: every value travels as a
        // bind.
        QCOMPARE(sql.where.count(u'?'), sql.binds.size());
        QVERIFY2(!sql.where.contains(QStringLiteral("DROP")) && !sql.where.contains(u'\''), qPrintable(sql.where));
        QVERIFY2(sql.where.contains(QStringLiteral("`MEGN`")) && sql.where.contains(QStringLiteral("`TIP`"))
                     && sql.where.contains(QStringLiteral("`SZUR`")),
                 qPrintable(sql.where));
        // Names are written as the table spells them, upper case in backquotes, whatever case the
        // filter text used.
        QVERIFY(!sql.where.contains(QStringLiteral("megn")));
    }
};

// Builds main() without a GUI application object and runs FilterTest's slots.
QTEST_GUILESS_MAIN(FilterTest)
#include "filter_test.moc"
