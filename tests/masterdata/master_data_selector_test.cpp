// The master-data selector: each procedure opens its dialog by object name, only the exact name
// opens anything, a name longer than may be typed opens when chosen from the list, the choice
// stays between openings, a dialog already showing is not shown again, and the product modify
// dialog opened from it does not offer it again.
#include "masterdata/master_data_selector.h"
#include "masterdata/product_add_dialog.h"
#include "masterdata/product_modify_dialog.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace vem::test;
using vem::masterdata::TForm158;

namespace {
const QString errorCaption = QStringLiteral("Hiba történt:");
const QString noSuchProcedure = QStringLiteral("Hibás (nem létező) eljárás !!!");

// The procedures in list order and the dialogs they open.
const QList<std::pair<QString, QString>> procedures = {
    {QStringLiteral("Ár típus"), QStringLiteral("Form3")},
    {QStringLiteral("Termék típus"), QStringLiteral("Form4")},
    {QStringLiteral("Termék csoport"), QStringLiteral("Form5")},
    {QStringLiteral("Vemsor típus"), QStringLiteral("Form6")},
    {QStringLiteral("Település"), QStringLiteral("Form7")},
    {QStringLiteral("Ország"), QStringLiteral("Form8")},
    {QStringLiteral("Gyártó - felvétel"), QStringLiteral("Form9")},
    {QStringLiteral("Gyártó - módosítás"), QStringLiteral("Form11")},
    {QStringLiteral("Gyártó - törlés"), QStringLiteral("Form10")},
    {QStringLiteral("Szállító - felvétel"), QStringLiteral("Form13")},
    {QStringLiteral("Szállító - módosítás"), QStringLiteral("Form15")},
    {QStringLiteral("Szállító - törlés"), QStringLiteral("Form14")},
    {QStringLiteral("Termék - felvétel"), QStringLiteral("Form24")},
    {QStringLiteral("Termék - módosítás"), QStringLiteral("Form25")},
    {QStringLiteral("Termék - törlés"), QStringLiteral("Form27")},
    {QStringLiteral("Vemsor - felvétel"), QStringLiteral("Form19")},
    {QStringLiteral("Vemsor - módosítás"), QStringLiteral("Form20")},
    {QStringLiteral("Vemsor - törlés"), QStringLiteral("Form23")},
};

// The selector among plain dialogs with the object names it opens, in a registry of its own:
// what it opens is found by name alone.
struct SelectorAmongStandIns {
    SelectorAmongStandIns() : previous(vem::ui::FormRegistry::current())
    {
        for (const auto& [item, form] : procedures)
            registry.create<QDialog>()->setObjectName(form);
        selector = registry.create<TForm158>();
        vem::ui::FormRegistry::setCurrent(&registry);
    }
    ~SelectorAmongStandIns() { vem::ui::FormRegistry::setCurrent(previous); }
    vem::ui::FormRegistry* previous;
    vem::ui::FormRegistry registry;
    TForm158* selector = nullptr;
};

// The user opens the list, moves to the item with the arrow keys and takes it with Enter.
void chooseFromList(QComboBox* box, const QString& item)
{
    const int row = box->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(row >= 0, qPrintable(item));
    box->showPopup();
    QAbstractItemView* list = box->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const int from = list->currentIndex().row();
    for (int i = from; i != row; i += row > from ? 1 : -1)
        QTest::keyClick(list, row > from ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}

// The user types over whatever the edit shows.
void typeOver(QComboBox* box, const QString& text)
{
    QLineEdit* edit = box->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar c : text) // keyClicks takes Latin-1 letters only
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

class MasterDataSelectorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void eachProcedureOpensItsDialog()
    {
        SelectorAmongStandIns s;
        TForm158* d = s.selector;
        QCOMPARE(d->windowTitle(), QStringLiteral("Törszadatok karbantartása:"));
        QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("Ár típus")); // as the application starts
        QStringList items;
        for (int i = 0; i < d->ComboBox1->count(); ++i)
            items << d->ComboBox1->itemText(i);
        QStringList expected;
        for (const auto& [item, form] : procedures)
            expected << item;
        QCOMPARE(items, expected);

        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        for (const auto& [item, form] : procedures) {
            d->ComboBox1->setCurrentText(item);
            QCOMPARE(d->ComboBox1->currentText(), item); // whole, whatever its length
            ModalScript modal;
            MessageScript messages;
            modal.expect(form, [&](QDialog*) { QVERIFY(d->isVisible()); }); // the selector stays behind it
            d->BitBtn2->click();
            VEM_VERIFY_SCRIPT(modal);
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(d->ComboBox1->currentText(), item);
        }
    }

