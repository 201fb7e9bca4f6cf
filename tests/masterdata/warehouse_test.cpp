// The warehouse dialogs inside the application: the slot letter a new warehouse takes, shown
// when the name is left and taken again under the slot lock when stored, also by two
// workstations at once, and without waiting for a workstation of another database; the add
// dialog's refusals and what it stores; renaming and changing a warehouse; the view dialog;
// choosing the current warehouse.
#include "app/main_window.h"
#include "masterdata/warehouse_add_dialog.h"
#include "masterdata/warehouse_choice_dialog.h"
#include "masterdata/warehouse_modify_dialog.h"
#include "masterdata/warehouse_rename_dialog.h"
#include "masterdata/warehouse_slots.h"
#include "masterdata/warehouse_view_dialog.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/forms/db_edit.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_lookup_combo_box.h"
#include "platform/forms/db_memo.h"
#include "platform/forms/db_text.h"
#include "platform/forms/hints.h"
#include "platform/text/date_text.h"
#include "platform/ui/exceptions.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::masterdata::TForm19;
using vem::masterdata::TForm20;
using vem::masterdata::TForm21;
using vem::masterdata::TForm28;
using vem::masterdata::TForm29;
using Action = vem::forms::DbNavigator::Action;

namespace {

// Captions and texts of the message boxes the dialogs raise. MessageScript compares them word for
// word, so any change of wording in the dialogs must be made here as well. attention is the
// caption that comes with each of the other three texts.
const QString attention = QStringLiteral("Figyelem:");
const QString maximumReached = QStringLiteral("Maximum 10 vemsor hozható létre !!!");
const QString emptyTable = QStringLiteral("Üres a vemsor adattábla !");
const QString nameTaken = QStringLiteral("Már szerepel ilyen nevű vemsor az adatállományban !!!");

// Looks up a form of the current registry by its object name and casts it to T. It returns null,
// with a warning, when no form has that name or the form is of another type. Tests that go on to
// use the result put a QVERIFY on it first.
template <typename T>
T* dialog(const QString& objectName)
{
    // qobject_cast yields null for a wrong type as well as for a null object, so one check covers
    // both cases.
    auto* d = qobject_cast<T*>(vem::ui::formByName(objectName));
    if (!d)
        qWarning("no %s", qPrintable(objectName));
    return d;
}

// Rows of Vemsor as another workstation writes them: a name and its slot code each.
QString warehouseRows(const QList<std::pair<QString, QString>>& rows)
{
    // All rows go into one INSERT, and each gets the type 'Bolt', KERT 0 and an empty KERTDAT.
    // They all share a fixed creation date, which modifying reads back through DBText1. For
    // {("Alsó","A")}, one values tuple is appended with the name in the first column and the code
    // in the fourth.
    QStringList values;
    for (const auto& [name, code] : rows)
        values << QStringLiteral("('%1', 'Bolt', '2026.01.02', '%2', 0, '')").arg(name, code);
    return QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, VEMZKOD, KERT, KERTDAT) VALUES ") + values.join(u',');
}

// Makes one row per character of codes, naming it after its letter so the names stay distinct. For
// example, "ABD" gives ("Raktár A","A"), ("Raktár B","B") and ("Raktár D","D").
QList<std::pair<QString, QString>> rowsOnSlots(const QString& codes)
{
    QList<std::pair<QString, QString>> rows;
    for (const QChar c : codes)
        rows.append({QStringLiteral("Raktár ") + c, QString(c)});
    return rows;
}

// Reads Label12 to Label15 in order: a caption, the creation date, the trimmed name and the slot
// letter. A hidden label is reported as "-", so one comparison checks both visibility and text.
QStringList slotLabels(const TForm19* d)
{
    QStringList shown;
    for (const QLabel* l : {d->Label12, d->Label13, d->Label14, d->Label15})
        shown << (l->isHidden() ? QStringLiteral("-") : l->text());
    return shown;
}

// A second workstation: a registry of its own with a data module connected to the same
// database and its own add dialog, bound while its registry is current.
struct SecondWorkstation {
    // Order matters here. The connection is opened and the tables are loaded before the add dialog
    // exists, and bindAll runs while this registry is current so that the dialog binds to this
    // data module. The previous registry is then restored, so formByName in the test keeps finding
    // the first workstation's forms.
    explicit SecondWorkstation(TestDatabase& db)
    {
        vem::ui::FormRegistry* previous = vem::ui::FormRegistry::current();
        data = registry.create<vem::data::TDataModule2>();
        data->UniConnection1->setSettings({db.server().host, db.server().port, db.server().user, db.server().password, db.name()});
        data->UniConnection1->open();
        data->openTables();
        add = registry.create<TForm19>();
        vem::ui::FormRegistry::setCurrent(&registry);
        registry.bindAll();
        vem::ui::FormRegistry::setCurrent(previous);
    }
    // data and add point at objects that registry created. They are valid only while this struct
    // lives.
    vem::ui::FormRegistry registry;
    vem::data::TDataModule2* data = nullptr;
    TForm19* add = nullptr;
};

// The slot lock as the server names it: scoped to the database.
const QString slotLockName = QStringLiteral("CONCAT(DATABASE(), '.', 'vemsor_slot')");

