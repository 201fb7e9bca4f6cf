// Search edits over a real table on the test server: the radio buttons that choose the column
// (tints, emptied and enabled edits, order, re-read, first row), begins-with searches with and
// without letter case, nearest-row searches, and the search whose one edit radio buttons switch.
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/column_search.h"
#include "platform/ui/exceptions.h"
#include "tests/db/db_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <map>

using namespace vem::forms;
using vem::test::Workstation;

namespace {
// Seven products, so each search has a known answer. In CIKKSZ order they run Almás, Ablak, alma,
// őrlemény, Zab, Citrom, Őszibarack. Citrom's NULL KODSZ puts it first in KODSZ order.
const QString productRows = QStringLiteral(
    "INSERT INTO Termek (MEGN, CIKKSZ, KODSZ) VALUES ('Ablak','B-200','100'),('alma','C-300','300'),"
    "('Almás','A-100','900'),('Citrom','F-600',NULL),('Őszibarack','Z-900','500'),"
    "('őrlemény','D-400','700'),('Zab','E-500','200')");
// In IRSZ order the towns run Budapest, Szentendre, Kecskemét, Aba, Zsira. In TELEP order they run
// Aba, Budapest, Kecskemét, Szentendre, Zsira, which is what the nearest-row checks trace through.
const QString settlementRows = QStringLiteral(
    "INSERT INTO Irsz (IRSZ, TELEP) VALUES ('1011','Budapest'),('2000','Szentendre'),('8127','Aba'),"
    "('9999','Zsira'),('6000','Kecskemét')");
// This caption is given to each ColumnSearch here and is expected again as the caption of the
// error box in the database-error test.
const QString errorCaption = QStringLiteral("Gyártó adat keresés:");

// The palette's Base role is the colour an edit's background is drawn with, so comparing it tells
// which edit carries the checked tint.
QColor base(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

// The upper half of an entry dialog: three search columns over the products, their grid
// columns 0 to 2.
struct Picker {
    // Owns the radios and edits as children. Declared first, it is destroyed last, after the
    // search and the table.
    QWidget host;
    QRadioButton* radios[3];
    QLineEdit* edits[3];
    // Filled by the tint callback, keyed by each column's grid index. Tests read it to see which
    // grid column got the checked colour.
    std::map<int, QColor> gridTints;
    std::unique_ptr<vem::db::Table> table;
    std::unique_ptr<ColumnSearch> search;

    // The table is handed to the search in the body, after the search exists and its tint callback
    // is set.
    explicit Picker(Workstation& ws)
        : table(ws.table(QStringLiteral("Termek"), QStringLiteral("MEGN"), QStringLiteral("MEGN")))
    {
        const char* fields[] = {"MEGN", "CIKKSZ", "KODSZ"};
        QList<SearchColumn> columns;
        for (int i = 0; i < 3; ++i) {
            radios[i] = new QRadioButton(&host);
            edits[i] = new QLineEdit(&host);
            // Radio i, edit i, field i and grid column i belong together. The fourth value is the
            // key the tint callback reports, as the gridTints checks show.
            columns.append({radios[i], edits[i], QString::fromLatin1(fields[i]), i});
        }
        search = std::make_unique<ColumnSearch>(columns, errorCaption);
        // The lambda captures this, so the callback writes into this Picker's own map.
        search->setTintGridColumn([this](int column, const QColor& color) { gridTints[column] = color; });
        search->setTable(table.get());
    }
    // Tests tell where the cursor stands by the MEGN of the current row.
    QString product() const { return table->asString(u"MEGN"); }
};
} // namespace

class ColumnSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tables are created once for the whole run; their rows are refilled before each test.
    void initTestCase()
    {
        VEM_TEST_DATABASE(db);
        m_db = std::move(db);
        VEM_EXEC(m_db,
                 QStringLiteral("CREATE TABLE Termek (MEGN CHAR(30) NULL, CIKKSZ CHAR(15) NULL, KODSZ CHAR(15) NULL,"
                                " INDEX MEGN (MEGN)) ENGINE = InnoDB"),
                 QStringLiteral("CREATE TABLE Irsz (IRSZ CHAR(4) NULL, TELEP CHAR(38) NULL, INDEX IRSZ (IRSZ))"
                                " ENGINE = InnoDB"));
        m_ws = std::make_unique<Workstation>(*m_db);
    }
    // Deleting and reinserting before every test keeps rows added by one test (Banán, Budapest I)
    // out of the next.
    void init()
    {
        VEM_EXEC(m_db, QStringLiteral("DELETE FROM Termek"), productRows, QStringLiteral("DELETE FROM Irsz"),
                 settlementRows);
    }
    // The workstation was built over *m_db, so it is released first.
    void cleanupTestCase()
    {
        m_ws.reset();
        m_db.reset();
    }

