// What a user reads of a database failure: Hungarian by the error's number, the server's own text
// only as a second line, the data layer's own English never; and the plain message window of an
// error that no handler caught worded the same way once the data module exists.
#include "data/module/data_module.h"
#include "data/module/database_messages.h"
#include "platform/db/db_error.h"
#include "platform/ui/exceptions.h"
#include "tests/support/dialog_script.h"

#include <QtTest>

using vem::db::DbError;

namespace {
// Expected wording for a lock wait. The server number 1205, the data layer's own lockWaitTimeout
// finding and the plain-window case all expect it, so a change here touches all three.
const QString lockedText = QStringLiteral("Az adatokat egy másik felhasználó zárolta ! Kérem, próbálja újra később !");
// Expected for every connection-lost number in the table below and for the data layer's own
// serverGone finding.
const QString lostText = QStringLiteral("Megszakadt az adatbázissal a kapcsolat !");
// Fallback expected for any number without a wording of its own, such as 1064 and the driver's 0.
const QString otherText = QStringLiteral("Adatbázis hiba történt !");
} // namespace

class DatabaseMessagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs initTestCase once, before any test function, so this setting covers every row
    // below.
    void initTestCase() { vem::test::failOnUnscriptedDialogs(); }

    void numbersMapToHungarian_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("serverText");
        QTest::addColumn<QString>("shown");
        // Kept in a variable because it is both the server text passed in and the second line of
        // the expected message.
        const QString lockWait = QStringLiteral("Lock wait timeout exceeded; try restarting transaction");
        // Expected form: the Hungarian text, a newline, then the server text unchanged. For
        // example, 1205 with lockWait gives lockedText + "\n" + lockWait.
        QTest::newRow("lock wait") << 1205 << lockWait << lockedText + u'\n' + lockWait;
        QTest::newRow("deadlock") << 1213 << QStringLiteral("Deadlock found when trying to get lock; try restarting transaction")
                                  << QStringLiteral("A művelet egy másik felhasználó műveletével ütközött, ezért nem hajtódott végre ! "
                                                    "Kérem, próbálja újra !\nDeadlock found when trying to get lock; try restarting "
                                                    "transaction");
        // Each number gets its own row named after it, so a failing number shows in the row name.
        // All of them share one server text and expect lostText before it.
        for (int lost : {2002, 2003, 2006, 2013, 1053, 1927})
            QTest::addRow("connection lost %d", lost) << lost << QStringLiteral("MySQL server has gone away")
                                                      << lostText + QStringLiteral("\nMySQL server has gone away");
        QTest::newRow("duplicate key") << 1062 << QStringLiteral("Duplicate entry 'A' for key 'K'")
                                       << QStringLiteral("Ilyen adat már szerepel az adatállományban !\nDuplicate entry 'A' for key 'K'");
        // Several server numbers share the one bad-value wording. The same server text is used for
        // each, so only the number decides the first line.
        for (int bad : {1048, 1264, 1292, 1366, 1406})
            QTest::addRow("bad value %d", bad) << bad << QStringLiteral("Data too long for column 'MEGN' at row 1")
                                               << QStringLiteral("Az adat nem tárolható (hibás vagy túl hosszú érték) !\n"
                                                                 "Data too long for column 'MEGN' at row 1");
        // Likewise, these numbers share one wording, followed by the server's text.
        for (int denied : {1044, 1045, 1142, 1143, 1227})
            QTest::addRow("denied %d", denied) << denied << QStringLiteral("DELETE command denied")
                                               << QStringLiteral("Nincs jogosultsága ehhez a művelethez az adatbázisban !\n"
                                                                 "DELETE command denied");
        QTest::newRow("no table") << 1146 << QStringLiteral("Table 'v.Termek' doesn't exist")
                                  << QStringLiteral("Hiányzik egy adattábla vagy az adatbázis !\nTable 'v.Termek' doesn't exist");
        QTest::newRow("disk full") << 1114 << QStringLiteral("The table 'Termek' is full")
                                   << QStringLiteral("Megtelt az adatbázis tárterülete !\nThe table 'Termek' is full");
        QTest::newRow("anything else") << 1064 << QStringLiteral("You have an error in your SQL syntax")
                                       << otherText + QStringLiteral("\nYou have an error in your SQL syntax");
        // Number 0 with a null server text gives the fallback alone, with no trailing newline.
        QTest::newRow("driver, no text") << 0 << QString() << otherText;
        // A server text of only spaces counts as none, so the newline and second line are dropped
        // and only lockedText remains.
        QTest::newRow("blank server text") << 1205 << QStringLiteral("  ") << lockedText;
    }

    void numbersMapToHungarian()
    {
        QFETCH(int, number);
        QFETCH(QString, serverText);
        QFETCH(QString, shown);
        // The statement and operation arguments are the same for every row, so only the number and
        // server text vary what is shown.
        const DbError error(number, serverText, QStringLiteral("DELETE FROM `Termek`"), QStringLiteral("delete"));
        QCOMPARE(vem::data::databaseErrorText(error), shown);
        // The same error thrown as an exception_ptr must give the identical text, so the general
        // message path is held to the database mapping.
        QCOMPARE(vem::data::errorMessageText(std::make_exception_ptr(error)), shown);
    }

    // The data layer's own findings are told by their number alone: their texts are English.
    void ownFindingsWithoutTheirText()
    {
        // Each case pairs an error raised by the data layer with the only text expected for it.
        const struct {
            DbError error;
            QString shown;
        } cases[] = {
            {DbError::raisedHere(vem::db::errors::rowGone, QStringLiteral("Record not found or changed by another user"), {},
                                 QStringLiteral("edit")),
             vem::data::rowGoneText},
            {DbError::raisedHere(vem::db::errors::lockWaitTimeout, QStringLiteral("The row is locked by another user"), {},
                                 QStringLiteral("edit")),
             lockedText},
            {DbError::raisedHere(vem::db::errors::serverGone, QStringLiteral("not connected"), {}, QStringLiteral("open")),
             lostText},
        };
        // None of the expected texts has a second line: the English given to raisedHere must not
        // reach the user.
        for (const auto& c : cases)
            QCOMPARE(vem::data::databaseErrorText(c.error), c.shown);
        // Errors of other kinds keep their own text (they are ours, in Hungarian).
        const vem::db::ValueError tooLong(QStringLiteral("MEGN"), QStringLiteral("A(z) MEGN mezőbe legfeljebb 30 karakter írható !"));
        // An error that is not a DbError passes its own text through errorMessageText unchanged.
        QCOMPARE(vem::data::errorMessageText(std::make_exception_ptr(tooLong)),
                 QStringLiteral("A(z) MEGN mezőbe legfeljebb 30 karakter írható !"));
    }

    // An error that reaches the plain message window unhandled is worded by the same mapping
    // once the data module is there.
    void plainWindowWordsTheSameWay()
    {
        vem::data::TDataModule2 module;
        vem::test::MessageScript script;
        // The same two-line text as the 1205 table row, so the window and the mapping functions
        // must agree.
        script.expectPlain(lockedText + QStringLiteral("\nLock wait timeout exceeded; try restarting transaction"));
        vem::ui::handleException(nullptr, std::make_exception_ptr(DbError(
                                              1205, QStringLiteral("Lock wait timeout exceeded; try restarting transaction"),
                                              QString(), QStringLiteral("post"))));
        VEM_VERIFY_SCRIPT(script);
        // Resets the wording with an empty value, so nothing set up through the module carries
        // over past this test.
        vem::ui::setErrorWording({});
    }
};

// The moc include after it is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(DatabaseMessagesTest)
#include "database_messages_test.moc"
