// The four filter builders (TForm105, TForm103, TForm104, TForm124) inside the application on a
// test server, driven through their controls with real focus changes: "Beállít" for every
// builder against the server's count for the same condition, refused texts, the status and the
// views' counts afterwards; the show handler, "Alaphelyzet", what is kept to the next opening,
// and a memo typed by hand against the rows rebuilding it.
#include "data/module/data_module.h"
#include "overviews/filter_builder.h"
#include "platform/db/table.h"
#include "tests/overviews/product_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

using namespace vem::test;
using vem::overviews::FilterBuilder;

namespace {

const QString refusedCaption = QStringLiteral("Szűrő beállítása:");
const QString refusedText = QStringLiteral("Hibás a szűrési feltétel !!!");
const QString untouched = QStringLiteral("-");

//! What a test needs to know of each builder: its server table, the column naming a row, the
//! captions of that column and of the town, and the views whose counts it writes.
struct Builder {
    const char* form;
    const char* table;
    const char* nameColumn;
    QString nameCaption;
    QStringList views;
    int rows;
    bool rebuildsOnEnter;
};

const QList<Builder>& builders()
{
    static const QList<Builder> list{
        {"Form105", "Termek", "MEGN", QStringLiteral("Megnevezés"), {QStringLiteral("Form78"), QStringLiteral("Form55")}, 5, false},
        {"Form103", "Szall", "SZALL", QStringLiteral("Szállító"), {QStringLiteral("Form60"), QStringLiteral("Form53")}, 3, true},
        {"Form104", "Gyarto", "GYART", QStringLiteral("Gyártó"), {QStringLiteral("Form56"), QStringLiteral("Form52")}, 3, true},
        {"Form124", "Cimtar", "NEV", QStringLiteral("Név"), {QStringLiteral("Form119"), QStringLiteral("Form121")}, 3, true},
    };
    return list;
}

const Builder& builder(const char* form)
{
    for (const Builder& b : builders())
        if (qstrcmp(b.form, form) == 0)
            return b;
    qFatal("no builder %s", form);
}

//! Products (O'Neil, Alma, Csavar of two manufacturers), suppliers, manufacturers and addresses,
//! each with a name holding a quote and a town left empty.
void seed(TestDatabase& db)
{
    seedProducts(db);
    VEM_EXEC(&db, QStringLiteral("UPDATE Gyarto SET TELEP = 'Pecs' WHERE GYART = 'Kert Kft'"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Gyarto (GYART, TELEP) VALUES ('O''Hara Zrt', 'Gyor'), ('Delta', '')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Szall (SZALL, TELEP) VALUES ('Alma Kft', 'Pecs'), ('Barack Bt', 'Gyor'), "
                                 "('O''Brien', 'Pecs'), ('Ures Bt', '')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP, TELEP) VALUES ('Kiss Anna', 'Ugyfel', 'Budapest'), "
                                 "('Nagy Bela', 'Szallito', 'Pecs'), ('O''Neil Kft', 'Ugyfel', 'Pecs'), ('Toth Ede', NULL, '')"));
}

FilterBuilder* builderForm(const char* form)
{
    return qobject_cast<FilterBuilder*>(vem::ui::formByName(QString::fromLatin1(form)));
}

QWidget* view(const QString& name)
{
    return qobject_cast<QWidget*>(vem::ui::formByName(name));
}

QLabel* countLabel(const QString& viewName)
{
    QWidget* v = view(viewName);
    return v ? v->findChild<QLabel*>(QStringLiteral("Label2")) : nullptr;
}

bool activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

//! Puts the focus into `control` as a click or Tab would, letting the focus events arrive.
void focus(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

//! A click of the mouse as the user's: the control takes the focus from the one holding it.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QCoreApplication::processEvents();
}

//! A condition row's four texts as typed: field, operator, value, connective.
using Row = std::array<QString, 4>;

//! Types each row into its controls, moving the focus through them as the user does.
void typeRows(FilterBuilder* b, const QList<Row>& rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        focus(b->comboBox(3 * r + 1));
        b->comboBox(3 * r + 1)->setEditText(row[0]);
        focus(b->comboBox(3 * r + 2));
        b->comboBox(3 * r + 2)->setEditText(row[1]);
        focus(b->edit(r + 1));
        b->edit(r + 1)->setText(row[2]);
        focus(b->comboBox(3 * r + 3));
        b->comboBox(3 * r + 3)->setEditText(row[3]);
    }
}

