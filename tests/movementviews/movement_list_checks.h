// What the movement list tests check of every list alike: the orders as one table, which item
// view each kind of row opens, the print's header, and the shared tables' views put back.
#pragma once

#include "data/module/data_module.h"
#include "data/schema/schema.h"
#include "movementviews/movement_list_dialog.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/report/capture.h"
#include "platform/report/preview_window.h"
#include "tests/movementviews/movement_views_fixture.h"
#include "tests/support/dialog_script.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <optional>

namespace vem::test {

inline const QString errorCaption = QStringLiteral("Hiba történt:");

//! The rows the table shows, from its first, each as its `fields` joined by "|".
inline QStringList walk(vem::db::Table& t, const QStringList& fields)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
        QStringList values;
        for (const QString& f : fields)
            values << t.asString(f);
        out << values.join(u'|');
    }
    return out;
}

inline void order(vem::movementviews::MovementListDialog* f, const QString& entry)
{
    f->ComboBox1->setEditText(entry);
    f->SpeedButton2->click();
}

//! Each entry orders the shown rows as the server orders their columns (`from` names the rows
//! shown: "VemzE_mozg WHERE ..."), the count stays `count`, and the list remembers the entry;
//! a text of none of them leaves the order as it was. Ends on "Dátum".
inline void checkOrders(vem::movementviews::MovementListDialog* f, vem::db::Table& rows, TestDatabase& db, const QString& from,
                        const QString& count)
{
    const struct {
        const char* entry;
        const char* columns; // the order the rows must stand in; null: as before
    } cases[] = {
        {"Termék név + Tétel szám", "MEGN,TTSZ"}, {"Dátum", "DAT"},  {"Bizonylat szám", "BIZ"},
        {"Bevételi bizonylat", "BEVBIZ"},         {"Kivételi bizonylat", "KIVBIZ"},
        {"Vemz.-közi átv.-i bizonylat", "RKBIZ"}, {"Szállító", "SZALL"}, {"Tétel szám", "TTSZ"},
        {"Dátum", "DAT"},                         {"dátum", nullptr},
    };
    QString last;
    for (const auto& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        order(f, entry);
        const QString columns = c.columns ? QString::fromLatin1(c.columns) : last;
        const QStringList expected =
            serverColumn(db, QStringLiteral("SELECT CONCAT_WS('|', %1) FROM %2 ORDER BY %1").arg(columns, from));
        QVERIFY2(walk(rows, columns.split(u',')) == expected, qPrintable(entry));
        QCOMPARE(f->Label2->text(), count);
        if (c.columns) {
            last = columns;
            QCOMPARE(f->appliedOrder(), entry);
        }
    }
}

//! Opens each of the fixture's rows of slot E whose item is in `items` (BitBtn4 and the double
//! click in turn): receipts, reversals of issues and rows of renamed products in the receipt
//! view, issues in the issue view, the transfer in `transferView`, the row of no kind with the
//! message. Nothing moves or is read again.
inline void checkOpening(vem::movementviews::MovementListDialog* f, vem::db::Table& rows, const QString& transferView,
                         const QList<int>& items, const QString& transferMessage = {})
{
    const struct {
        int item;
        const char* opens; // null: the message; "transfer": the list's transfer view
    } cases[] = {{1, "Form71"}, {2, "Form73"}, {3, "Form71"}, {4, "Form73"}, {5, "transfer"}, {6, nullptr}, {7, "Form71"}};
    for (const auto& c : cases) {
        if (!items.contains(c.item))
            continue;
        QVERIFY2(rows.locate(u"TTSZ", c.item), qPrintable(QString::number(c.item)));
        const int at = rows.recNo();
        ModalScript modal;
        MessageScript messages;
        // A transfer view says as it shows when the seeded row's other side cannot be named.
        if (c.opens && !qstrcmp(c.opens, "transfer") && !transferMessage.isEmpty())
            messages.expect(errorCaption, transferMessage);
        if (c.opens)
            modal.expect(qstrcmp(c.opens, "transfer") ? QString::fromLatin1(c.opens) : transferView, [](QDialog* d) { d->reject(); });
        else
            messages.expect(errorCaption, QStringLiteral("A bizonylatok alapján nem állapítható meg a mozgás típusa !!!"));
        if (c.item % 2)
            f->BitBtn4->click();
        else
            doubleClickView(f->DBGrid1);
        VEM_VERIFY_SCRIPT(modal);
        VEM_VERIFY_SCRIPT(messages);
        QCOMPARE(rows.recNo(), at);
    }
}