// IS_FREE_LOCK returns 1 only while no connection holds the named lock. After each store or
// refusal, the tests call this to prove the add dialog did not leave the lock held.
bool lockIsFree(TestDatabase& db)
{
    return serverColumn(db, QStringLiteral("SELECT IS_FREE_LOCK(%1)").arg(slotLockName)) == QStringList{QStringLiteral("1")};
}

} // namespace

class WarehouseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // From here on, any message box or modal dialog that no script expects fails the test. Clicks
    // made without a script therefore also assert that no box appeared.
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Slots are the letters A to J, matched without regard to case. Anything else, such as "",
    // "K", "AB" or a blank, takes no slot. For the codes a, b the first free slot is C. With all
    // ten letters present in any case, none is left.
    void firstFreeSlot_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("slot"); // empty: none left
        QTest::newRow("no warehouse") << QStringList{} << "A";
        QTest::newRow("a gap") << QStringList{"A", "B", "D"} << "C";
        QTest::newRow("first freed") << QStringList{"B", "C", "D", "E", "F", "G", "H", "I", "J"} << "A";
        QTest::newRow("out of order") << QStringList{"C", "A", "B"} << "D";
        QTest::newRow("lower case counts") << QStringList{"a", "b"} << "C";
        QTest::newRow("no slot letters") << QStringList{"", "K", "Z", "AB", " "} << "A";
        QTest::newRow("all ten") << QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"} << "";
        QTest::newRow("all ten, mixed case") << QStringList{"a", "B", "c", "D", "e", "F", "g", "H", "i", "j"} << "";
        QTest::newRow("the last one") << QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I"} << "J";
    }
    // firstFreeSlot gives no value when all ten slots are used. That is mapped to an empty string
    // so it can be compared with the data column.
    void firstFreeSlot()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, slot);
        const std::optional<QChar> got = vem::masterdata::firstFreeSlot(codes);
        QCOMPARE(got ? QString(*got) : QString(), slot);
    }

    // Checks captions, hints, grid columns and input lengths of the forms as the application
    // builds them. No database or dialog is shown for this.
    void asBuilt()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        struct Text {
            const char* form;
            const char* child; // empty: the window title
            QString text;      // the caption, or the hint when `hint` is set
            bool hint = false;
        };
        // Form21.BitBtn2 and Form28.BitBtn2 appear twice on purpose, once for the button caption
        // and once, with hint set, for its hint.
        const Text texts[] = {
            {"Form19", "", QStringLiteral("Vemsor adatok felvétele /vemsor létrehozása/:")},
            {"Form19", "Label6", QStringLiteral("Bevételezésii bizonylat előtag")},
            {"Form19", "Label8", QStringLiteral("Vemsor közi átvezetési bizonylat előt.")},
            {"Form19", "BitBtn2", QStringLiteral("Megadott adatok tárolása !"), true},
            {"Form19", "BitBtn3", QStringLiteral("Megadott adatok elvetése !"), true},
            {"Form19", "BitBtn1", QStringLiteral("Befejezés !"), true},
            {"Form20", "", QStringLiteral("Vemsor adatok módosítása:")},
            {"Form20", "Label6", QStringLiteral("Bevételezésii bizonylat előtag")},
            {"Form20", "Label8", QStringLiteral("Vemsor közi átvezetési bizonylat előtag")},
            {"Form20", "Label13", QStringLiteral("Belső kód:")},
            {"Form20", "SpeedButton1", QStringLiteral("Név módosítása|Vemsor nevének módosítása !"), true},
            {"Form21", "", QStringLiteral("Vemsor nevének módosítása:")},
            {"Form21", "Label1", QStringLiteral("Vemsor név")},
            {"Form21", "BitBtn2", QStringLiteral("Beállít")},
            {"Form21", "BitBtn2", QStringLiteral("Kiadói név módosításának végrehajtása !"), true},
            {"Form21", "BitBtn3", QStringLiteral("Módosított kiadói névadat elvetése !"), true},
            {"Form29", "", QStringLiteral("Vemsor adatok áttekintése:")},
            {"Form29", "Label6", QStringLiteral("Bevételezési bizonylat előtag")},
            {"Form28", "", QStringLiteral("Vemsor kiválasztása /mozgás adatok rögzítéséhez/:")},
            {"Form28", "Label1", QStringLiteral("Választható vemsorak száma")},
            {"Form28", "BitBtn2", QStringLiteral("Választ")},
            {"Form28", "BitBtn2", QStringLiteral("Vemsor kiválasztása !"), true},
            {"Form28", "DBGrid1", QStringLiteral("Dupla klikk: Vemsor adatainak megtekintése|Dupla klikk: Vemsor adatainak megtekintése !"), true},
        };
        // Each entry is looked up afresh by form name, so a missing form fails with that name
        // rather than crashing.
        for (const Text& t : texts) {
            auto* form = qobject_cast<QWidget*>(vem::ui::formByName(QString::fromLatin1(t.form)));
            QVERIFY2(form, t.form);
            // *t.child is the first character of the C string, so an empty child selects the form
            // itself.
            QWidget* w = *t.child ? form->findChild<QWidget*>(QString::fromLatin1(t.child)) : form;
            const QString where = QStringLiteral("%1.%2").arg(QString::fromLatin1(t.form), QString::fromLatin1(t.child));
            QVERIFY2(w, qPrintable(where));
            QString got;
            // A hint takes precedence over the caption. A child that is neither a label nor a push
            // button leaves got empty, which fails unless the expected text is empty too.
            if (t.hint)
                got = vem::forms::hintOf(w);
            else if (!*t.child)
                got = w->windowTitle();
            else if (auto* label = qobject_cast<QLabel*>(w))
                got = label->text();
            else if (auto* button = qobject_cast<QPushButton*>(w))
                got = button->text();
            QVERIFY2(got == t.text, qPrintable(where + QStringLiteral(": ") + got));
        }
        // The choice grid's columns: field, title, width.
        auto* choice = dialog<TForm28>(QStringLiteral("Form28"));
        // Each column becomes "field title width", for example "RNEV Vemsor név 120". The list
        // order is the grid's column order, which choosingTheCurrentWarehouse relies on when it
        // expects RKBIZETAG at index 4.
        QStringList columns;
        for (const vem::forms::GridColumn& c : choice->DBGrid1->columns())
            columns << QStringLiteral("%1 %2 %3").arg(c.field, c.title).arg(c.width);
        QCOMPARE(columns, (QStringList{QStringLiteral("RNEV Vemsor név 120"), QStringLiteral("RTIP Vemsor típus 120"),
                                       QStringLiteral("BBIZETAG Bev. biz. el. tag 96"), QStringLiteral("KBIZETAG Kiad.. biz. el. tag 103"),
                                       QStringLiteral("RKBIZETAG Vemz. k.. biz. el. tag 120"), QStringLiteral("EA Egyéb - A 130"),
                                       QStringLiteral("EB Egyéb - B 130"), QStringLiteral("EC Egyéb - C 130")}));
        // Maximum lengths of the add dialog's inputs and the rename edit.
        auto* add = dialog<TForm19>(QStringLiteral("Form19"));
        // The add dialog's name edit (Edit1) and the rename edit both allow 15 characters, so a
        // name stored on adding can be renamed in full. The three prefixes allow 4 and the three
        // extra fields allow 20.
        QCOMPARE((QList<int>{add->Edit1->maxLength(), add->Edit2->maxLength(), add->Edit3->maxLength(), add->Edit4->maxLength(),
                             add->Edit5->maxLength(), add->Edit6->maxLength(), add->Edit7->maxLength(),
                             dialog<TForm21>(QStringLiteral("Form21"))->Edit1->maxLength()}),
                 (QList<int>{15, 4, 4, 4, 20, 20, 20, 15}));
    }

    // The rows are written straight to the server behind the dialog. The slot shown when leaving
    // the name therefore has to come from what is stored, not from rows the dialog already had.
    void leavingTheNameShowsTheSlotOfTheStoredRows()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp app(*db);
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        QVERIFY(d);
        d->show();
        // Before the name is left for the first time, all four slot labels are hidden.
        QCOMPARE(slotLabels(d), (QStringList{"-", "-", "-", "-"}));
        const QString today = vem::text::todayText();
        struct Case {
            const char* name;
            QString codes; // slot codes of the rows other workstations stored
            QString shown; // empty: the labels stay as they were
        };
        const Case cases[] = {
            {"no warehouse", QString(), QStringLiteral("A")},
            {"gap at C", QStringLiteral("ABD"), QStringLiteral("C")},
            {"A freed", QStringLiteral("BCDEFGHIJ"), QStringLiteral("A")},
            {"lower case stored", QStringLiteral("abc"), QStringLiteral("D")},
            {"ten warehouses", QStringLiteral("ABCDEFGHIJ"), QString()},
            {"ten in mixed case", QStringLiteral("aBcDeFgHiJ"), QString()},
        };
        for (const Case& c : cases) {
            VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor"));
            if (!c.codes.isEmpty())
                VEM_EXEC(db, warehouseRows(rowsOnSlots(c.codes)));
            // Calling FormShow on the shown dialog resets it as a fresh show would, hiding the
            // slot labels. That is why the two full cases expect all four hidden rather than the
            // previous case's values.
            d->FormShow();
            d->Edit1->setText(QStringLiteral("  Új raktár "));
            d->Edit1Exit();
            // The typed name "  Új raktár " is shown trimmed, next to today's date and the slot
            // letter.
            const QStringList expected = c.shown.isEmpty()
                                             ? QStringList{"-", "-", "-", "-"}
                                             : QStringList{QStringLiteral("Létrehozás dátuma:"), today, QStringLiteral("Új raktár"), c.shown};
            QVERIFY2(slotLabels(d) == expected, c.name);
        }
        // With all ten used, labels shown before stay as they were.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor WHERE VEMZKOD = 'J'"));
        d->Edit1->setText(QStringLiteral("Első"));
        d->Edit1Exit();
        QCOMPARE(slotLabels(d), (QStringList{QStringLiteral("Létrehozás dátuma:"), today, QStringLiteral("Első"), "J"}));
        // Adding "j" in lower case fills the tenth slot again. Leaving the name then finds nothing
        // free and touches no label, so "Első" and "J" remain although Edit1 now holds "Második".
        VEM_EXEC(db, warehouseRows({{QStringLiteral("Tizedik"), QStringLiteral("j")}}));
        d->Edit1->setText(QStringLiteral("Második"));
        d->Edit1Exit();
        QCOMPARE(slotLabels(d), (QStringList{QStringLiteral("Létrehozás dátuma:"), today, QStringLiteral("Első"), "J"}));
        // A slot is shown whether or not a name was typed.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor"));
        d->FormShow();
        d->Edit1Exit();
        QCOMPARE(slotLabels(d), (QStringList{QStringLiteral("Létrehozás dátuma:"), today, QString(), "A"}));
        d->hide();
    }

    // This goes through real focus changes rather than calling Edit1Exit. Typing alone shows no
    // slot; the slot appears only when Return moves focus on. With "A" stored, the slot shown is
    // "B".
    void leavingTheNameForAnotherControlChoosesTheSlot()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp app(*db);
        VEM_EXEC(db, warehouseRows(rowsOnSlots(QStringLiteral("A"))));
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        d->show();
        // Key clicks and setFocus act only in an active window, so the test waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Edit1->setFocus();
        QTest::keyClicks(d->Edit1, QStringLiteral("Pince"));
        QVERIFY(d->Label15->isHidden());
        QTest::keyClick(d->Edit1, Qt::Key_Return); // Enter moves on to the type list
        // mid(2) skips the caption and date labels and compares only the name and the slot.
        QCOMPARE(slotLabels(d).mid(2), (QStringList{QStringLiteral("Pince"), "B"}));
        d->hide();
    }

    // Every input except the description is stored trimmed: "  Fő raktár" becomes "Fő raktár" and
    // " BV " becomes "BV". The slot is A because the table starts empty.
    void storesTheWarehouseAndClearsTheDialog()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_rtip (RTIP) VALUES ('Bolt'), ('Központi')"));
        RunningApp app(*db);
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        d->show();
        // Label2 holds the number of stored warehouses, 0 at first.
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        d->Edit1->setText(QStringLiteral("  Fő raktár"));
        d->Edit1Exit();
        d->DBLookupComboBox1->setCurrentIndex(d->DBLookupComboBox1->findText(QStringLiteral("Központi")));
        d->Edit2->setText(QStringLiteral(" BV "));
        d->Edit3->setText(QStringLiteral("KI"));
        d->Edit4->setText(QStringLiteral("ÁT "));
        d->Edit5->setText(QStringLiteral(" egyik "));
        d->Edit6->setText(QStringLiteral("másik"));
        d->Edit7->setText(QStringLiteral("harmadik "));
        d->Memo1->setPlainText(QStringLiteral("  első sor\nmásodik sor  "));
        {
            // An empty script proves that storing raises no box at all.
            MessageScript none;
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(none);
        }
        // CONCAT_WS skips NULL arguments. The empty field between 0 and A therefore shows that
        // KERTDAT is stored as an empty string, not NULL.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT_WS('|', RNEV, RTIP, LRDAT, BBIZETAG, KBIZETAG, RKBIZETAG, "
                                                  "KERT, KERTDAT, VEMZKOD, EA, EB, EC) FROM Vemsor")),
                 QStringList{QStringLiteral("Fő raktár|Központi|%1|BV|KI|ÁT|0||A|egyik|másik|harmadik").arg(vem::text::todayText())});
        // The description as stored, latin2: untrimmed, its line break CR LF.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT HEX(RLEIR) FROM Vemsor")),
                 QStringList{QStringLiteral("2020656C73F520736F720D0A6DE1736F64696B20736F722020")});
        // Ready for the next one: the count, empty inputs, hidden slot labels.
        QCOMPARE(d->Label2->text(), QStringLiteral("1"));
        for (QLineEdit* e : {d->Edit1, d->Edit2, d->Edit3, d->Edit4, d->Edit5, d->Edit6, d->Edit7})
            QVERIFY(e->text().isEmpty());
        QVERIFY(d->Memo1->toPlainText().isEmpty());
        QCOMPARE(d->DBLookupComboBox1->currentIndex(), -1);
        QCOMPARE(slotLabels(d), (QStringList{"-", "-", "-", "-"}));
        // The slot lock is released after a successful store.
        QVERIFY(lockIsFree(*db));

        // The same name again, without a type: two warehouses may share a name.
        d->Edit1->setText(QStringLiteral("Fő raktár"));
        d->Edit1Exit();
        QCOMPARE(d->Label15->text(), QStringLiteral("B"));
        d->BitBtn2->click();
        // CONCAT would give NULL if RTIP were NULL. The trailing "/" therefore shows that a
        // missing type is stored as an empty string.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(RNEV, '/', VEMZKOD, '/', RTIP) FROM Vemsor ORDER BY VEMZKOD")),
                 (QStringList{QStringLiteral("Fő raktár/A/Központi"), QStringLiteral("Fő raktár/B/")}));
        d->hide();
    }

    // Each case starts from its own stored rows and expects either one message box, with nothing
    // stored, or a new row on a given slot.
    void refusalsOfTheAddDialog()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp app(*db);
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        d->show();
        struct Case {
            const char* name;
            QString codes;       // rows stored before
            QString typed;       // the name
            QString message;     // empty: stored
            QString storedSlot;  // the slot of the new row
        };
        const Case cases[] = {
            {"no name", QString(), QString(), QStringLiteral("Vemsor név megadása kötelező !!!"), QString()},
            {"blanks only", QString(), QStringLiteral("   "), QStringLiteral("Vemsor név megadása kötelező !!!"), QString()},
            {"ten warehouses", QStringLiteral("ABCDEFGHIJ"), QStringLiteral("Tizenegyedik"), maximumReached, QString()},
            {"nine, the tenth is stored", QStringLiteral("ABCDEFGHI"), QStringLiteral("Tizedik"), QString(), QStringLiteral("J")},
            {"nine with a gap", QStringLiteral("ABCEFGHIJ"), QStringLiteral("Tizedik"), QString(), QStringLiteral("D")},
        };
        for (const Case& c : cases) {
            VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor"));
            if (!c.codes.isEmpty())
                VEM_EXEC(db, warehouseRows(rowsOnSlots(c.codes)));
            d->FormShow();
            d->Edit1->setText(c.typed);
            d->Edit1Exit();
            MessageScript messages;
            if (!c.message.isEmpty())
                messages.expect(attention, c.message);
            d->BitBtn2->click();
            QString why;
            QVERIFY2(messages.verify(&why), qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + why));
            // The expected row count is the number of rows stored before, plus one when no message
            // is expected. "nine with a gap" stores 9 rows, expects 10, and the new row lands in
            // the gap at D. "ten warehouses" stays at 10.
            const int stored = int(c.codes.size()) + (c.message.isEmpty() ? 1 : 0);
            QVERIFY2(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vemsor")) == QStringList{QString::number(stored)}, c.name);
            if (!c.storedSlot.isEmpty())
                QVERIFY2(serverColumn(*db, QStringLiteral("SELECT VEMZKOD FROM Vemsor WHERE RNEV = '%1'").arg(c.typed))
                             == QStringList{c.storedSlot},
                         c.name);
            // The lock must be free after every case, including each refusal.
            QVERIFY2(lockIsFree(*db), c.name);
        }
        d->hide();
    }

    // BitBtn3 discards the typed data without storing and counts again from the server. The two
    // rows added behind the dialog make the count "2", and the slot labels are hidden.
    void elvetClearsTheInputsAndCountsAgain()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp app(*db);
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        d->show();
        d->Edit1->setText(QStringLiteral("Pince"));
        d->Edit1Exit();
        d->Edit5->setText(QStringLiteral("valami"));
        d->Memo1->setPlainText(QStringLiteral("leírás"));
        VEM_EXEC(db, warehouseRows(rowsOnSlots(QStringLiteral("AB"))));
        d->BitBtn3->click();
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QVERIFY(d->Edit1->text().isEmpty() && d->Edit5->text().isEmpty() && d->Memo1->toPlainText().isEmpty());
        QCOMPARE(slotLabels(d), (QStringList{"-", "-", "-", "-"}));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vemsor")), QStringList{"2"});
        d->hide();
    }

    // A slot shown on leaving the name is only a proposal. Storing takes the slot again under the
    // lock, so two workstations shown the same letter still store different ones.
    void theStoredSlotIsChosenAgainWhenStoring()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp app(*db);
        SecondWorkstation other(*db);
        auto* mine = dialog<TForm19>(QStringLiteral("Form19"));
        mine->show();
        other.add->show();
        // Both workstations are shown "A" at once.
        mine->Edit1->setText(QStringLiteral("Első"));
        mine->Edit1Exit();
        other.add->Edit1->setText(QStringLiteral("Második"));
        other.add->Edit1Exit();
        QCOMPARE(mine->Label15->text(), QStringLiteral("A"));
        QCOMPARE(other.add->Label15->text(), QStringLiteral("A"));
        // Mine stores first and takes A. The other workstation's store finds A taken and takes B,
        // although its label still said A.
        mine->BitBtn2->click();
        other.add->BitBtn2->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(VEMZKOD, ' ', RNEV) FROM Vemsor ORDER BY VEMZKOD")),
                 (QStringList{QStringLiteral("A Első"), QStringLiteral("B Második")}));
        // The other workstation's count after its own store includes the row mine stored.
        QCOMPARE(other.add->Label2->text(), QStringLiteral("2"));

        // Both shown "C"; the third workstation's row takes "C" meanwhile.
        mine->Edit1->setText(QStringLiteral("Harmadik"));
        mine->Edit1Exit();
        other.add->Edit1->setText(QStringLiteral("Negyedik"));
        other.add->Edit1Exit();
        // A third workstation takes "c" in lower case. The next free slot after it is D, since
        // case does not count.
        VEM_EXEC(db, warehouseRows({{QStringLiteral("Közbejött"), QStringLiteral("c")}}));
        // This time the other workstation stores first, so it gets D and mine gets E.
        other.add->BitBtn2->click();
        mine->BitBtn2->click();
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(VEMZKOD, ' ', RNEV) FROM Vemsor ORDER BY VEMZKOD, RNEV")),
                 (QStringList{QStringLiteral("A Első"), QStringLiteral("B Második"), QStringLiteral("c Közbejött"),
                              QStringLiteral("D Negyedik"), QStringLiteral("E Harmadik")}));

        // Nine stored and both shown "J": one of them gets it, the other is told none is left.
        VEM_EXEC(db, warehouseRows(rowsOnSlots(QStringLiteral("FGHI"))));
        mine->Edit1->setText(QStringLiteral("Tizedik"));
        mine->Edit1Exit();
        other.add->Edit1->setText(QStringLiteral("Tizenegyedik"));
        other.add->Edit1Exit();
        QCOMPARE(mine->Label15->text(), QStringLiteral("J"));
        QCOMPARE(other.add->Label15->text(), QStringLiteral("J"));
        // Mine takes J. The other's store then finds all ten slots used and refuses with
        // maximumReached, storing nothing.
        mine->BitBtn2->click();
        {
            MessageScript messages;
            messages.expect(attention, maximumReached);
            other.add->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vemsor")), QStringList{"10"});
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT RNEV FROM Vemsor WHERE VEMZKOD = 'J'")), QStringList{QStringLiteral("Tizedik")});
        QVERIFY(lockIsFree(*db));
        other.add->hide();
        mine->hide();
    }

    // The lock is taken on the test's own connection. The application's store, on its connection,
    // must wait for it and then fail with a lock conflict, leaving nothing written.
    void aWorkstationChoosingASlotHoldsTheOtherBack()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp app(*db);
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        d->show();
        // Another workstation is choosing a slot right now: its connection holds the lock.
        QSqlQuery hold(db->connection());
        // GET_LOCK with a timeout of 0 returns 1 immediately when the lock was taken.
        VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(slotLockName)) && hold.next());
        QCOMPARE(hold.value(0).toInt(), 1);
        QList<int> errors;
        // The store's error comes out of the click handler. This handler records its number and
        // checks that it is a lock conflict; any other exception is recorded as -1.
        vem::ui::setExceptionHandler([&](QObject*, std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const vem::db::DbError& error) {
                errors << error.number();
                QVERIFY(error.isLockConflict());
            } catch (...) {
                errors << -1;
            }
        });
        d->Edit1->setText(QStringLiteral("Várakozó"));
        d->Edit1Exit();
        QElapsedTimer waited;
        waited.start();
        d->BitBtn2->click();
        // The store must have blocked on the lock for at least 2.5 seconds rather than failing at
        // once.
        QVERIFY(waited.elapsed() >= 2500);
        QCOMPARE(errors, QList<int>{1205});
        // Nothing was stored, and the table was returned to Browse, so the failed store left no
        // pending insert.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT COUNT(*) FROM Vemsor")), QStringList{"0"});
        QCOMPARE(app.data().tbl_Vemsor->state(), vem::db::TableState::Browse);
        // Once the other is done, storing goes through; the name was kept for a second try.
        VEM_VERIFY_SQL(hold, hold.exec(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(slotLockName)));
        QCOMPARE(d->Edit1->text(), QStringLiteral("Várakozó"));
        // With the lock released, the same click stores the kept name on slot A and raises no
        // further error.
        d->BitBtn2->click();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(VEMZKOD, ' ', RNEV) FROM Vemsor")), QStringList{QStringLiteral("A Várakozó")});
        QVERIFY(lockIsFree(*db));
        d->hide();
    }

    // Both databases live on the same server. The lock name includes DATABASE(), so a lock held in
    // the other database must not delay this one.
    void anotherDatabaseChoosingASlotHoldsNothingBack()
    {
        VEM_SCHEMA_DATABASE(elsewhere);
        VEM_SCHEMA_DATABASE(db);
        // A workstation of another database on the same server is choosing a slot right now.
        vem::db::Connection other;
        other.setSettings({elsewhere->server().host, elsewhere->server().port, elsewhere->server().user,
                           elsewhere->server().password, elsewhere->name()});
        other.open();
        // held stays in scope until the end of the test, so the other database's lock is held
        // across the whole store.
        const vem::masterdata::SlotLock held(other);
        QVERIFY(!lockIsFree(*elsewhere));

        RunningApp app(*db);
        auto* d = dialog<TForm19>(QStringLiteral("Form19"));
        d->show();
        d->Edit1->setText(QStringLiteral("Saját"));
        d->Edit1Exit();
        // The other's lock stays held throughout: a store that waited for it would have been
        // refused at the end of its wait (an unscripted box) and stored nothing.
        d->BitBtn2->click();
        // The store went through on slot A. The lock of this database is free again, while the
        // other database's lock is still held.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(VEMZKOD, ' ', RNEV) FROM Vemsor")), QStringList{QStringLiteral("A Saját")});
        QVERIFY(lockIsFree(*db));
        QVERIFY(!lockIsFree(*elsewhere));
        d->hide();
    }

    // Each case opens the rename dialog from the modify dialog on the row "Felső" and types into
    // it. Refusals raise one box and write nothing; the last case renames.
    void renaming()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, warehouseRows({{QStringLiteral("Alsó"), QStringLiteral("A")}, {QStringLiteral("Felső"), QStringLiteral("B")}}));
        RunningApp app(*db);
        vem::db::Table& t = *app.data().tbl_Vemsor;
        auto* modify = dialog<TForm20>(QStringLiteral("Form20"));
        auto* rename = dialog<TForm21>(QStringLiteral("Form21"));
        QVERIFY(modify && rename);
        modify->show();
        // The modify dialog works on the current row of the application's table, so the row to
        // rename is chosen by moving the table.
        QVERIFY(t.locate(u"RNEV", QStringLiteral("Felső")));
        struct Case {
            const char* name;
            QString typed;
            QString caption; // empty: renamed
            QString message;
        };
        const Case cases[] = {
            {"blanks only", QStringLiteral("  "), attention, QStringLiteral("Vemsor nevének megadása kötelező !!!")},
            {"another's name", QStringLiteral("Alsó"), QStringLiteral("Hiba történt:"), nameTaken},
            {"unchanged", QStringLiteral("Felső"), QStringLiteral("Hiba történt:"), nameTaken},
            {"as typed", QStringLiteral(" Emelet"), QString(), QString()},
        };
        for (const Case& c : cases) {
            MessageScript messages;
            if (!c.caption.isEmpty())
                messages.expect(c.caption, c.message);
            ModalScript modal;
            // The script runs while Form21 is shown modally. Its edit must come prefilled with the
            // current name before the typed text replaces it.
            modal.expect(QStringLiteral("Form21"), [&](QDialog*) {
                // The prefilled name is "Felső" in every case, so no refusal has changed the row.
                QCOMPARE(rename->Edit1->text(), QStringLiteral("Felső"));
                rename->Edit1->setText(c.typed);
                rename->BitBtn2->click();
            });
            modify->SpeedButton1->click();
            QString why;
            QVERIFY2(modal.verify(&why) && messages.verify(&why), qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + why));
            if (!c.caption.isEmpty()) {
                // Back on the renamed row, nothing written.
                QVERIFY2(t.asString(u"RNEV") == QStringLiteral("Felső"), c.name);
                QVERIFY2(serverColumn(*db, QStringLiteral("SELECT RNEV FROM Vemsor ORDER BY VEMZKOD"))
                             == (QStringList{QStringLiteral("Alsó"), QStringLiteral("Felső")}),
                         c.name);
            }
        }
        // Renaming stores the name untrimmed, unlike adding, so the leading blank of " Emelet" is
        // kept.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT('[', RNEV, ']') FROM Vemsor ORDER BY VEMZKOD")),
                 (QStringList{QStringLiteral("[Alsó]"), QStringLiteral("[ Emelet]")}));
        QCOMPARE(t.asString(u"RNEV"), QStringLiteral(" Emelet"));
        QCOMPARE(modify->DBEdit1->text(), QStringLiteral(" Emelet"));
        // The old name is kept until the next show: "Elvet" puts it back.
        QCOMPARE(rename->oldName(), QStringLiteral("Felső"));
        rename->BitBtn3->click();
        QCOMPARE(rename->Edit1->text(), QStringLiteral("Felső"));
        modify->hide();
    }

    // Checks the modify dialog: its navigator, the read-only name, editing a prefix and the type,
    // and how every action answers once the table is empty.
    void modifying()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO T_rtip (RTIP) VALUES ('Bolt'), ('Központi')"));
        VEM_EXEC(db, warehouseRows({{QStringLiteral("Alsó"), QStringLiteral("A")}, {QStringLiteral("Felső"), QStringLiteral("B")}}));
        RunningApp app(*db);
        vem::db::Table& t = *app.data().tbl_Vemsor;
        auto* d = dialog<TForm20>(QStringLiteral("Form20"));
        d->show();
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QCOMPARE(d->DBNavigator1->visibleButtons(),
                 (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last, Action::Post, Action::Cancel, Action::Refresh}));
        QCOMPARE(d->DBNavigator1->hint(Action::Post), QStringLiteral("Tárolás|Tárolás !"));
        // The name edit is read-only, so a name changes only through the rename dialog.
        QVERIFY(d->DBEdit1->isReadOnly());
        d->DBNavigator1->button(Action::Last)->click();
        QCOMPARE(d->DBEdit1->text(), QStringLiteral("Felső"));
        QCOMPARE(d->DBText2->text(), QStringLiteral("B"));
        // DBText1 shows the creation date as it was stored.
        QCOMPARE(d->DBText1->text(), QStringLiteral("2026.01.02"));
        d->DBEdit3->selectAll();
        QTest::keyClicks(d->DBEdit3, QStringLiteral("BEV"));
        // Typing into a bound edit puts the table into Edit state before anything is posted.
        QCOMPARE(t.state(), vem::db::TableState::Edit);
        QCOMPARE(d->DBLookupComboBox1->currentText(), QStringLiteral("Bolt"));
        // The lookup lists the types in the order "Bolt", "Központi", so Key_Down moves to
        // "Központi".
        QTest::keyClick(d->DBLookupComboBox1, Qt::Key_Down); // the next type in the list
        QCOMPARE(d->DBLookupComboBox1->currentText(), QStringLiteral("Központi"));
        d->DBNavigator1->button(Action::Post)->click();
        // IFNULL is needed because Alsó's BBIZETAG was never set. Only Felső's prefix and type
        // change, and Felső keeps slot B.
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT CONCAT(RNEV, '/', IFNULL(BBIZETAG, ''), '/', RTIP, '/', VEMZKOD) FROM Vemsor ORDER BY VEMZKOD")),
                 (QStringList{QStringLiteral("Alsó//Bolt/A"), QStringLiteral("Felső/BEV/Központi/B")}));

        // Another workstation removes them all: refresh counts again, then no button acts.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor"));
        {
            MessageScript messages;
            messages.expect(attention, emptyTable);
            d->DBNavigator1->trigger(Action::Refresh);
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        // Label2 is overwritten before each action. Seeing "0" again proves that each action
        // itself counts again before refusing with emptyTable.
        for (Action a : {Action::First, Action::Last, Action::Post}) {
            d->Label2->setText(QStringLiteral("?"));
            MessageScript messages;
            messages.expect(attention, emptyTable);
            d->DBNavigator1->trigger(a);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(d->Label2->text(), QStringLiteral("0"));
        }
        {
            MessageScript messages;
            messages.expect(attention, emptyTable);
            // With the table empty, the rename button shows emptyTable and opens no dialog. An
            // unexpected modal would fail the test.
            d->SpeedButton1->click(); // no rename dialog opens
            VEM_VERIFY_SCRIPT(messages);
        }
        d->hide();
    }

    // SpeedButton1 on the add dialog and SpeedButton2 on the modify dialog share one hint, and
    // each opens Form6 modally.
    void theKButtonsOpenTheWarehouseTypes()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, warehouseRows(rowsOnSlots(QStringLiteral("A"))));
        RunningApp app(*db);
        auto* add = dialog<TForm19>(QStringLiteral("Form19"));
        auto* modify = dialog<TForm20>(QStringLiteral("Form20"));
        const QString hint = QStringLiteral("Vemsor típus karbantartás|Vemsor típus törzs karbantartása !");
        QCOMPARE(vem::forms::hintOf(add->SpeedButton1), hint);
        QCOMPARE(vem::forms::hintOf(modify->SpeedButton2), hint);
        for (QPushButton* k : {add->SpeedButton1, modify->SpeedButton2}) {
            ModalScript modal;
            // The empty handler only checks that Form6 is opened, then lets it close.
            modal.expect(QStringLiteral("Form6"), [](QDialog*) {});
            k->click();
            VEM_VERIFY_SCRIPT(modal);
        }
    }

    // Felső's slot is stored as lower-case "b", and choosing keeps it exactly as stored.
    void choosingTheCurrentWarehouse()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, warehouseRows({{QStringLiteral("Alsó"), QStringLiteral("A")}, {QStringLiteral("Felső"), QStringLiteral("b")}}));
        RunningApp app(*db);
        vem::app::TForm1* main = app.app.mainWindow();
        const vem::data::Workstation& ws = app.data().workstation();
        auto* d = dialog<TForm28>(QStringLiteral("Form28"));
        auto* view = dialog<TForm29>(QStringLiteral("Form29"));
        QVERIFY(d && view);
        d->show();
        QCOMPARE(d->Label1->text(), QStringLiteral("Választható vemsorak száma"));
        QCOMPARE(d->Label2->text(), QStringLiteral("2"));
        QVERIFY(d->DBGrid1->isReadOnly());
        // Columns are counted from 0, so RKBIZETAG is the fifth column, as in the list checked in
        // asBuilt.
        QCOMPARE(d->DBGrid1->columnOf(u"RKBIZETAG"), 4);
        // The grid follows the table's cursor, so locating "Felső" makes row 1 current.
        QVERIFY(app.data().tbl_Vemsor->locate(u"RNEV", QStringLiteral("Felső")));
        QCOMPARE(d->DBGrid1->currentRow(), 1);
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Művelet:"), QStringLiteral("Vemsor kiválasztása megtörtént !"));
            // Choosing copies the current row's slot and name into the workstation. The main
            // window's second panel then shows "name  -  slot".
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        QCOMPARE(ws.v_rkod(), QStringLiteral("b"));
        QCOMPARE(ws.v_rnev(), QStringLiteral("Felső"));
        QCOMPARE(main->panel(1)->text(), QStringLiteral("Felső  -  b"));

        // A double click shows the row in the view dialog, read-only.
        {
            ModalScript modal;
            // The view dialog shows the current row, with the same count, and lets the user browse
            // but not edit.
            modal.expect(QStringLiteral("Form29"), [&](QDialog*) {
                QCOMPARE(view->DBEdit1->text(), QStringLiteral("Felső"));
                QCOMPARE(view->DBText2->text(), QStringLiteral("b"));
                QCOMPARE(view->Label6->text(), QStringLiteral("Bevételezési bizonylat előtag"));
                QCOMPARE(view->Label2->text(), QStringLiteral("2"));
                QVERIFY(view->DBEdit3->isReadOnly() && view->DBMemo1->isReadOnly() && view->DBLookupComboBox1->isReadOnly());
                QCOMPARE(view->DBNavigator1->visibleButtons(), (QList<Action>{Action::First, Action::Prior, Action::Next, Action::Last}));
            });
            // The first click makes row 1 current, so the double click then opens the view dialog
            // on Felső.
            const QRect cell = d->DBGrid1->visualRect(d->DBGrid1->model()->index(1, 0));
            QTest::mouseClick(d->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(d->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            VEM_VERIFY_SCRIPT(modal);
        }

        // No row shown: both empty.
        VEM_EXEC(db, QStringLiteral("DELETE FROM Vemsor"));
        // The application's table is refreshed so that the chooser sees the emptied table.
        app.data().tbl_Vemsor->refresh();
        {
            MessageScript messages;
            messages.expect(QStringLiteral("Művelet:"), QStringLiteral("Vemsor kiválasztása megtörtént !"));
            // Unlike the modify dialog, choosing on an empty table is not refused. It confirms as
            // usual and clears the slot and the name.
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(messages);
        }
        QVERIFY(ws.v_rkod().isEmpty() && ws.v_rnev().isEmpty());
        // With both values empty, the panel shows only the separator.
        QCOMPARE(main->panel(1)->text(), QStringLiteral("  -  "));
        d->hide();
    }
};

QTEST_MAIN(WarehouseTest)
#include "warehouse_test.moc"
