// The layout check: every built window of the application shown at the dialog font, as its show
// handler leaves it and with the longest realistic texts typed or read into it, has no
// overlapping controls, cut texts or grid titles, or controls outside their parent, except
// those in the tables below. The checker itself is tried on a small dialog with one fault of
// each kind.
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/layout_check.h"

#include "data/module/data_module.h"
#include "data/module/workstation.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/ui/dialog_font.h"
#include "platform/ui/dialog_keys.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>
#include <functional>

using namespace vem::test;
using Kind = LayoutFinding::Kind;

namespace {

// Controls meant to lie on one another.
const QList<LayoutAllowance> intendedOverlaps = {
    // The reading dialogs show only the count; the edits the reader types into lie below the
    // client area and still take the focus and the keys.
    {"Form49", Kind::Outside, "Edit1", "the reader's edit, out of sight by design"},
    {"Form49", Kind::Outside, "Edit2", "the second edit, out of sight by design"},
    {"Form173", Kind::Outside, "Edit1", "the reader's edit, out of sight by design"},
    {"Form173", Kind::Outside, "Edit2", "the second edit, out of sight by design"},
    {"Form175", Kind::Outside, "Edit1", "the reader's edit, out of sight by design"},
    {"Form175", Kind::Outside, "Edit2", "the second edit, out of sight by design"},
};

// Findings left as they are: texts that the given widths cut, placements not corrected yet.
const QList<LayoutAllowance> knownCuts = {
};

// The longest realistic texts of the data the windows show.
const QString warehouseName = QStringLiteral("KÖZPONTI RAKTÁR"); // RNEV, 15 characters
const QString warehouseType = QStringLiteral("Nagykereskedés");

// What the user does in a window before it is checked a second time: texts typed where a label
// echoes them.
struct Typing {
    const char* window;
    std::function<void(QWidget*)> type;
};

void typeAndLeave(QWidget* window, const char* editName, const QString& text)
{
    auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(editName));
    QVERIFY2(edit, editName);
    QApplication::setActiveWindow(window);
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return); // Enter moves on, the field's exit handler runs
    QCoreApplication::processEvents();
}

// An entry dialog with the product under the picker's cursor chosen.
void chooseProduct(QWidget* window)
{
    auto* select = window->findChild<QPushButton*>(QStringLiteral("BitBtn4"));
    QVERIFY(select);
    select->click();
    QCoreApplication::processEvents();
}

// The transfer with the product chosen and the warehouse as its target, the choice left.
void chooseProductAndTarget(QWidget* window)
{
    chooseProduct(window);
    auto* target = window->findChild<QComboBox*>(QStringLiteral("DBLookupComboBox1"));
    QVERIFY(target && target->count() > 0);
    target->setCurrentIndex(0);
    QApplication::setActiveWindow(window);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The supplier add dialog with both masks filled.
void fillMasks(QWidget* window)
{
    for (const auto& [name, keys] : {std::pair{"MaskEdit1", "12345676-1-42"}, std::pair{"MaskEdit2", "12345676-12345678-12345674"}}) {
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(edit, name);
        QApplication::setActiveWindow(window);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, QString::fromLatin1(keys));
    }
}

