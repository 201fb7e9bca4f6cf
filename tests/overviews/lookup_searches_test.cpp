// The six lookup searches inside the application on a test server: the state each opening
// leaves, prefixes under each search's case rule, the column switches, the table's order back
// at every hide, the overview opened on a double click with its buttons on, a filter in force
// respected, the count refreshed, and a lost connection during a search.
#include "overviews/lookup_searches.h"
#include "overviews/product_search.h"
#include "platform/db/table.h"
#include "platform/forms/colors.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/db_navigator.h"
#include "platform/forms/hints.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::forms::DbNavigator;
using vem::overviews::LookupSearchDialog;
using vem::overviews::SingleEditSearchDialog;
using vem::overviews::TForm55;

namespace {

// Orders that tell each table's rows apart: settlements by name Budapest, Szeged, Szentendre,
// Őriszentpéter; manufacturers by settlement Kovász (Budapest), Ómama (Pécs), Kovács (Szeged),
// but by name Kovács before Kovász; products by name Alma, Csavar, őrlemény, Őszibarack and by
// article number Őszibarack (AA-9), Csavar (AB-1), Alma (AB-2), őrlemény (CD-1).
void seed(TestDatabase& db)
{
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Irsz (IRSZ, TELEP, TELK) VALUES ('6720', 'Szeged', '62'), "
                                 "('1011', 'Budapest', '01'), ('9941', 'Őriszentpéter', '94'), ('2000', 'Szentendre', '26')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('HU', 'Magyarország', 'H'), "
                                 "('DE', 'Németország', 'D'), ('AT', 'Ausztria', 'A')"));
    for (const char* table : {"Gyarto (GYART", "Szall (SZALL"})
        VEM_EXEC(&db, QStringLiteral("INSERT INTO %1, ORSZ, TELEP, EMAIL) VALUES ('Kovács Bt', 'Magyarország', 'Szeged', "
                                     "'k@kovacs.hu'), ('Ómama Zrt', 'Magyarország', 'Pécs', NULL), "
                                     "('Kovász Kft', 'Magyarország', 'Budapest', NULL)")
                          .arg(QLatin1String(table)));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, VEMZKOD) VALUES "
                                 "('Felső raktár', 'Kézi', '2026.01.02', 'A'), ('Alsó raktár', 'Gépi', '2026.01.01', 'E'), "
                                 "('Felújító', 'Átmeneti', '2026.01.03', 'B')"));
    VEM_EXEC(&db, QStringLiteral("INSERT INTO Termek (MEGN, AMEGN, CIKKSZ, GYART, MAGASS, AKTIV, UJ) VALUES "
                                 "('Őszibarack', 'Peach', 'AA-9', 'Kovács Bt', 1.5, 1, 0), ('Alma', 'Apple', 'AB-2', 'Kert Kft', 2, 1, 1), "
                                 "('őrlemény', 'Meal', 'CD-1', 'Kert Kft', NULL, 0, 0), ('Csavar', 'Screw', 'AB-1', 'Kovács Bt', 0.5, 1, 0)"));
}

LookupSearchDialog* search(const QString& name)
{
    return qobject_cast<LookupSearchDialog*>(vem::ui::formByName(name));
}

SingleEditSearchDialog* singleEdit(const QString& name)
{
    return qobject_cast<SingleEditSearchDialog*>(vem::ui::formByName(name));
}

TForm55* productSearch()
{
    return vem::ui::form<TForm55>();
}

// The grid's current row and the table's cursor agree; the table's text of `field` there.
QString current(LookupSearchDialog* d, const QString& field)
{
    if (d->DBGrid1->currentIndex().row() != d->table()->recNo() - 1)
        return QStringLiteral("grid on row %1, table on %2").arg(d->DBGrid1->currentIndex().row() + 1).arg(d->table()->recNo());
    return d->table()->asString(field);
}

