// The barcode entry dialogs inside the application on a test server: a setup dialog shown for a
// current warehouse, its reading dialog opened by "Olvasás" and fed by a reader, the log and the
// counts read back, a lock held on the server by another workstation for a while.
#pragma once

#include "movements/barcode_entry.h"
#include "platform/db/table.h"
#include "platform/forms/mask_edit.h"
#include "platform/forms/reader_edit.h"
#include "tests/masterdata/masterdata_fixture.h"
#include "tests/support/barcode_reading.h"
#include "tests/support/data_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/reader_feed.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace vem::test {

using vem::movements::BarcodeReadingDialog;
using vem::movements::BarcodeSetupDialog;

//! The setup dialog named `name` ("Form48") for the warehouse `warehouse` in `slot`, shown as
//! its menu command shows it: the products and the warehouse's movements read again first.
inline BarcodeSetupDialog* shownSetup(RunningApp& running, const char* name, const char* slot, const char* warehouse)
{
    running.data().workstation().setCurrentWarehouse(QString::fromLatin1(slot), QString::fromUtf8(warehouse));
    return showBarcodeSetup(running.data(), QString::fromLatin1(name));
}

//! Makes `window` the active window, as the user's click or the window manager does.
inline bool activate(QWidget* window)
{
    return activateWindow(window);
}

//! Presses "Olvasás" and, when the reading dialog opens, runs `whileOpen` with it shown and
//! active; the dialog is closed by its close box afterwards, unless `whileOpen` closed it.
inline void readWith(BarcodeSetupDialog* setup, const std::function<void(BarcodeReadingDialog*)>& whileOpen)
{
    ModalScript modals;
    modals.expect(QString::fromLatin1(setup->kind().readingName), [&](QDialog* d) {
        auto* reading = qobject_cast<BarcodeReadingDialog*>(d);
        QVERIFY(reading);
        QVERIFY(activate(reading));
        whileOpen(reading);
        reading->close();
    });
    setup->BitBtn2->click();
    VEM_VERIFY_SCRIPT(modals);
}

//! Feeds `codes` with `suffix` into whatever has the focus, at reader pace, and waits for them.
inline void feedCodes(const QStringList& codes, ReaderFeed::Suffix suffix = ReaderFeed::Suffix::Enter)
{
    ReaderFeed feed;
    feed.type(codes, suffix);
    QVERIFY(feed.waitDelivered());
    QCOMPARE(feed.lostEvents(), 0);
}

//! The log's lines.
inline QStringList logLines(BarcodeSetupDialog* setup)
{
    const QString text = setup->Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

//! Between codes: both edits empty, the focus in Edit1.
inline void verifyReady(BarcodeReadingDialog* reading)
{
    QVERIFY2(reading->Edit1->text().isEmpty(), qPrintable(reading->Edit1->text()));
    QVERIFY2(reading->Edit2->text().isEmpty(), qPrintable(reading->Edit2->text()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(reading->Edit1));
}

//! Whether another workstation can lock the product now.
inline bool productLockable(TestDatabase& db, const QString& name)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN = ? FOR UPDATE NOWAIT"));
    q.addBindValue(name);
    return q.exec();
}

//! A row lock that another workstation takes now and keeps for `hold`, on a thread of its own:
//! the application waits for it on the GUI thread meanwhile.
class HeldElsewhere {
public:
    HeldElsewhere(TestDatabase& db, const QString& lockingSelect, std::chrono::milliseconds hold)
    {
        std::promise<QString> taken;
        std::future<QString> result = taken.get_future();
        const TestServer server = db.server();
        const QString database = db.name();
        m_thread = std::thread([server, database, lockingSelect, hold, taken = std::move(taken),
                                releasing = m_releasing]() mutable {
            const QString name = QStringLiteral("held_") + QUuid::createUuid().toString(QUuid::Id128);
            {
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
                c.setHostName(server.host);
                c.setPort(server.port);
                c.setUserName(server.user);
                c.setPassword(server.password);
                c.setDatabaseName(database);
                QSqlQuery q(c);
                if (!c.open() || !q.exec(QStringLiteral("BEGIN")) || !q.exec(lockingSelect) || !q.next()) {
                    taken.set_value(QStringLiteral("not locked: ") + (c.isOpen() ? q.lastError().text() : c.lastError().text()));
                } else {
                    taken.set_value(QString());
                    std::this_thread::sleep_for(hold);
                    releasing->store(std::chrono::steady_clock::now().time_since_epoch().count());
                    q.exec(QStringLiteral("COMMIT"));
                }
                c.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_error = result.get();
    }
    ~HeldElsewhere()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    //! Empty when the lock was taken.
    const QString& error() const { return m_error; }
    //! When the holder began to give the lock up (just before its COMMIT); none before that.
    std::optional<std::chrono::steady_clock::time_point> releasing() const
    {
        const auto ticks = m_releasing->load();
        if (ticks == 0)
            return std::nullopt;
        return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks));
    }

private:
    std::shared_ptr<std::atomic<std::chrono::steady_clock::rep>> m_releasing =
        std::make_shared<std::atomic<std::chrono::steady_clock::rep>>(0);
    std::thread m_thread;
    QString m_error;
};

//! Compares a stored row with the values expected of it: numbers by value (NULL reads 0),
//! anything else as text. Names the first column that differs.
inline bool sameColumns(const QVariantMap& stored, const QVariantMap& expected, QString* why)
{
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant actual = stored.value(it.key());
        const bool same = it.value().typeId() == QMetaType::Double ? number(actual) == it.value().toDouble()
                                                                    : actual.toString() == it.value().toString();
        if (!same) {
            *why = QStringLiteral("%1: stored \"%2\", expected \"%3\"").arg(it.key(), actual.toString(), it.value().toString());
            return false;
        }
    }
    return true;
}

} // namespace vem::test