    // Typed names open a dialog only when they equal an item exactly; no more than 16 characters
    // can be typed, so the longer items open only when chosen from the list.
    void onlyTheExactNameOpens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("opens"); // empty: refused
        QTest::newRow("exact") << QStringLiteral("Ár típus") << QStringLiteral("Ár típus") << QStringLiteral("Form3");
        QTest::newRow("lower-case first letter") << QStringLiteral("ár típus") << QStringLiteral("ár típus") << QString();
        QTest::newRow("a trailing blank") << QStringLiteral("Ország ") << QStringLiteral("Ország ") << QString();
        QTest::newRow("16 characters, exact") << QStringLiteral("Vemsor - törlés") << QStringLiteral("Vemsor - törlés")
                                              << QStringLiteral("Form23");
        QTest::newRow("a longer name cut at 16") << QStringLiteral("Szállító - módosítás") << QStringLiteral("Szállító - módos")
                                                 << QString();
        QTest::newRow("nothing") << QString() << QString() << QString();
    }
    void onlyTheExactNameOpens()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, opens);
        SelectorAmongStandIns s;
        TForm158* d = s.selector;
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QApplication::setActiveWindow(d);
        typeOver(d->ComboBox1, typed);
        QCOMPARE(d->ComboBox1->currentText(), shown);
        QTest::keyClick(d->ComboBox1->lineEdit(), Qt::Key_Return); // neither presses a button nor changes the text
        QCOMPARE(d->ComboBox1->currentText(), shown);
        ModalScript modal;
        MessageScript messages;
        if (opens.isEmpty())
            messages.expect(errorCaption, noSuchProcedure);
        else
            modal.expect(opens, [](QDialog*) {});
        d->BitBtn2->click();
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(messages);
    }

    // Closed and opened again, the selector shows the item chosen last and opens it again.
    void aLongItemChosenFromTheListIsKeptBetweenOpenings()
    {
        SelectorAmongStandIns s;
        TForm158* d = s.selector;
        ModalScript modal;
        modal.expect(QStringLiteral("Form158"), [&](QDialog*) {
            QApplication::setActiveWindow(d);
            chooseFromList(d->ComboBox1, QStringLiteral("Szállító - módosítás"));
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("Szállító - módosítás"));
            d->BitBtn2->click();
            d->BitBtn1->click();
        });
        modal.expect(QStringLiteral("Form15"), [](QDialog*) {});
        modal.expect(QStringLiteral("Form158"), [&](QDialog*) {
            QCOMPARE(d->ComboBox1->currentText(), QStringLiteral("Szállító - módosítás"));
            d->BitBtn2->click();
        });
        modal.expect(QStringLiteral("Form15"), [](QDialog*) {});
        for (int opening = 0; opening < 2; ++opening) {
            vem::ui::showModal(d);
            QVERIFY(!d->isVisible());
        }
        VEM_VERIFY_SCRIPT(modal);
    }

    // The product add dialog opens the selector; choosing the product add procedure there
    // does not show that dialog a second time, and another procedure still opens.
    void theDialogItWasOpenedFromIsNotShownAgain()
    {
        VEM_SCHEMA_DATABASE(db);
        RunningApp running(*db);
        auto* product = vem::ui::form<vem::masterdata::TForm24>();
        auto* selector = vem::ui::form<TForm158>();
        QVERIFY(product && selector);
        QCOMPARE(vem::ui::formByName(QStringLiteral("Form158")), selector);
        ModalScript modal;
        MessageScript messages;
        modal.expect(QStringLiteral("Form24"), [&](QDialog*) { product->SpeedButton2->click(); });
        modal.expect(QStringLiteral("Form158"), [&](QDialog*) {
            chooseFromList(selector->ComboBox1, QStringLiteral("Termék - felvétel"));
            selector->BitBtn2->click();
            QVERIFY(product->isVisible());
            chooseFromList(selector->ComboBox1, QStringLiteral("Termék csoport"));
            selector->BitBtn2->click();
        });
        modal.expect(QStringLiteral("Form5"), [](QDialog*) {});
        vem::ui::showModal(product);
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(messages);
    }

    // The product modify dialog opened from the selector cannot open the selector again: its
    // "T" is off then, and on when the dialog is opened otherwise.
    void productModifyOpenedFromTheSelector()
    {
        VEM_SCHEMA_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Termek (MEGN) VALUES ('Csavar')"));
        RunningApp running(*db);
        auto* modify = vem::ui::form<vem::masterdata::TForm25>();
        auto* selector = vem::ui::form<TForm158>();
        QVERIFY(modify && selector);
        ModalScript modal;
        modal.expect(QStringLiteral("Form158"), [&](QDialog*) {
            chooseFromList(selector->ComboBox1, QStringLiteral("Termék - módosítás"));
            selector->BitBtn2->click();
        });
        modal.expect(QStringLiteral("Form25"), [&](QDialog*) { QVERIFY(!modify->SpeedButton3->isEnabled()); });
        modal.expect(QStringLiteral("Form25"), [&](QDialog*) {
            QVERIFY(modify->SpeedButton3->isEnabled());
            modify->SpeedButton3->click();
        });
        modal.expect(QStringLiteral("Form158"), [](QDialog*) {});
        vem::ui::showModal(selector);
        vem::ui::showModal(modify);
        VEM_VERIFY_SCRIPT(modal);
    }
};

QTEST_MAIN(MasterDataSelectorTest)
#include "master_data_selector_test.moc"
