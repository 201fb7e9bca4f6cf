// What the manufacturer and supplier dialog tests share: dialogs and controls by name, typing as
// the user does, and whether another workstation can lock a row.
#pragma once

#include "platform/ui/form_registry.h"
#include "tests/masterdata/masterdata_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace vem::test {

//! The application's dialog of that object name and class; null with a warning.
template <typename T>
T* dialog(const QString& objectName)
{
    auto* d = qobject_cast<T*>(vem::ui::formByName(objectName));
    if (!d)
        qWarning("no %s", qPrintable(objectName));
    return d;
}

//! A control of a window by object name; null with a warning.
template <typename T = QLineEdit>
T* child(QWidget* w, const char* name)
{
    auto* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no %s", name);
    return c;
}

//! Types into an edit of an active dialog over what it held and leaves it with Tab.
inline void typeAndLeave(QWidget* window, QLineEdit* edit, const QString& text)
{
    QApplication::setActiveWindow(window);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

//! Types at the end of an edit by key events, leaving the focus in it.
inline void typeAtEnd(QWidget* window, QLineEdit* edit, const QString& keys)
{
    QApplication::setActiveWindow(window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, keys);
}

//! Types into an edit (a masked one too) from its first place over what it held, as the user
//! does, leaving the focus in it.
inline void typeMasked(QWidget* window, QLineEdit* edit, const QString& keys)
{
    QApplication::setActiveWindow(window);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, keys);
}

//! Puts the focus into `edit` and leaves it by Tab without typing.
inline void leaveUntyped(QWidget* window, QLineEdit* edit)
{
    QApplication::setActiveWindow(window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

//! Whether another workstation can lock at once the row of `table` whose `column` is `value`
//! (table and column are the test's own fixed texts).
inline bool lockableElsewhere(TestDatabase& db, const char* table, const char* column, const QString& value)
{
    QSqlQuery q(db.connection());
    bool ok = q.exec(QStringLiteral("START TRANSACTION"));
    ok = ok && q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE NOWAIT")
                             .arg(QString::fromLatin1(table), QString::fromLatin1(column)));
    q.addBindValue(value);
    ok = ok && q.exec();
    QSqlQuery(db.connection()).exec(QStringLiteral("ROLLBACK"));
    return ok;
}

} // namespace vem::test
