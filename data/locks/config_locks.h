// The lock rows of `Config` that keep procedures of different workstations apart: product
// maintenance, warehouse deletion, the stock-level evaluations and the label work.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/named_lock.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vem::data {

enum class ConfigLockProcedure { WarehouseDelete, ProductMaintenance, MinimumStock, OptimalStock, Labels };

//! A procedure is refused while a row with one of `refusingKeys` exists;
//! otherwise it holds a row with `heldKey`. A counting row carries C = 1, a marker row none.
struct ConfigLockRule {
    ConfigLockProcedure procedure;
    QStringList refusingKeys;
    QString heldKey;
    bool counting;
};

const QList<ConfigLockRule>& configLockRules();
const ConfigLockRule& configLockRule(ConfigLockProcedure procedure);

//! The five keys of lock rows; no other row of `Config` is ever touched here.
const QStringList& configLockKeys();

inline const QString configLockRefusal = QStringLiteral("Az eljárás nem hajtható végre (másik felhasználó zárolta) !!!");
inline const QString configLockMissing = QStringLiteral("Config azonosító nem található !");

class ConfigLocks;

//! One taken lock row. Move-only; destroyed unreleased (an error, SilentAbort) it deletes its
//! row silently.
class ConfigLockHold {
public:
    ConfigLockHold() = default;
    ConfigLockHold(ConfigLockHold&& other) noexcept;
    ConfigLockHold& operator=(ConfigLockHold&& other) noexcept;
    ConfigLockHold(const ConfigLockHold&) = delete;
    ConfigLockHold& operator=(const ConfigLockHold&) = delete;
    ~ConfigLockHold();

    bool isHeld() const { return m_owner != nullptr; }
    const QString& key() const { return m_key; }

private:
    friend class ConfigLocks;
    ConfigLockHold(ConfigLocks* owner, QString key, QString holder, bool counting);
    void dropSilently() noexcept;

    ConfigLocks* m_owner = nullptr;
    QString m_key;
    QString m_holder; // the row's B: this application's token and the take's serial
    bool m_counting = false;
};

//! The lock rows of one running application. From its first take to its end the application
//! keeps a holder connection holding a named lock on a token drawn once; every row it takes
//! carries that token, so a row whose token lock is free belongs to a workstation that died and
//! is deleted before the next test. A holder lost with the connection is replaced, its token's
//! lock taken again, as soon as the program reconnects. Must be destroyed before its connection.
class ConfigLocks {
public:
    explicit ConfigLocks(vem::db::Connection& connection);
    ~ConfigLocks();
    ConfigLocks(const ConfigLocks&) = delete;
    ConfigLocks& operator=(const ConfigLocks&) = delete;

    //! Whether a row with the key exists on the server, after dead holders' rows are cleared.
    bool CheckConfigLock(const QString& key);

    //! Tests the procedure's keys and inserts its own row in one step, under a named lock that
    //! other workstations' takes wait for (Connection::lockWaitSeconds). A row found, or a wait
    //! that runs out, shows the refusal under "Figyelem:" and answers an empty hold. Throws
    //! DbError on other database errors.
    ConfigLockHold TakeConfigLock(ConfigLockProcedure procedure);

    //! Deletes exactly the hold's own row. A marker row that is gone shows "Config azonosító nem
    //! található !"; a failed lookup first shows "Hiba történt !!!" under "Config állomány:". A
    //! counting row that is gone is passed over. An empty hold does nothing.
    void ReleaseConfigLock(ConfigLockHold hold);

    //! Runs between the test and the insert of a take, while the named lock is held (tests).
    std::function<void()> betweenTestAndInsert;

    //! The server's id of the holder connection; 0 before the first take (tests).
    qint64 holderConnectionId() const { return m_holderId; }

private:
    friend class ConfigLockHold;
    struct Holder;
    void ensureHolder();
    void clearDeadRows(vem::db::PooledConnection& connection);
    // The number of rows deleted; throws DbError.
    int deleteOwnRow(const QString& key, const QString& holder);

    vem::db::Connection& m_connection;
    QMetaObject::Connection m_reconnectWatch;
    QString m_token;
    int m_serial = 0;
    qint64 m_holderId = 0;
    std::unique_ptr<Holder> m_holder;
};

//! Takes the procedure's row, runs `body` (the modal dialog) and releases the row; the row is
//! released silently when `body` throws. False when the take was refused (nothing ran).
bool runUnderConfigLock(ConfigLocks& locks, ConfigLockProcedure procedure, const std::function<void()>& body);

} // namespace vem::data