//! The print's title, warehouse line and order line, from the preview `print` opens.
inline QStringList printedHeader(QAbstractButton* print)
{
    QStringList header;
    ModalScript modal;
    modal.expect(QStringLiteral("QuickReport70"), [&](QDialog* d) {
        const auto texts = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
        header << vem::report::textsOf(texts, u"QRLabel1").value(0) << vem::report::textsOf(texts, u"QRLabel5").value(0)
               << vem::report::textsOf(texts, u"QRLabel22").value(0);
    });
    print->click();
    QString why;
    if (!modal.verify(&why))
        header << why;
    return header;
}

//! Clicks `press` and returns the capture of the preview `report` it opens; none when no preview
//! opened. `whilePreviewed` runs while the preview is up, its layout filled.
inline std::optional<QList<vem::report::CapturedText>> previewedTexts(QAbstractButton* press, const QString& report,
                                                                      const std::function<void()>& whilePreviewed = {})
{
    std::optional<QList<vem::report::CapturedText>> texts;
    ModalScript modal;
    modal.expect(report, [&](QDialog* d) {
        texts = vem::report::captureTexts(qobject_cast<vem::report::PreviewWindow*>(d)->document());
        if (whilePreviewed)
            whilePreviewed();
    });
    press->click();
    return texts;
}

//! The views of the shared tables a list borrows.
struct Views {
    QString warehouses;
    QList<vem::db::TableView> movements;
    vem::db::TableView products;
};

inline Views viewsOf(vem::data::TDataModule2& data)
{
    Views v{data.tbl_Vemsor->indexFieldNames(), {}, data.tbl_T_Termek->view()};
    for (QChar s : vem::data::warehouseSlots())
        v.movements << data.movementTable(s)->view();
    return v;
}

inline void compareView(const vem::db::TableView& a, const vem::db::TableView& b, const QString& what)
{
    QVERIFY2(a.indexFieldNames == b.indexFieldNames, qPrintable(what + QStringLiteral(": order ") + a.indexFieldNames));
    QVERIFY2(a.filter == b.filter && a.filtered == b.filtered, qPrintable(what + QStringLiteral(": filter ") + a.filter));
    QVERIFY2(a.masterSource == b.masterSource && a.masterFields == b.masterFields && a.detailFields == b.detailFields,
             qPrintable(what + QStringLiteral(": link")));
}

inline void compareViews(const Views& after, const Views& before)
{
    QCOMPARE(after.warehouses, before.warehouses);
    compareView(after.products, before.products, QStringLiteral("products"));
    for (int i = 0; i < before.movements.size(); ++i)
        compareView(after.movements[i], before.movements[i], QStringLiteral("slot %1").arg(i));
}

//! Views no list would leave: slot E by date, slot A filtered, the products by article number,
//! the warehouses by slot letter (so slot A's warehouse comes first).
inline void setUnusualViews(vem::data::TDataModule2& data)
{
    data.movementTable(u'E')->setIndexFieldNames(QStringLiteral("DAT"));
    data.movementTable(u'A')->setFilter(QStringLiteral("TTSZ > 1"));
    data.movementTable(u'A')->setFiltered(true);
    data.tbl_T_Termek->setIndexFieldNames(QStringLiteral("CIKKSZ"));
    data.tbl_Vemsor->setIndexFieldNames(QStringLiteral("VEMZKOD"));
}

//! The slots whose movement rows are held now.
inline QString slotsRead(vem::data::TDataModule2& data)
{
    QString read;
    for (QChar s : vem::data::warehouseSlots())
        if (data.movementTable(s)->rowsRead())
            read += s;
    return read;
}

} // namespace vem::test