// The edit of the search's column `column` (0-based) and its radio button (null for none).
QLineEdit* editOf(LookupSearchDialog* d, int column)
{
    if (auto* s = qobject_cast<SingleEditSearchDialog*>(d))
        return s->Edit1;
    return d->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(column + 1));
}

QRadioButton* radioOf(LookupSearchDialog* d, int column)
{
    return d->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(column + 1));
}

// Ticks the column's radio button as the user does, when the search has radio buttons.
void choose(LookupSearchDialog* d, int column)
{
    if (QRadioButton* r = radioOf(d, column))
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
}

// Key by key, accented letters too (keyClicks() takes ASCII only).
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QColor base(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

// The columns of a case typed into a search: the dialog, the column chosen, the text, and the
// text of `field` in the row found.
void addTypingColumns()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("found");
}

} // namespace

class LookupSearchesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    // Each opening, whatever the last one left: the count, the first column chosen (the order,
    // label and length it gives), empty edits, the first row; the three one-column searches
    // keep the table's order.
    void stateAfterShow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("orderBefore");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Form50") << "Form50" << "Település adatok keresése:" << "IRSZ" << "TELEP" << "Keresendő település" << 38
                                << "TELEP" << "Budapest" << 4 << "";
        QTest::newRow("Form51") << "Form51" << "Ország adatok keresése:" << "KOD" << "MEGNEV" << "Keresendő ország" << 31
                                << "MEGNEV" << "Ausztria" << 3 << "";
        QTest::newRow("Form52") << "Form52" << "Gyártó adatok keresése:" << "TELEP" << "TELEP" << "Keresendő gyártó:" << 20
                                << "GYART" << "Kovász Kft" << 3
                                << "Dupla klikk: Gyártó adatok megtekintése|Dupla klikk: Gyártó adatok megtekintése !";
        QTest::newRow("Form53") << "Form53" << "Szállító adatok keresése:" << "TELEP" << "TELEP" << "Keresendő szállító:" << 20
                                << "SZALL" << "Kovász Kft" << 3
                                << "Dupla klikk: Szállító adatok megtekintése|Dupla klikk: Szállító adatok megtekintése !";
        QTest::newRow("Form54") << "Form54" << "Vemsor adatok keresése:" << "RTIP" << "RTIP" << "Keresendő vemsor:" << 15
                                << "RNEV" << "Felújító" << 3
                                << "Dupla klikk: Vemsor adatok megtekintése|Dupla klikk: Vemsor adatok megtekintése !";
        QTest::newRow("Form55") << "Form55" << "Termék adatok keresése:" << "CIKKSZ" << "MEGN" << "" << 32767 << "MEGN"
                                << "Alma" << 4 << "Dupla klikk: Termék adatok megtekintése|Dupla klikk: Termék adatok megtekintése !";
    }
    void stateAfterShow()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, orderBefore);
        QFETCH(QString, order);
        QFETCH(QString, label);
        QFETCH(int, maxLength);
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(int, count);
        QFETCH(QString, hint);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        LookupSearchDialog* d = search(form);
        QVERIFY(d);
        d->table()->setIndexFieldNames(orderBefore);
        d->table()->last();
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(vem::forms::hintOf(d->DBGrid1), hint);
        QCOMPARE(vem::forms::hintOf(d->BitBtn1), QStringLiteral("Befejezés !"));
        QVERIFY(d->DBGrid1->isReadOnly());

        // The first opening leaves the last column chosen and text in the edits.
        d->show();
        const bool radios = radioOf(d, 1) != nullptr;
        choose(d, radios ? 1 : 0);
        typeInto(editOf(d, radios ? 1 : 0), QStringLiteral("A"));
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
        d->table()->last();

        d->show();
        QCOMPARE(d->Label1->text(), QStringLiteral("Tárolt rekordok száma"));
        QCOMPARE(d->Label2->text(), QString::number(count));
        QCOMPARE(d->table()->indexFieldNames(), order);
        QCOMPARE(current(d, field), first);
        QCOMPARE(d->focusWidget(), editOf(d, 0));
        if (radios)
            QVERIFY(radioOf(d, 0)->isChecked());
        if (auto* s = qobject_cast<SingleEditSearchDialog*>(d)) {
            QCOMPARE(s->Label3->text(), label);
            QCOMPARE(s->Edit1->maxLength(), maxLength);
            QVERIFY(s->Edit1->text().isEmpty());
        } else {
            TForm55* p = productSearch();
            const QLineEdit* edits[] = {p->Edit1, p->Edit2, p->Edit3, p->Edit4, p->Edit5, p->Edit6};
            for (int i = 0; i < 6; ++i) {
                QVERIFY(edits[i]->text().isEmpty());
                QCOMPARE(edits[i]->isEnabled(), i == 0);
                const QColor tint = i == 0 ? vem::forms::tooltipBackground() : vem::forms::windowColor();
                QCOMPARE(base(edits[i]), tint);
                QCOMPARE(p->DBGrid1->columnColor(i), tint);
            }
        }

        // Rows another workstation adds show after the navigator's refresh, with the count.
        VEM_EXEC(db, QStringLiteral("INSERT INTO %1 (%2) VALUES ('Zz')").arg(d->table()->tableName(), field));
        QCOMPARE(d->Label2->text(), QString::number(count));
        d->DBNavigator1->button(DbNavigator::Action::Refresh)->click();
        QCOMPARE(d->Label2->text(), QString::number(count + 1));
        QCOMPARE(d->DBGrid1->model()->rowCount(), count + 1);
        QCOMPARE(d->DBNavigator1->visibleButtons(),
                 (QList<DbNavigator::Action>{DbNavigator::Action::First, DbNavigator::Action::Prior, DbNavigator::Action::Next,
                                             DbNavigator::Action::Last, DbNavigator::Action::Refresh}));
        d->BitBtn1->click();
    }

    // Typed a character at a time: each moves to the first row, in the column's order (the
    // table's own for the one-column searches), that begins with the text; one that no row
    // begins with leaves the row found last. Case counts but in the product search.
    void prefixes_data()
    {
        addTypingColumns();
        QTest::newRow("settlement") << "Form50" << 0 << "Sze" << "TELEP" << "Szeged";
        QTest::newRow("settlement, longer") << "Form50" << 0 << "Szen" << "TELEP" << "Szentendre";
        QTest::newRow("settlement, then no match") << "Form50" << 0 << "Szenx" << "TELEP" << "Szentendre";
        QTest::newRow("settlement, accented capital") << "Form50" << 0 << "Őr" << "TELEP" << "Őriszentpéter";
        QTest::newRow("settlement, lower case") << "Form50" << 0 << "sze" << "TELEP" << "Budapest";
        QTest::newRow("post code") << "Form50" << 1 << "20" << "TELEP" << "Szentendre";
        QTest::newRow("country") << "Form51" << 0 << "Né" << "MEGNEV" << "Németország";
        QTest::newRow("country, lower case") << "Form51" << 0 << "né" << "MEGNEV" << "Ausztria";
        QTest::newRow("country code") << "Form51" << 1 << "H" << "MEGNEV" << "Magyarország";
        QTest::newRow("manufacturer, table's order") << "Form52" << 0 << "Kov" << "GYART" << "Kovász Kft";
        QTest::newRow("manufacturer, longer") << "Form52" << 0 << "Kovác" << "GYART" << "Kovács Bt";
        QTest::newRow("manufacturer, lower case") << "Form52" << 0 << "kov" << "GYART" << "Kovász Kft";
        QTest::newRow("manufacturer, accented") << "Form52" << 0 << "Óm" << "GYART" << "Ómama Zrt";
        QTest::newRow("manufacturer, accented lower") << "Form52" << 0 << "óm" << "GYART" << "Kovász Kft";
        QTest::newRow("supplier") << "Form53" << 0 << "Kovác" << "SZALL" << "Kovács Bt";
        QTest::newRow("supplier, lower case") << "Form53" << 0 << "óm" << "SZALL" << "Kovász Kft";
        QTest::newRow("warehouse, table's order") << "Form54" << 0 << "Fel" << "RNEV" << "Felújító";
        QTest::newRow("warehouse, longer") << "Form54" << 0 << "Felső" << "RNEV" << "Felső raktár";
        QTest::newRow("warehouse, lower case") << "Form54" << 0 << "als" << "RNEV" << "Felújító";
        QTest::newRow("product, lower for capital") << "Form55" << 0 << "ősz" << "MEGN" << "Őszibarack";
        QTest::newRow("product, capitals for lower") << "Form55" << 0 << "ŐR" << "MEGN" << "őrlemény";
        QTest::newRow("product, then no match") << "Form55" << 0 << "csx" << "MEGN" << "Csavar";
        QTest::newRow("product, no match") << "Form55" << 0 << "x" << "MEGN" << "Alma";
        QTest::newRow("product, article number") << "Form55" << 3 << "ab" << "MEGN" << "Csavar";
        QTest::newRow("product, longer article number") << "Form55" << 3 << "ab-2" << "MEGN" << "Alma";
        QTest::newRow("product, English name") << "Form55" << 1 << "s" << "MEGN" << "Csavar";
    }
    void prefixes()
    {
        QFETCH(QString, form);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, found);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        LookupSearchDialog* d = search(form);
        // The one-column searches look in the table's order, whatever it is.
        running.data().tbl_T_Gyarto->setIndexFieldNames(QStringLiteral("TELEP"));
        running.data().tbl_T_Szall->setIndexFieldNames(QStringLiteral("TELEP"));
        running.data().tbl_Vemsor->setIndexFieldNames(QStringLiteral("RTIP"));
        const QString order = d->table()->indexFieldNames();
        d->show();
        choose(d, column);
        typeInto(editOf(d, column), typed);
        QCOMPARE(editOf(d, column)->text(), typed);
        QCOMPARE(current(d, field), found);
        if (!radioOf(d, 0))
            QCOMPARE(d->table()->indexFieldNames(), order);
        d->BitBtn1->click();
        // The row found stays current for every other user of the table.
        QCOMPARE(d->table()->asString(field), found);
    }

    // The settlement and country searches' column switch: order, label and length, the edit
    // emptied; the product search's: only the chosen edit enabled and tinted, as its grid
    // column, and an edit not chosen does not search.
    void columnSwitch()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        SingleEditSearchDialog* settlements = singleEdit(QStringLiteral("Form50"));
        settlements->show();
        choose(settlements, 1);
        QCOMPARE(settlements->table()->indexFieldNames(), QStringLiteral("IRSZ"));
        QCOMPARE(settlements->Label3->text(), QStringLiteral("Keresendő irányítószám"));
        typeInto(settlements->Edit1, QStringLiteral("994123"));
        QCOMPARE(settlements->Edit1->text(), QStringLiteral("9941"));
        QCOMPARE(current(settlements, QStringLiteral("TELEP")), QStringLiteral("Őriszentpéter"));
        choose(settlements, 0);
        QVERIFY(settlements->Edit1->text().isEmpty());
        QCOMPARE(settlements->Edit1->maxLength(), 38);
        QCOMPARE(settlements->Label3->text(), QStringLiteral("Keresendő település"));
        QCOMPARE(settlements->table()->indexFieldNames(), QStringLiteral("TELEP"));
        const QString longName = QString(38, u'x');
        typeInto(settlements->Edit1, longName + u'y');
        QCOMPARE(settlements->Edit1->text(), longName);
        settlements->BitBtn1->click();

        SingleEditSearchDialog* countries = singleEdit(QStringLiteral("Form51"));
        countries->show();
        typeInto(countries->Edit1, QStringLiteral("Mag"));
        choose(countries, 1);
        QVERIFY(countries->Edit1->text().isEmpty());
        QCOMPARE(countries->Edit1->maxLength(), 3);
        QCOMPARE(countries->Label3->text(), QStringLiteral("Keresendő ország kód"));
        QCOMPARE(countries->table()->indexFieldNames(), QStringLiteral("KOD"));
        countries->BitBtn1->click();

        TForm55* products = productSearch();
        products->show();
        QVERIFY(QTest::qWaitForWindowActive(products));
        typeInto(products->Edit1, QStringLiteral("Cs"));
        choose(products, 3);
        QCOMPARE(products->table()->indexFieldNames(), QStringLiteral("CIKKSZ"));
        QCOMPARE(current(products, QStringLiteral("MEGN")), QStringLiteral("Őszibarack"));
        const QLineEdit* edits[] = {products->Edit1, products->Edit2, products->Edit3,
                                    products->Edit4, products->Edit5, products->Edit6};
        for (int i = 0; i < 6; ++i) {
            QVERIFY(edits[i]->text().isEmpty());
            QCOMPARE(edits[i]->isEnabled(), i == 3);
            const QColor tint = i == 3 ? vem::forms::tooltipBackground() : vem::forms::windowColor();
            QCOMPARE(base(edits[i]), tint);
            QCOMPARE(products->DBGrid1->columnColor(i), tint);
        }
        // Text set into an edit whose column is not chosen searches nothing.
        products->Edit1->setText(QStringLiteral("Csavar"));
        QCOMPARE(current(products, QStringLiteral("MEGN")), QStringLiteral("Őszibarack"));
        // Enter in the chosen edit moves the focus on.
        products->Edit4->setFocus();
        QTest::keyClick(products->Edit4, Qt::Key_Return);
        QVERIFY(products->focusWidget() != products->Edit4);
        QVERIFY(products->isVisible());
        products->BitBtn1->click();
    }

    // The three searches that order the table give its order back however they go, and the
    // row found stays current; a filter set while they showed stays; the one-column searches
    // never change the order.
    void orderBackAtEveryHide_data()
    {
        addTypingColumns();
        QTest::addColumn<QString>("order");
        QTest::newRow("Form50") << "Form50" << 1 << "67" << "TELEP" << "Szeged" << "TELK";
        QTest::newRow("Form51") << "Form51" << 1 << "D" << "MEGNEV" << "Németország" << "JEL";
        QTest::newRow("Form52") << "Form52" << 0 << "Óm" << "GYART" << "Ómama Zrt" << "TELEP";
        QTest::newRow("Form53") << "Form53" << 0 << "Óm" << "SZALL" << "Ómama Zrt" << "EMAIL";
        QTest::newRow("Form54") << "Form54" << 0 << "Al" << "RNEV" << "Alsó raktár" << "LRDAT";
        QTest::newRow("Form55") << "Form55" << 3 << "ab" << "MEGN" << "Csavar" << "GYART";
    }
    void orderBackAtEveryHide()
    {
        QFETCH(QString, form);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, found);
        QFETCH(QString, order);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        LookupSearchDialog* d = search(form);
        d->table()->setIndexFieldNames(order);
        const std::function<void()> hides[] = {[d] { d->BitBtn1->click(); }, [d] { d->hide(); }, [d] { d->reject(); },
                                               [d] { d->close(); }};
        for (const auto& hide : hides) {
            d->show();
            choose(d, column);
            typeInto(editOf(d, column), typed);
            QCOMPARE(current(d, field), found);
            // A builder opened from the overview a double click showed sets a filter meanwhile:
            // the search gives back only its order, and the filter stays.
            const QString builderFilter = field + QStringLiteral(" = '") + found + u'\'';
            d->table()->setFilter(builderFilter);
            d->table()->setFiltered(true);
            hide();
            QVERIFY(!d->isVisible());
            QCOMPARE(d->table()->indexFieldNames(), order);
            QCOMPARE(d->table()->asString(field), found);
            QVERIFY(d->table()->filtered());
            QCOMPARE(d->table()->filter(), builderFilter);
            d->table()->setFiltered(false);
        }
        // Reopened, the first column is chosen again.
        d->show();
        if (QRadioButton* first = radioOf(d, 0))
            QVERIFY(first->isChecked());
        d->BitBtn1->click();
        QCOMPARE(d->table()->indexFieldNames(), order);
    }

    // A double click opens the overview of the current row by name, modally, with its
    // navigator, filter and movements buttons on even when an opener left them off; the row the
    // overview is left on is the search's. The settlement and country searches open nothing.
    void doubleClickOpensTheOverview_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("overview");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("buttons");
        const QString navigator = QStringLiteral("DBNavigator1");
        const QString filter = QStringLiteral("SpeedButton2");
        const QString movements = QStringLiteral("SpeedButton3");
        QTest::newRow("manufacturers") << "Form52" << "Form56" << "Óm" << "GYART" << "Ómama Zrt" << QStringList{navigator, filter};
        QTest::newRow("suppliers") << "Form53" << "Form60" << "Óm" << "SZALL" << "Ómama Zrt" << QStringList{navigator, filter};
        QTest::newRow("warehouses") << "Form54" << "Form64" << "Alsó" << "RNEV" << "Alsó raktár" << QStringList{navigator, movements};
        QTest::newRow("products") << "Form55" << "Form78" << "cs" << "MEGN" << "Csavar" << QStringList{navigator, filter, movements};
        QTest::newRow("settlements") << "Form50" << "" << "Sze" << "TELEP" << "Szeged" << QStringList();
        QTest::newRow("countries") << "Form51" << "" << "Né" << "MEGNEV" << "Németország" << QStringList();
    }
    void doubleClickOpensTheOverview()
    {
        QFETCH(QString, form);
        QFETCH(QString, overview);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, found);
        QFETCH(QStringList, buttons);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        LookupSearchDialog* d = search(form);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        typeInto(editOf(d, 0), typed);
        QCOMPARE(current(d, field), found);
        if (overview.isEmpty()) {
            doubleClickView(d->DBGrid1); // an unscripted dialog fails the test
            QCOMPARE(current(d, field), found);
            d->BitBtn1->click();
            return;
        }
        auto* window = qobject_cast<QWidget*>(vem::ui::formByName(overview));
        QVERIFY(window);
        // As an opener before may have left them.
        QList<QWidget*> switchedOff;
        for (const QString& name : buttons) {
            auto* w = window->findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            w->setEnabled(false);
            switchedOff << w;
        }
        QString shownThere;
        QString leftOn;
        ModalScript modal;
        modal.expect(overview, [&](QDialog* o) {
            for (QWidget* w : switchedOff)
                QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
            shownThere = d->table()->asString(field);
            // The user moves in the overview before closing it.
            if (d->table()->recNo() == 1)
                d->table()->last();
            else
                d->table()->first();
            leftOn = d->table()->asString(field);
            o->reject();
        });
        doubleClickView(d->DBGrid1);
        VEM_VERIFY_SCRIPT(modal);
        QCOMPARE(shownThere, found);
        QVERIFY(leftOn != found);
        QCOMPARE(current(d, field), leftOn);
        QVERIFY(d->isVisible());
        d->BitBtn1->click();
    }

    // A filter a filter builder set stays in force: the count and the search see only its rows,
    // through a column switch and after closing.
    void filterRespected()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        vem::db::Table* products = running.data().tbl_T_Termek;
        products->setFilter(QStringLiteral("GYART = 'Kovács Bt'"));
        products->setFiltered(true);
        TForm55* p = productSearch();
        p->show();
        QCOMPARE(p->Label2->text(), QStringLiteral("2"));
        QCOMPARE(current(p, QStringLiteral("MEGN")), QStringLiteral("Csavar"));
        typeInto(p->Edit1, QStringLiteral("ő"));
        QCOMPARE(current(p, QStringLiteral("MEGN")), QStringLiteral("Őszibarack"));
        choose(p, 3);
        QCOMPARE(p->DBGrid1->model()->rowCount(), 2);
        // Alma (AB-2) is filtered out: the search stays on the last row found.
        typeInto(p->Edit4, QStringLiteral("AB-2"));
        QCOMPARE(current(p, QStringLiteral("MEGN")), QStringLiteral("Csavar"));
        p->BitBtn1->click();
        QVERIFY(products->filtered());
        QCOMPARE(products->filter(), QStringLiteral("GYART = 'Kovács Bt'"));
        QCOMPARE(products->recordCount(), 2);

        // Manufacturers and suppliers: only Kovács Bt is in Szeged; Ómama is not found.
        const struct {
            const char* form;
            vem::db::Table* table;
            const char* nameColumn;
        } partners[] = {{"Form52", running.data().tbl_T_Gyarto, "GYART"}, {"Form53", running.data().tbl_T_Szall, "SZALL"}};
        for (const auto& c : partners) {
            c.table->setFilter(QStringLiteral("TELEP = 'Szeged'"));
            c.table->setFiltered(true);
            SingleEditSearchDialog* m = singleEdit(QString::fromLatin1(c.form));
            m->show();
            QVERIFY2(m->Label2->text() == QStringLiteral("1"), c.form);
            typeInto(m->Edit1, QStringLiteral("Óm"));
            QVERIFY2(current(m, QString::fromLatin1(c.nameColumn)) == QStringLiteral("Kovács Bt"), c.form);
            m->BitBtn1->click();
            QVERIFY2(c.table->filtered() && c.table->filter() == QStringLiteral("TELEP = 'Szeged'"), c.form);
        }
    }

    // The connection lost while a search reads the table: the notice of the lost connection, and
    // no "Hiba történt !!!" of the search's own over it; the dialog stays usable.
    void lostConnection_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("found");
        QTest::newRow("Form50") << "Form50" << "Település keresés:" << "Sze" << "TELEP" << "Szeged";
        QTest::newRow("Form51") << "Form51" << "Ország keresés:" << "Né" << "MEGNEV" << "Németország";
        QTest::newRow("Form52") << "Form52" << "Gyártó keresés:" << "Óm" << "GYART" << "Ómama Zrt";
        QTest::newRow("Form53") << "Form53" << "Szállító keresés:" << "Óm" << "SZALL" << "Ómama Zrt";
        QTest::newRow("Form54") << "Form54" << "Vemsor keresés:" << "Alsó" << "RNEV" << "Alsó raktár";
        QTest::newRow("Form55") << "Form55" << "Termék keresés:" << "ősz" << "MEGN" << "Őszibarack";
    }
    void lostConnection()
    {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, found);
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        RunningApp running(*db);
        LookupSearchDialog* d = search(form);
        d->show();
        // The rows are to be read again, and the grid, switched off, does not read them first:
        // the search's own read meets the killed connection.
        vem::db::DataSource* source = d->DBGrid1->dataSource();
        source->setEnabled(false);
        d->table()->refresh();
        killWorkstationConnections(*db);
        {
            // One box for the one failure: the connection's, not the search's own as well.
            MessageScript messages;
            messages.expect(QStringLiteral("Figyelem:"), QStringLiteral("Megszakadt az adatbázissal a kapcsolat !"));
            typeInto(editOf(d, 0), typed.left(1));
            VEM_VERIFY_SCRIPT(messages);
        }
        QVERIFY(d->isVisible());
        source->setEnabled(true);
        typeInto(editOf(d, 0), typed.mid(1));
        QCOMPARE(current(d, field), found);
        d->BitBtn1->click();
    }
};

QTEST_MAIN(LookupSearchesTest)
#include "lookup_searches_test.moc"