// The transfer reversal opened for the transfer seeded below, as the selector opens it, then
// scrolled down to the reversal group; the product it holds is given up afterwards.
void scrollToReversal(QWidget* window)
{
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    QVERIFY(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
}

// An item view opened again for the seeded receipt: from the movement list showing it, or from
// the stock card's grid on it with its product current.
void openItemView(QWidget* view, bool fromStockCard)
{
    auto* data = vem::ui::form<vem::data::TDataModule2>();
    QVERIFY(data);
    QDialog* list = nullptr;
    if (fromStockCard) {
        auto* card = qobject_cast<QWidget*>(vem::ui::formByName(QStringLiteral("Form86")));
        QVERIFY(card);
        card->findChild<vem::forms::DbGrid*>(QStringLiteral("DBGrid1"))->setDataSource(data->movementSource(u'A'));
        QVERIFY(data->tbl_T_Termek->locate(u"MEGN", QStringLiteral("Hőszigetelt ablakkeret 120x140")));
    } else {
        list = qobject_cast<QDialog*>(vem::ui::formByName(QStringLiteral("Form84")));
        QVERIFY(list);
        list->show();
    }
    QVERIFY(data->movementTable(u'A')->locate(u"TTSZ", 234567));
    view->hide();
    view->show();
    if (list)
        list->reject();
    QCoreApplication::processEvents();
}

// The list that opens each transfer item view; the stock card opens its own.
const std::pair<const char*, const char*> transferViewLists[] = {
    {"Form75", "Form68"}, {"Form83", "Form82"}, {"Form85", "Form84"}, {"Form87", "Form86"}};

// A transfer item view opens from its list standing on a transfer row: the list is shown on
// slot A (TForm68's warehouse and TForm82's product current, as their openers leave them; the
// stock card on its first warehouse and product), on
// the seeded transfer's issuing row, so that both sides and the note show. Returns the list
// (null for any other window), which the caller closes once the view was checked.
QDialog* openListOnTransfer(const QString& view, bool* failed)
{
    for (const auto& [v, l] : transferViewLists) {
        if (view != QLatin1String(v))
            continue;
        auto* data = vem::ui::form<vem::data::TDataModule2>();
        auto* list = qobject_cast<QDialog*>(vem::ui::formByName(QString::fromLatin1(l)));
        *failed = !data || !list || !data->tbl_Vemsor->locate(u"RNEV", warehouseName)
                  || !data->tbl_T_Termek->locate(u"MEGN", QStringLiteral("Hőszigetelt ablakkeret 120x140"));
        if (*failed)
            return nullptr;
        list->show();
        *failed = !data->movementTable(u'A')->locate(u"TTSZ", 123456);
        return list;
    }
    *failed = false;
    return nullptr;
}

const QList<Typing> typings = {
    {"Form19", [](QWidget* w) { typeAndLeave(w, "Edit1", warehouseName); }},
    {"Form30", chooseProduct},
    {"Form32", chooseProduct},
    {"Form34", chooseProductAndTarget},
    // The reversal dialogs then show the product chosen here and its first movement row.
    {"Form36", chooseProduct},
    {"Form13", fillMasks},
    {"Form41", scrollToReversal},
    {"Form71", [](QWidget* w) { openItemView(w, false); }},
    {"Form73", [](QWidget* w) { openItemView(w, false); }},
    {"Form90", [](QWidget* w) { openItemView(w, true); }},
    {"Form91", [](QWidget* w) { openItemView(w, true); }},
    // The day of the seeded diary entry and name day, chosen with a click.
    {"Form106",
     [](QWidget* w) {
         auto* calendar = w->findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
         calendar->setSelectedDate(QDate(2026, 12, 28));
         Q_EMIT calendar->clicked(QDate(2026, 12, 28));
     }},
    // The longest title a current-task command writes.
    {"Form110",
     [](QWidget* w) {
         w->findChild<QLabel*>(QStringLiteral("Label1"))
             ->setText(QStringLiteral("Erre a hónapra szóló határidő napló bejegyzések száma"));
     }},
};

void seed(TestDatabase& db)
{
    const QString rows[] = {
        QStringLiteral("INSERT INTO T_rtip (RTIP) VALUES ('%1')").arg(warehouseType),
        QStringLiteral("INSERT INTO Vemsor (RNEV, RTIP, LRDAT, RLEIR, BBIZETAG, KBIZETAG, RKBIZETAG, KERT, KERTDAT, VEMZKOD, EA, EB, EC) "
                       "VALUES ('%1', '%2', '2026.12.28', 'Fő raktár a telephely hátsó csarnokában', 'BEVW', 'KIAW', 'ATVW', 0, '', 'A', "
                       "'Mérlegképes könyvelő', 'Hétfőtől péntekig', 'Szállítás: 8-16 óra')")
            .arg(warehouseName, warehouseType),
        QStringLiteral("INSERT INTO Orsz (KOD, MEGNEV, JEL) VALUES ('HU', 'Magyarország', 'H')"),
        // The type of the address below, for the address dialogs' type list.
        QStringLiteral("INSERT INTO T_Ctip (CIMTTIP) VALUES ('Nagykereskedés')"),
        QStringLiteral("INSERT INTO Hinapl (DAT, TIME, SZOV, LEIR, OK, KEYF) VALUES ('2026.12.28', '14:30', "
                       "'Éves leltár előkészítése a központi raktárban, ma', '', 0, '1234567890')"),
        // A name day on the diary's day, its meaning as long as the column holds.
        QStringLiteral("INSERT INTO Nevn (NEV, DAT, LEIR) VALUES ('Tamás és Dávid Kristóf', '12.28', "
                       "'%1')").arg(QStringLiteral("arámi eredetű név, jelentése: iker; Tamás apostol nevéből terjedt el, a középkortól sok nyelvben használatos")),
        QStringLiteral("INSERT INTO Gyarto (GYART, ORSZ, KCIM, IRSZAM, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, UINT, EA, EB, EC, MEGJ) "
                       "VALUES ('Magyar Ablakgyár Kft', 'Magyarország', 'Industriestraße 128, A-1100 Wien, Österreich', '1051', "
                       "'Budapest V.', 'Szabadság tér', '12/B', '(1) - 234-5678', '(1) - 234-5679', 'info@ablakgyar.hu', "
                       "'https://www.magyarablakgyar.hu', 'Kovács Erzsébet', 'Hétfőtől péntekig', 'Szállítás: 8-16 óra', "
                       "'Mérlegképes könyvelő', 'Fő beszállító\r\nablakok és ajtók')"),
        QStringLiteral("INSERT INTO Szall (SZALL, ORSZ, ADOSZ, EUADOSZ, BSZLA, KCIM, IRSZAM, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, "
                       "WWW, UINT, EA, EB, EC, MEGJ) "
                       "VALUES ('Északi Építőanyag Bt', 'Magyarország', '12345676-1-42', 'HU12345676', "
                       "'12345676-12345678-12345674', 'Industriestraße 128, A-1100 Wien, Österreich', '1051', 'Budapest V.', "
                       "'Szabadság tér', '12/B', '(1) - 234-5678', '(1) - 234-5679', 'rendeles@epitoanyag.hu', "
                       "'https://www.eszakiepitoanyag.hu', 'Kovács Erzsébet', 'Hétfőtől péntekig', 'Szállítás: 8-16 óra', "
                       "'Mérlegképes könyvelő', 'Fő szállító\r\nfalazóelemek')"),
        QStringLiteral("INSERT INTO Termek (TIP, MEGN, CIKKSZ, KODSZ, ME, GYART, AKTIV, UJ, KESZLA, TTSZA, KESZLB, TTSZB) "
                       "VALUES ('%1', 'Hőszigetelt ablakkeret 120x140', 'AK-1200-1400-WH', '0123456789', 'darab', "
                       "'Magyar Ablakgyár Kft', 1, 0, 1234567.5, 123457, 1234.25, 123456)")
            .arg(warehouseType),
        // Limits for the stock-level views, which show the products they evaluate.
        QStringLiteral("UPDATE Termek SET MINKESZL = 12345.5, OKESZL = 23456.25, MINREND = 1234"),
        QStringLiteral("INSERT INTO VemzA_mozg (CRNEV, MEGN, SZALL, DAT, KESZLE, TTSZ, BIZ, BEVET, KIVET, AR, EGYSAR, KESZL, BEVBIZ, "
                       "KIVBIZ, RKBIZ, BIZNYOMT, MEGJ, STORNO, STORNOT, NTMP, CTMP, EA, EB, EC) "
                       "VALUES ('', 'Hőszigetelt ablakkeret 120x140', 'Északi Építőanyag Bt', '2026.12.28', 0, 234567, 'SZ-2026/12345', "
                       "1234567.5, 0, 1234567890.25, 999.99, 1234567.5, 'BEVW-0000001', '', '', 1, 'Fő szállító\r\nfalazóelemek', "
                       "0, 0, 0, '', 'Mérlegképes könyvelő', 'Hétfőtől péntekig', '')"),
        // A transfer of 1234,25 to a second warehouse, for the transfer reversal.
        QStringLiteral("INSERT INTO Vemsor (RNEV, VEMZKOD, BBIZETAG, KBIZETAG, RKBIZETAG) VALUES ('NYUGATI RAKTÁR', 'B', "
                       "'BEVN', 'KIAN', 'ATVN')"),
        QStringLiteral("INSERT INTO VemzA_mozg (CRNEV, MEGN, DAT, KESZLE, TTSZ, BEVET, KIVET, KESZL, BEVBIZ, KIVBIZ, RKBIZ, "
                       "BIZNYOMT, MEGJ, STORNO, STORNOT, EA, EB, EC) VALUES ('NYUGATI RAKTÁR', 'Hőszigetelt ablakkeret "
                       "120x140', '2026.12.28', 1235801.75, 123456, 0, 1234.25, 1234567.5, '', '', 'ATVW-1234567', 0, "
                       "'Átrakva a hátsó csarnokba\r\n', 0, 0, 'Mérlegképes könyvelő', 'Hétfőtől péntekig', '')"),
        QStringLiteral("INSERT INTO VemzB_mozg (CRNEV, MEGN, DAT, KESZLE, TTSZ, BEVET, KIVET, KESZL, BEVBIZ, KIVBIZ, RKBIZ, "
                       "BIZNYOMT, MEGJ, STORNO, STORNOT, EA, EB, EC) VALUES ('%1', 'Hőszigetelt ablakkeret 120x140', "
                       "'2026.12.28', 0, 123456, 1234.25, 0, 1234.25, '', '', 'ATVW-1234567', 0, '', 0, 0, "
                       "'Mérlegképes könyvelő', 'Hétfőtől péntekig', '')")
            .arg(warehouseName),
        QStringLiteral("INSERT INTO Cimtar (NEV, TIP, IRSZ, TELEP, UTCA, HAZSZ, TEL, FAX, EMAIL, WWW, EA, EB, EC, LEIRAS) "
                       "VALUES ('Magyar Ablakgyár Kereskedelmi Kft', 'Nagykereskedés', '1051', 'Budapest V.', "
                       "'Szabadság tér', '12/B', '(1) - 234-5678', '(1) - 234-5679', 'info@ablakgyar.hu', "
                       "'https://www.magyarablakgyar.hu', 'Mérlegképes könyvelő', 'Hétfőtől péntekig', "
                       "'Szállítás: 8-16 óra', 'Fő partner\r\nablakok és ajtók')"),
    };
    for (const QString& sql : rows) {
        QSqlQuery q(db.connection());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
}

// A picture of the window when VEMSOR_LAYOUT_SHOTS names a folder.
void shoot(QWidget* window, const QString& suffix)
{
    const QString folder = qEnvironmentVariable("VEMSOR_LAYOUT_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(window->objectName() + suffix + QStringLiteral(".png")));
}

QStringList lines(const QList<LayoutFinding>& findings)
{
    QStringList out;
    for (const LayoutFinding& f : findings)
        out << f.line();
    return out;
}

} // namespace

class LayoutCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { failOnUnscriptedDialogs(); }

    void everyBuiltWindow()
    {
        VEM_SCHEMA_DATABASE(db);
        seed(*db);
        if (QTest::currentTestFailed())
            return;
        RunningApp running(*db);
        running.data().workstation().setCurrentWarehouse(QStringLiteral("A"), warehouseName);
        QList<LayoutAllowance> allowed = intendedOverlaps;
        allowed += knownCuts;

        QStringList checked;
        QList<LayoutFinding> findings;
        QStringList focusFindings;
        for (QObject* o : running.app.registry().objects()) {
            auto* window = qobject_cast<QWidget*>(o);
            if (!window || !window->isWindow())
                continue;
            checked << window->objectName();
            bool noList = false;
            QDialog* list = openListOnTransfer(window->objectName(), &noList);
            QVERIFY2(!noList, qPrintable(window->objectName()));
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            findings += checkLayout(window);
            // A dialog with an input or a grid opens with the focus on one of them: typing at
            // once never lands on a button ("Befejezés" pressed by the first blank).
            if (qobject_cast<QDialog*>(window) && vem::ui::firstInput(window)) {
                const QWidget* focus = window->focusWidget();
                if (!focus || !vem::ui::isInput(focus))
                    focusFindings << QStringLiteral("%1 opens with the focus on %2")
                                         .arg(window->objectName(), focus ? focus->objectName() : QStringLiteral("nothing"));
            }
            shoot(window, QString());
            for (const Typing& t : typings) {
                if (window->objectName() != QString::fromLatin1(t.window))
                    continue;
                t.type(window);
                findings += checkLayout(window);
                shoot(window, QStringLiteral("-typed"));
            }
            window->hide();
            if (list)
                list->reject(); // the list puts the shared tables' views back
            // A dialog that held the product as the selector would have it (the transfer
            // reversal) gives it up here, as the selector does when it closes.
            running.data().tbl_T_Termek->cancel();
            QCoreApplication::processEvents();
        }
        qInfo("checked: %s", qPrintable(checked.join(u' ')));
        QVERIFY2(focusFindings.isEmpty(), qPrintable(focusFindings.join(u'\n')));
        QStringList unexpected = unexpectedFindings(findings, allowed);
        unexpected.removeDuplicates();
        for (const QString& line : unexpected)
            qWarning("%s", qPrintable(line));
        QVERIFY2(unexpected.isEmpty(), "the findings above are in no table");
        // An entry whose finding is gone (the control was moved, the text shortened) goes too.
        for (const LayoutAllowance& a : allowed)
            QVERIFY2(std::any_of(findings.begin(), findings.end(), [&](const LayoutFinding& f) { return allows(a, f); }),
                     qPrintable(QStringLiteral("no longer found: %1 %2").arg(QString::fromUtf8(a.window), QString::fromUtf8(a.controls))));
    }

    // One fault of each kind, found with its sizes; an allowance lets exactly its finding pass.
    void checkerFindsEachFault()
    {
        QDialog d;
        d.setObjectName(QStringLiteral("Demo"));
        d.setFixedSize(300, 240);
        auto place = [&](QWidget* w, const char* name, const QRect& r) {
            w->setParent(&d);
            w->setObjectName(QString::fromLatin1(name));
            w->setGeometry(r);
        };
        const QFontMetrics fm = d.fontMetrics();
        place(new QLabel(QStringLiteral("Létrehozás dátuma:")), "Cut", QRect(8, 8, 40, 17));
        auto* beside = new QLabel(QStringLiteral("x"));
        beside->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(beside, "Beside", QRect(30, 8, 130, 17)); // its box meets Cut's, its text does not
        place(new QLabel(QStringLiteral("2026.12.28")), "Echo", QRect(8, 40, 130, 17));
        place(new QPushButton(QStringLiteral("K")), "Button", QRect(20, 38, 23, 22));
        place(new QPushButton(QStringLiteral("Befejezés")), "Narrow", QRect(8, 70, 40, 28));
        place(new QLineEdit, "Out", QRect(250, 100, 80, 21));
        auto* grid = new vem::forms::DbGrid;
        place(grid, "Grid", QRect(8, 110, 200, 80));
        grid->setColumns({{QStringLiteral("A"), QStringLiteral("Kiad.. biz. el. tag"), 40}, {QStringLiteral("B"), QStringLiteral("B"), 40}});
        const int quantityWidth = fm.horizontalAdvance(QStringLiteral("Bevételezendő menny."));
        place(new QLabel(QStringLiteral("Bevételezendő menny.")), "Quantity", QRect(8, 200, quantityWidth, 15));
        place(new QLabel(QStringLiteral("Egység ár")), "UnitPrice", QRect(8 + quantityWidth + 2, 200, 100, 15));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));

        const QList<LayoutFinding> findings = checkLayout(&d);
        const char* kindNames[] = {"overlap", "touch", "cut", "title", "outside"};
        QStringList found;
        for (const LayoutFinding& f : findings)
            found << QStringLiteral("%1 %2 %3/%4").arg(QString::fromLatin1(kindNames[int(f.kind)]), f.controls).arg(f.need).arg(f.have);
        const int button = fm.horizontalAdvance(QStringLiteral("Befejezés")) + d.style()->pixelMetric(QStyle::PM_ButtonMargin);
        const int buttonRoom = 40 - 2 * d.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        QCOMPARE(found, (QStringList{
                            QStringLiteral("cut Cut %1/40").arg(fm.horizontalAdvance(QStringLiteral("Létrehozás dátuma:"))),
                            // the date from x 8 covers the button's whole width from x 20, over a line's height
                            QStringLiteral("overlap Echo / Button 23/%1").arg(fm.height()),
                            QStringLiteral("cut Narrow %1/%2").arg(button).arg(buttonRoom),
                            QStringLiteral("outside Out 0/0"),
                            QStringLiteral("title Grid \"Kiad.. biz. el. tag\" %1/40").arg(findings.value(4).need),
                            QStringLiteral("touch Quantity / UnitPrice %1/2").arg(fm.horizontalAdvance(u' ')),
                        }));
        QFont bold = d.font();
        bold.setBold(true);
        QVERIFY(findings[4].need > QFontMetrics(bold).horizontalAdvance(QStringLiteral("Kiad.. biz. el. tag")));

        const QList<LayoutAllowance> allowed = {{"Demo", Kind::Overlap, "Button / *", "either order, any partner"},
                                                {"Demo", Kind::TextCut, "Cut", "kept"},
                                                {"Demo", Kind::TextCut, "Quantity / UnitPrice", "another kind"},
                                                {"Other", Kind::Outside, "Out", "another window's"}};
        const QStringList all = lines(findings);
        QCOMPARE(unexpectedFindings(findings, allowed), all.mid(2));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vem::ui::applyDialogFont();
    LayoutCheckTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "layout_check_test.moc"