    void radioChoosesTheColumn()
    {
        Picker p(*m_ws);
        // Before any column is chosen, none is checked.
        QCOMPARE(p.search->checkedIndex(), -1); // nothing happens at construction
        // The cursor on the last row and text in every edit let the checks below show that
        // choosing a column empties the edits and returns to the first row.
        p.table->last();
        for (QLineEdit* e : p.edits)
            e->setText(QStringLiteral("x"));
        // Another workstation adds a product; the column choice re-reads the table.
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ) VALUES ('Banán','A-050')"));

        // The click re-reads the table, so Banán counts, giving 8 rows. It orders by CIKKSZ, where
        // A-050 comes first, which puts Banán on record 1.
        p.radios[1]->click();
        QCOMPARE(p.search->checkedIndex(), 1);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(p.edits[i]->text().isEmpty());
            QCOMPARE(p.edits[i]->isEnabled(), i == 1);
            // Only the checked edit and its grid column get the tooltip background; the others
            // fall back to the window colour.
            QCOMPARE(base(p.edits[i]), i == 1 ? tooltipBackground() : windowColor());
            QCOMPARE(p.gridTints[i], i == 1 ? tooltipBackground() : windowColor());
        }
        QCOMPARE(p.table->indexFieldNames(), QStringLiteral("CIKKSZ"));
        QCOMPARE(p.table->recordCount(), 8);
        QCOMPARE(p.table->recNo(), 1);
        QCOMPARE(p.product(), QStringLiteral("Banán"));

        // Clicking the checked button again changes nothing.
        p.edits[1]->setText(QStringLiteral("D"));
        // Typing in the checked edit already searches: "D" finds D-400, őrlemény.
        QCOMPARE(p.product(), QStringLiteral("őrlemény"));
        p.radios[1]->click();
        QCOMPARE(p.edits[1]->text(), QStringLiteral("D"));
        QCOMPARE(p.product(), QStringLiteral("őrlemény"));

        // From code, also for the checked one: the reset of a dialog.
        p.search->selectSearchColumn(1);
        QVERIFY(p.edits[1]->text().isEmpty());
        QCOMPARE(p.product(), QStringLiteral("Banán"));
        p.search->selectSearchColumn(0);
        QVERIFY(p.radios[0]->isChecked());
        QCOMPARE(p.table->indexFieldNames(), QStringLiteral("MEGN"));
        // In MEGN order Ablak comes first.
        QCOMPARE(p.product(), QStringLiteral("Ablak"));
        QCOMPARE(base(p.edits[0]), tooltipBackground());
        QCOMPARE(base(p.edits[1]), windowColor());
        QCOMPARE(p.gridTints[1], windowColor());

        // This disables the radios as well as the edits.
        p.search->setControlsEnabled(false);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!p.radios[i]->isEnabled() && !p.edits[i]->isEnabled());
    }

    void choosingWithoutReread()
    {
        Picker p(*m_ws);
        // With re-reading off, a later choice only reorders the rows already held, so the Banán
        // inserted below never appears and the count stays 7.
        p.search->setRereadOnSelect(false);
        p.search->selectSearchColumn(0);
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Termek (MEGN, CIKKSZ) VALUES ('Banán','A-050')"));
        // Only the rows held are ordered again, also when the order does not change.
        for (int column : {1, 0, 0}) {
            p.table->last();
            p.search->selectSearchColumn(column);
            QCOMPARE(p.table->recordCount(), 7);
            QCOMPARE(p.table->recNo(), 1);
            QCOMPARE(p.table->indexFieldNames(), column ? QStringLiteral("CIKKSZ") : QStringLiteral("MEGN"));
        }
        QCOMPARE(p.product(), QStringLiteral("Ablak"));
    }

    void beginsWith_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("product"); // where the cursor ends; it starts on Zab
        QTest::newRow("case counts: lower") << 0 << false << "al" << "alma";
        QTest::newRow("case counts: capital") << 0 << false << "Al" << "Almás";
        QTest::newRow("case ignored") << 0 << true << "AL" << "alma";
        QTest::newRow("whole value") << 0 << false << "Almás" << "Almás";
        QTest::newRow("longer than the value") << 0 << false << "Almása" << "Zab";
        QTest::newRow("accented lower against capital, case counts") << 0 << false << "ősz" << "Zab";
        QTest::newRow("accented lower finds the capital, case ignored") << 0 << true << "ősz" << "Őszibarack";
        QTest::newRow("accented capital finds the lower, case ignored") << 0 << true << "ŐR" << "őrlemény";
        QTest::newRow("no match leaves the cursor") << 0 << false << "Q" << "Zab";
        QTest::newRow("another edit searches its own column") << 1 << false << "D" << "őrlemény";
        QTest::newRow("emptied: first row in the current order") << 2 << false << "" << "Ablak";
    }
    // The "-" first makes the later setText a change even when the row's text is empty. last()
    // then puts the cursor on Zab, the start point the data rows count from.
    void beginsWith()
    {
        QFETCH(int, column);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, text);
        Picker p(*m_ws);
        p.search->setMode(SearchMode::BeginsWith, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        // As after a dialog's reset: name column chosen, every edit enabled.
        p.search->selectSearchColumn(0);
        p.search->setControlsEnabled(true);
        p.edits[column]->setText(QStringLiteral("-"));
        p.table->last();
        p.edits[column]->setText(text);
        QTEST(p.product(), "product");
        QCOMPARE(p.table->indexFieldNames(), QStringLiteral("MEGN")); // the order stays
    }

    void eachKeyNarrowsTheSearch()
    {
        Picker p(*m_ws);
        p.search->selectSearchColumn(0);
        QTest::keyClicks(p.edits[0], QStringLiteral("AlmX"));
        // Typed key by key: "A" Ablak, "Al" Almás, "Alm" Almás, "AlmX" no match: stays.
        QCOMPARE(p.product(), QStringLiteral("Almás"));
        // Three Backspaces leave "A", and Ablak is the first name beginning with it.
        QTest::keyClick(p.edits[0], Qt::Key_Backspace);
        QTest::keyClick(p.edits[0], Qt::Key_Backspace);
        QTest::keyClick(p.edits[0], Qt::Key_Backspace);
        QCOMPARE(p.product(), QStringLiteral("Ablak"));
    }

    void checkedOnly()
    {
        Picker p(*m_ws);
        // With only the checked edit searching, text in edit 1 leaves the cursor on Ablak, the row
        // the choice of column 0 set.
        p.search->setCheckedOnly(true);
        p.search->selectSearchColumn(0);
        p.search->setControlsEnabled(true);
        p.edits[1]->setText(QStringLiteral("D"));
        QCOMPARE(p.product(), QStringLiteral("Ablak"));
        p.edits[0]->setText(QStringLiteral("Z"));
        QCOMPARE(p.product(), QStringLiteral("Zab"));
    }

    void nearest_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("order");
        // No name begins with B. Ablak, alma and Almás sort before it, so the nearest row is
        // Citrom.
        QTest::newRow("between two names") << 0 << "B" << "Citrom" << "MEGN";
        QTest::newRow("a beginning") << 0 << "alm" << "alma" << "MEGN";
        QTest::newRow("the name order ignores case") << 0 << "ŐS" << "Őszibarack" << "MEGN";
        QTest::newRow("after the last: the last") << 0 << "Zz" << "Zab" << "MEGN";
        // The nearest search orders the table by its own column first. In CIKKSZ order, "C"
        // reaches C-300, alma.
        QTest::newRow("another column is ordered first") << 1 << "C" << "alma" << "CIKKSZ";
        QTest::newRow("empty text: the first row, a NULL one too") << 2 << "" << "Citrom" << "KODSZ";
    }
    // There is no last() here, so a search that moves nowhere would leave the first row of the
    // MEGN order.
    void nearest()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, order);
        Picker p(*m_ws);
        p.search->setMode(SearchMode::Nearest);
        p.search->selectSearchColumn(0);
        p.search->setControlsEnabled(true);
        p.edits[column]->setText(QStringLiteral("-"));
        p.edits[column]->setText(text);
        QTEST(p.product(), "product");
        QCOMPARE(p.table->indexFieldNames(), order);
    }

    void databaseErrorIsShownUnderTheCaption_data()
    {
        QTest::addColumn<bool>("nearest");
        QTest::newRow("begins with") << false;
        QTest::newRow("nearest") << true;
    }
    void databaseErrorIsShownUnderTheCaption()
    {
        QFETCH(bool, nearest);
        // The table is opened and then dropped. Its rows are read only at the first search, so
        // that search fails on the server.
        VEM_EXEC(m_db, QStringLiteral("CREATE TABLE Eltunik (MEGN CHAR(30) NULL)"));
        auto table = m_ws->table(QStringLiteral("Eltunik"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        // The rows are read at the first search, after the table is gone.
        VEM_EXEC(m_db, QStringLiteral("DROP TABLE Eltunik"));
        QWidget host;
        auto* radio = new QRadioButton(&host);
        auto* edit = new QLineEdit(&host);
        // One column with grid index -1 and no tint callback set.
        ColumnSearch search({{radio, edit, QStringLiteral("MEGN"), -1}}, errorCaption);
        search.setTable(table.get());
        search.setMode(nearest ? SearchMode::Nearest : SearchMode::BeginsWith);
        vem::test::MessageScript script;
        script.expect(errorCaption, QStringLiteral("Hiba történt !!!"));
        // The text change runs the search, and the error must appear as a message under
        // errorCaption.
        edit->setText(QStringLiteral("a"));
        VEM_VERIFY_SCRIPT(script);
    }

    void switchedColumn()
    {
        auto table = m_ws->table(QStringLiteral("Irsz"), QStringLiteral("IRSZ"), QStringLiteral("TELEP"));
        QWidget host;
        auto* settlement = new QRadioButton(&host);
        auto* postCode = new QRadioButton(&host);
        auto* label = new QLabel(&host);
        auto* edit = new QLineEdit(&host);
        // One edit and one label shared by two fields. Each entry gives the radio, the field, the
        // label text and the edit's maximum length.
        SwitchedColumnSearch search(edit, label,
                                    {{settlement, QStringLiteral("TELEP"), QStringLiteral("Keresendő település"), 38},
                                     {postCode, QStringLiteral("IRSZ"), QStringLiteral("Keresendő irányítószám"), 4}},
                                    QStringLiteral("Település keresés:"));
        search.setTable(table.get());
        search.selectSearchColumn(0);
        QCOMPARE(label->text(), QStringLiteral("Keresendő település"));
        QCOMPARE(edit->maxLength(), 38);
        // "Sz" in TELEP order finds Szentendre.
        edit->setText(QStringLiteral("Sz"));
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Szentendre"));

        // The other column: re-read in its order, the edit emptied, which searches "": first row.
        VEM_EXEC(m_db, QStringLiteral("INSERT INTO Irsz VALUES ('1000','Budapest I')"));
        postCode->click();
        QCOMPARE(search.checkedIndex(), 1);
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(label->text(), QStringLiteral("Keresendő irányítószám"));
        QCOMPARE(edit->maxLength(), 4);
        QCOMPARE(table->indexFieldNames(), QStringLiteral("IRSZ"));
        QCOMPARE(table->asString(u"IRSZ"), QStringLiteral("1000"));
        // The length limit of 4 drops the fifth key, leaving "6000", which is Kecskemét.
        QTest::keyClicks(edit, QStringLiteral("60001"));
        QCOMPARE(edit->text(), QStringLiteral("6000"));
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Kecskemét"));

        // Back, with the edit already empty: nothing searches, the cursor stays on its row.
        edit->clear();
        table->last();
        settlement->click();
        QCOMPARE(table->indexFieldNames(), QStringLiteral("TELEP"));
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Zsira"));
        QCOMPARE(edit->maxLength(), 38);
    }

    void fixedColumnNearest()
    {
        // A maintenance dialog's search: one column, no radio buttons, nearest row.
        auto table = m_ws->table(QStringLiteral("Irsz"), QStringLiteral("IRSZ"), QStringLiteral("IRSZ"));
        // A null radio and a null label are accepted, and the single column counts as checked
        // without any selection.
        QLineEdit edit;
        SwitchedColumnSearch search(&edit, nullptr, {{nullptr, QStringLiteral("TELEP"), QString(), 38}},
                                    QStringLiteral("Település keresés:"));
        search.setTable(table.get());
        search.setMode(SearchMode::Nearest);
        QCOMPARE(search.checkedIndex(), 0);
        // The table was opened ordered by IRSZ; the first nearest search reorders it by TELEP.
        edit.setText(QStringLiteral("Sz"));
        QCOMPARE(table->indexFieldNames(), QStringLiteral("TELEP"));
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Szentendre"));
        // No town begins with C. Aba and Budapest sort before it, so Kecskemét is the nearest.
        edit.setText(QStringLiteral("C"));
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Kecskemét"));
        edit.setText(QStringLiteral("Zz"));
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Zsira"));
        // Empty text goes to the first row in TELEP order, Aba.
        edit.clear();
        QCOMPARE(table->asString(u"TELEP"), QStringLiteral("Aba"));
    }

private:
    std::unique_ptr<vem::test::TestDatabase> m_db;
    std::unique_ptr<Workstation> m_ws;
};

int main(int argc, char** argv)
{
    // The application object is created before the test object, and qExec runs every private slot
    // in turn.
    vem::ui::GuardedApplication app(argc, argv);
    ColumnSearchTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "column_search_test.moc"