//! Replaces the memo's text by typing, the focus in the memo.
void typeMemo(FilterBuilder* b, const QString& text)
{
    focus(b->Memo1);
    b->Memo1->selectAll();
    QTest::keyClick(b->Memo1, Qt::Key_Delete);
    QTest::keyClicks(b->Memo1, text);
}

int serverCount(TestDatabase& db, const Builder& b, const QString& where)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(b.table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const QStringList rows = serverColumn(db, sql);
    bool ok = false;
    const int n = rows.value(0).toInt(&ok);
    return ok ? n : -1;
}

//! The builder shown and active, the table's filter off and the rows cleared.
FilterBuilder* openClean(const char* form)
{
    FilterBuilder* b = builderForm(form);
    if (!b)
        return nullptr;
    b->table()->setFiltered(false);
    b->show();
    b->BitBtn3->click();
    if (!activate(b))
        return nullptr;
    return b;
}

} // namespace

class FilterBuildersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // "Beállít" through each builder: the rows in view are the server's for the same condition,
    // a refused text is told and leaves the filter off, and afterwards the status shows the
    // flag and each showing view its count (a hidden one keeps its label).
    void applyThroughEachBuilder()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const struct {
            const char* form;
            const char* what;
            QList<Row> rows;
            bool on;
            QString where;     // the same condition in SQL; empty: every row
            bool refused;
            QString onlyRow;   // the one row left in view, by name
            int viewsShowing;  // how many of the builder's views show, the first ones
        } cases[] = {
            {"Form105", "two rows on", {{"Gyártó", "=", "Kert Kft", "And"}, {"Akt. készlet", ">", "5", ""}}, true,
             "GYART = 'Kert Kft' AND AKTK > 5", false, "Csavar", 2},
            {"Form105", "a quote in the value", {{"Megnevezés", "=", "O'Neil", ""}}, true, "MEGN = 'O''Neil'", false,
             "O'Neil", 1},
            {"Form105", "a view hidden", {{"Gyártó", "=", "Kert Kft", ""}}, true, "GYART = 'Kert Kft'", false, {}, 0},
            {"Form105", "off, any text", {{"Megnevezés", "=", "Alma", "And"}}, false, {}, false, {}, 1},
            {"Form105", "empty memo on", {}, true, {}, false, {}, 1},
            {"Form105", "connective at the end", {{"Gyártó", "=", "Kert Kft", "And"}}, true, {}, true, {}, 1},
            {"Form105", "bare value left empty", {{"Min. készlet", "=", "", ""}}, true, {}, true, {}, 1},
            {"Form105", "unknown column", {{"Súly", "=", "1", ""}}, true, {}, true, {}, 1},
            {"Form105", "typed like", {{"Megnevezés", "like", "O%", ""}}, true, {}, true, {}, 1},

            {"Form103", "two rows on", {{"Település", "=", "Pecs", "Or"}, {"Település", "=", "Gyor", ""}}, true,
             "TELEP = 'Pecs' OR TELEP = 'Gyor'", false, {}, 2},
            {"Form103", "a quote in the value", {{"Szállító", "=", "O'Brien", ""}}, true, "SZALL = 'O''Brien'", false,
             "O'Brien", 1},
            {"Form103", "a view hidden", {{"Település", "<>", "Pecs", ""}}, true, "TELEP <> 'Pecs'", false, {}, 0},
            {"Form103", "empty value quoted", {{"Település", "=", "", ""}}, true, "TELEP = ''", false, "Ures Bt", 1},
            {"Form103", "off, any text", {{"Település", "=", "Pecs", "Xor"}}, false, {}, false, {}, 1},
            {"Form103", "empty memo on", {}, true, {}, false, {}, 1},
            {"Form103", "connective at the end", {{"Település", "=", "Pecs", "Or"}}, true, {}, true, {}, 1},
            {"Form103", "no operator", {{"Település", "", "Pecs", ""}}, true, {}, true, {}, 1},
            {"Form103", "unknown column", {{"Város", "=", "Pecs", ""}}, true, {}, true, {}, 1},
            {"Form103", "typed like", {{"Szállító", "like", "A%", ""}}, true, {}, true, {}, 1},

            {"Form104", "two rows on", {{"Település", "=", "Pecs", "Or"}, {"Gyártó", "=", "Delta", ""}}, true,
             "TELEP = 'Pecs' OR GYART = 'Delta'", false, {}, 2},
            {"Form104", "a quote in the value", {{"Gyártó", "=", "O'Hara Zrt", ""}}, true, "GYART = 'O''Hara Zrt'", false,
             "O'Hara Zrt", 1},
            {"Form104", "a view hidden", {{"Gyártó", ">", "K", ""}}, true, "GYART > 'K'", false, {}, 0},
            {"Form104", "empty value quoted", {{"Település", "=", "", ""}}, true, "TELEP = ''", false, "Delta", 1},
            {"Form104", "off, any text", {{"Gyártó", "=", "", "And"}}, false, {}, false, {}, 1},
            {"Form104", "empty memo on", {}, true, {}, false, {}, 1},
            {"Form104", "connective at the end", {{"Gyártó", "=", "Delta", "And"}}, true, {}, true, {}, 1},
            {"Form104", "no operator", {{"Gyártó", "", "Delta", ""}}, true, {}, true, {}, 1},
            {"Form104", "unknown column", {{"Szállító", "=", "Delta", ""}}, true, {}, true, {}, 1},
            {"Form104", "typed like", {{"Gyártó", "like", "D%", ""}}, true, {}, true, {}, 1},

            {"Form124", "two rows on", {{"Típus", "=", "Ugyfel", "And"}, {"Település", "=", "Pecs", ""}}, true,
             "TIP = 'Ugyfel' AND TELEP = 'Pecs'", false, "O'Neil Kft", 2},
            {"Form124", "a quote in the value", {{"Név", "=", "O'Neil Kft", ""}}, true, "NEV = 'O''Neil Kft'", false,
             "O'Neil Kft", 1},
            {"Form124", "a view hidden", {{"Típus", "<>", "Ugyfel", ""}}, true, "TIP <> 'Ugyfel' OR TIP IS NULL", false, {},
             0},
            {"Form124", "empty value quoted", {{"Település", "=", "", ""}}, true, "TELEP = ''", false, "Toth Ede", 1},
            {"Form124", "off, any text", {{"Név", "", "", "Or"}}, false, {}, false, {}, 1},
            {"Form124", "empty memo on", {}, true, {}, false, {}, 1},
            {"Form124", "connective at the end", {{"Név", "=", "Kiss Anna", "Or"}}, true, {}, true, {}, 1},
            {"Form124", "no operator", {{"Név", "", "Kiss Anna", ""}}, true, {}, true, {}, 1},
            {"Form124", "unknown column", {{"Egyéb-A", "=", "x", ""}}, true, {}, true, {}, 1},
            {"Form124", "typed like", {{"Név", "like", "K%", ""}}, true, {}, true, {}, 1},
        };
        for (const auto& c : cases) {
            const QString tag = QStringLiteral("%1 %2").arg(QLatin1String(c.form), QLatin1String(c.what));
            const Builder& info = builder(c.form);
            FilterBuilder* b = builderForm(c.form);
            QVERIFY2(b, qPrintable(tag));
            b->table()->setFiltered(false);
            for (int i = 0; i < info.views.size(); ++i) {
                QWidget* v = view(info.views[i]);
                QVERIFY2(v && countLabel(info.views[i]), qPrintable(tag));
                v->setVisible(i < c.viewsShowing);
                countLabel(info.views[i])->setText(untouched);
            }
            QVERIFY2(openClean(c.form) == b, qPrintable(tag));

            typeRows(b, c.rows);
            click(c.on ? b->RadioButton1 : b->RadioButton2);
            {
                MessageScript messages;
                if (c.refused)
                    messages.expect(refusedCaption, refusedText);
                click(b->BitBtn2);
                QString why;
                QVERIFY2(messages.verify(&why), qPrintable(tag + QStringLiteral(": ") + why));
            }

            vem::db::Table* t = b->table();
            const bool on = c.on && !c.refused;
            QVERIFY2(t->filtered() == on, qPrintable(tag));
            QVERIFY2(b->Label2->text() == (on ? QStringLiteral("Bekapcsolva") : QStringLiteral("Kikapcsolva")),
                     qPrintable(tag + QStringLiteral(": ") + b->Label2->text()));
            const int expected = serverCount(*db, info, on ? c.where : QString());
            QVERIFY2(expected > 0, qPrintable(tag));
            QVERIFY2(t->recordCount() == expected,
                     qPrintable(QStringLiteral("%1: %2 rows in view, the server has %3").arg(tag).arg(t->recordCount()).arg(expected)));
            if (on && !c.where.isEmpty())
                QVERIFY2(expected < serverCount(*db, info, {}), qPrintable(tag + QStringLiteral(": hides nothing")));
            if (!c.onlyRow.isEmpty()) {
                QVERIFY2(t->recordCount() == 1, qPrintable(tag));
                QVERIFY2(t->asString(QString::fromLatin1(info.nameColumn)) == c.onlyRow, qPrintable(tag));
            }
            for (int i = 0; i < info.views.size(); ++i) {
                const bool showing = i < c.viewsShowing;
                const QString label = countLabel(info.views[i])->text();
                QVERIFY2(label == (showing ? QString::number(expected) : untouched),
                         qPrintable(QStringLiteral("%1: %2 shows %3").arg(tag, info.views[i], label)));
                view(info.views[i])->hide();
            }
            b->close();
        }
        for (const Builder& info : builders())
            builderForm(info.form)->table()->setFiltered(false);
    }

    // Opening a builder shows the flag as it stands, whoever set it.
    void showFollowsTheFlagSetElsewhere()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const Builder& info : builders()) {
            FilterBuilder* b = builderForm(info.form);
            QVERIFY2(b, info.form);
            vem::db::Table* t = b->table();
            t->setFilter(QStringLiteral("%1 <> ''").arg(QLatin1String(info.nameColumn)));
            t->setFiltered(true);
            b->show();
            QVERIFY2(b->Label2->text() == QStringLiteral("Bekapcsolva"), info.form);
            // The radio choice is the builder's own: the flag does not move it.
            QVERIFY2(b->RadioButton2->isChecked(), info.form);
            b->close();
            t->setFiltered(false);
            b->show();
            QVERIFY2(b->Label2->text() == QStringLiteral("Kikapcsolva"), info.form);
            b->close();
        }
    }

    // "Alaphelyzet" clears the builder only: the filter in force stays, with its status and
    // its rows; the next "Beállít" then switches it off.
    void resetAloneThenApply()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const Builder& info : builders()) {
            FilterBuilder* b = openClean(info.form);
            QVERIFY2(b, info.form);
            vem::db::Table* t = b->table();
            typeRows(b, {{info.nameCaption, QStringLiteral("<>"), QStringLiteral("zzz"), QStringLiteral("And")},
                         {info.nameCaption, QStringLiteral("<"), QStringLiteral("M"), QString()}});
            click(b->RadioButton1);
            click(b->BitBtn2);
            const QString where = QStringLiteral("%1 < 'M'").arg(QLatin1String(info.nameColumn));
            const int filteredRows = serverCount(*db, info, where);
            QVERIFY2(t->filtered() && t->recordCount() == filteredRows, info.form);
            QVERIFY2(filteredRows < serverCount(*db, info, {}), info.form);

            click(b->BitBtn3);
            QVERIFY2(b->Memo1->toPlainText().isEmpty() && b->RadioButton2->isChecked(), info.form);
            for (int n = 1; n <= 3 * info.rows; ++n)
                QVERIFY2(b->comboBox(n)->currentText().isEmpty() && b->comboBox(n)->currentIndex() == -1, info.form);
            for (int n = 1; n <= info.rows; ++n)
                QVERIFY2(b->edit(n)->text().isEmpty(), info.form);
            QVERIFY2(t->filtered() && t->recordCount() == filteredRows, info.form);
            QVERIFY2(b->Label2->text() == QStringLiteral("Bekapcsolva"), info.form);

            click(b->BitBtn2);
            QVERIFY2(!t->filtered() && t->recordCount() == serverCount(*db, info, {}), info.form);
            QVERIFY2(b->Label2->text() == QStringLiteral("Kikapcsolva"), info.form);
            b->close();
        }
    }

    // Closing and opening again keeps the rows, the memo and the radio choice as left.
    void rowsMemoAndChoiceKeptToTheNextOpening()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const Builder& info : builders()) {
            FilterBuilder* b = openClean(info.form);
            QVERIFY2(b, info.form);
            const QList<Row> rows = {{info.nameCaption, QStringLiteral("<>"), QStringLiteral("O'x"), QStringLiteral("Or")},
                                     {QStringLiteral("typed"), QStringLiteral(">="), QStringLiteral("1"), QString()}};
            typeRows(b, rows);
            click(b->RadioButton1);
            const QString memo = b->Memo1->toPlainText();
            QVERIFY2(memo.contains(QStringLiteral("'O''x'")), qPrintable(memo));
            click(b->BitBtn1);
            QVERIFY2(!b->isVisible(), info.form);
            b->show();
            QVERIFY2(activate(b), info.form);
            for (int r = 0; r < rows.size(); ++r) {
                QVERIFY2(b->comboBox(3 * r + 1)->currentText() == rows[r][0], info.form);
                QVERIFY2(b->comboBox(3 * r + 2)->currentText() == rows[r][1], info.form);
                QVERIFY2(b->edit(r + 1)->text() == rows[r][2], info.form);
                QVERIFY2(b->comboBox(3 * r + 3)->currentText() == rows[r][3], info.form);
            }
            // A typed text never joined a list.
            QVERIFY2(b->comboBox(4)->findText(QStringLiteral("typed")) == -1, info.form);
            QVERIFY2(b->Memo1->toPlainText() == memo, info.form);
            QVERIFY2(b->RadioButton1->isChecked(), info.form);
            b->close();
            b->table()->setFiltered(false);
        }
    }

    // A memo typed by hand is what "Beállít" takes while the focus is in it; once the focus
    // left a row control (or, in the three-row builders, entered one) the rows rebuild it.
    void memoTypedByHand()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        const struct {
            const char* form;
            QString rowsName; // the name the rows ask for
            QString handName; // the one the memo typed by hand asks for
        } cases[] = {
            {"Form105", QStringLiteral("Alma"), QStringLiteral("Csavar")},
            {"Form103", QStringLiteral("Alma Kft"), QStringLiteral("Barack Bt")},
            {"Form104", QStringLiteral("Kert Kft"), QStringLiteral("Delta")},
            {"Form124", QStringLiteral("Kiss Anna"), QStringLiteral("Nagy Bela")},
        };
        for (const auto& c : cases) {
            const Builder& info = builder(c.form);
            const QString column = QString::fromLatin1(info.nameColumn);
            FilterBuilder* b = openClean(c.form);
            QVERIFY2(b, c.form);
            vem::db::Table* t = b->table();
            typeRows(b, {{info.nameCaption, QStringLiteral("="), c.rowsName, QString()}});
            click(b->RadioButton1);
            const QString rebuilt = QStringLiteral("%1 = '%2' ").arg(column, c.rowsName);
            QCOMPARE(b->Memo1->toPlainText(), rebuilt);

            // Typed into the memo, pressed from there: the memo's text is the filter.
            const QString typed = QStringLiteral("%1 = '%2'").arg(column, c.handName);
            typeMemo(b, typed);
            click(b->BitBtn2);
            QVERIFY2(t->filtered() && t->recordCount() == 1 && t->asString(column) == c.handName, c.form);
            QCOMPARE(b->Memo1->toPlainText(), typed);

            // An unknown column typed by hand is refused like any other text.
            typeMemo(b, QStringLiteral("NINCS = 'x'"));
            {
                MessageScript messages;
                messages.expect(refusedCaption, refusedText);
                click(b->BitBtn2);
                VEM_VERIFY_SCRIPT(messages);
            }
            QVERIFY2(!t->filtered() && b->Label2->text() == QStringLiteral("Kikapcsolva"), c.form);

            // Typed again, then the focus goes into a row control: the three-row builders
            // rebuild the memo at once, the product builder once the control is left.
            typeMemo(b, typed);
            focus(b->edit(1));
            QCOMPARE(b->Memo1->toPlainText(), info.rebuildsOnEnter ? rebuilt : typed);
            focus(b->comboBox(3));
            QCOMPARE(b->Memo1->toPlainText(), rebuilt);
            click(b->BitBtn2);
            QVERIFY2(t->filtered() && t->recordCount() == 1 && t->asString(column) == c.rowsName, c.form);
            b->close();
            t->setFiltered(false);
        }
    }

    // A no-break space in a value (names pasted from web pages and spreadsheets carry one) is
    // kept, from the rows as from the memo typed by hand: the stored name is found, the one with
    // a plain blank is not.
    void noBreakSpaceKept()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        const QString name = QStringLiteral("Kiss\u00A0Anna");
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cimtar (NEV, TIP, TELEP) VALUES ('%1', 'Ugyfel', 'Budapest')").arg(name));
        RunningApp running(*db);
        FilterBuilder* b = openClean("Form124");
        QVERIFY(b);
        vem::db::Table* t = b->table();
        const auto inView = [t] {
            QStringList names;
            for (t->first(); !t->eof(); t->next())
                names << t->asString(u"NEV");
            return names;
        };
        typeRows(b, {{QStringLiteral("Név"), QStringLiteral("="), name, QString()}});
        click(b->RadioButton1);
        click(b->BitBtn2);
        QCOMPARE(inView(), QStringList{name});
        typeMemo(b, QStringLiteral("NEV = '%1' or TELEP = 'Pecs'").arg(name));
        click(b->BitBtn2);
        QCOMPARE(inView(), (QStringList{name, QStringLiteral("Nagy Bela"), QStringLiteral("O'Neil Kft")}));
        b->close();
        t->setFiltered(false);
    }

    // After "Beállít" from an overview opened from its search, the search's count shows the
    // rows its grid shows.
    void searchCountFollowsTheOverviewsFilter()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        for (const char* form : {"Form104", "Form103", "Form105"}) {
            const Builder& info = builder(form);
            QWidget* search = view(info.views[1]);
            QWidget* overview = view(info.views[0]);
            QVERIFY2(search && overview, form);
            search->show();
            overview->show();
            FilterBuilder* b = openClean(form);
            QVERIFY2(b, form);
            typeMemo(b, QStringLiteral("%1 = 'Delta' or %1 = 'Alma Kft' or %1 = 'Alma'").arg(QLatin1String(info.nameColumn)));
            click(b->RadioButton1);
            click(b->BitBtn2);
            QCOMPARE(b->table()->recordCount(), 1);
            QCOMPARE(countLabel(info.views[1])->text(), QStringLiteral("1"));
            QCOMPARE(countLabel(info.views[0])->text(), QStringLiteral("1"));
            b->close();
            overview->hide();
            search->hide();
            b->table()->setFiltered(false);
        }
    }

    // A text the server refuses to read through, or a read that fails, is told by "Beállít"
    // itself and leaves the filter off, not shown on over rows that never came.
    void failedReadSwitchesTheFilterOff()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        FilterBuilder* b = openClean("Form104");
        QVERIFY(b);
        vem::db::Table* t = b->table();
        typeMemo(b, QStringLiteral("GYART = 'Kert Kft'"));
        click(b->RadioButton1);
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Gyarto TO Gyarto_el"));
        {
            MessageScript messages;
            messages.expect(refusedCaption, refusedText);
            click(b->BitBtn2);
            VEM_VERIFY_SCRIPT(messages);
        }
        QVERIFY(!t->filtered());
        QCOMPARE(b->Label2->text(), QStringLiteral("Kikapcsolva"));
        VEM_EXEC(db, QStringLiteral("RENAME TABLE Gyarto_el TO Gyarto"));
        click(b->BitBtn2);
        QVERIFY(t->filtered() && t->recordCount() == 1);
        QCOMPARE(b->Label2->text(), QStringLiteral("Bekapcsolva"));

        // A connection lost is told as one; the text is not blamed for it.
        QSqlQuery ids(db->connection());
        QVERIFY(ids.exec(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1' AND ID <> CONNECTION_ID()")
                             .arg(db->name())));
        while (ids.next())
            VEM_EXEC(db, QStringLiteral("KILL %1").arg(ids.value(0).toLongLong()));
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
            click(b->BitBtn2);
            VEM_VERIFY_SCRIPT(messages);
        }
        b->close();
        t->setFiltered(false);
    }
};

QTEST_MAIN(FilterBuildersTest)
#include "filter_builders_test.moc"
