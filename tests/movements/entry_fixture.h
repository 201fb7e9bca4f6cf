// The entry dialogs (receipt, issue, transfer) inside the application on a test server: a dialog
// shown for a current warehouse, a product chosen through the picker, a field left as the user
// leaves it, and what another workstation sees on the server.
#pragma once

#include "movements/movement_entry.h"
#include "movements/product_picker.h"
#include "platform/db/table.h"
#include "platform/forms/db_grid.h"
#include "platform/forms/mask_edit.h"
#include "tests/masterdata/masterdata_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace vem::test {

const QString errorCaption = QStringLiteral("Hiba történt:");

//! The application's dialog D for the warehouse `name` in `slot`, shown.
template <typename D>
D* shownEntryDialog(RunningApp& running, const char* slot, const char* name)
{
    running.data().workstation().setCurrentWarehouse(QString::fromLatin1(slot), QString::fromUtf8(name));
    auto* d = vem::ui::form<D>();
    d->show();
    QCoreApplication::processEvents();
    return d;
}

//! Chooses the product named `name` through the name search and the select button.
inline void choose(vem::movements::MovementEntryDialog* d, const QString& name)
{
    d->picker->Edit1->setText(name);
    d->picker->BitBtn4->click();
}

//! Puts the focus into `control` and leaves it with Enter, as the user moves on.
inline void leave(QWidget* control)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(control, Qt::Key_Return);
    QCoreApplication::processEvents();
}

//! Whether another workstation can lock the product row now.
inline bool lockableElsewhere(TestDatabase& db, const QString& name)
{
    QSqlQuery q(db.connection());
    return q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = '%1' FOR UPDATE NOWAIT").arg(name));
}

//! The first value a statement selects; "<none>" without rows.
inline QString one(TestDatabase& db, const QString& sql)
{
    const QStringList rows = serverColumn(db, sql);
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.first();
}

//! The ways an entry dialog is left or cleared with a product held.
inline void addWaysOut()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"Elvet", "Befejezés", "close box", "Escape, then the close box"})
        QTest::newRow(way) << QString::fromUtf8(way);
}

//! Leaves `d` by `way` (see addWaysOut) and checks that the held product row is free and the
//! dialog closed, or open and cleared after "Elvet".
inline void leaveBy(vem::movements::MovementEntryDialog* d, const QString& way, TestDatabase& db, const QString& name)
{
    vem::db::Table& products = d->picker->products();
    QCOMPARE(products.state(), vem::db::TableState::Edit);
    QVERIFY(!lockableElsewhere(db, name));
    if (way == u"Elvet")
        d->picker->BitBtn3->click();
    else if (way == u"Befejezés")
        d->picker->BitBtn1->click();
    else if (way == u"close box")
        d->close();
    else {
        // A stray Escape loses nothing: the entry, its typed values and the held row stay.
        const QString quantity = d->MaskEdit1->text();
        QTest::keyClick(d, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(d->isVisible());
        QCOMPARE(products.state(), vem::db::TableState::Edit);
        QCOMPARE(d->MaskEdit1->text(), quantity);
        d->close();
    }
    QCoreApplication::processEvents();
    QCOMPARE(products.state(), vem::db::TableState::Browse);
    QVERIFY(lockableElsewhere(db, name));
    QCOMPARE(d->isVisible(), way == u"Elvet");
    if (way == u"Elvet") {
        QVERIFY(d->picker->Edit6->text().isEmpty() && d->picker->Edit12->text().isEmpty());
        QCOMPARE(d->MaskEdit1->text().trimmed(), QStringLiteral(","));
        QVERIFY(d->picker->Edit1->isEnabled() && d->picker->DBGrid1->isEnabled());
        QCOMPARE(products.indexFieldNames(), QStringLiteral("MEGN"));
        d->reject();
    }
}

} // namespace vem::test
