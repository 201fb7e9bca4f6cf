// The lock rows of `Config` that keep procedures of different workstations apart: product
// maintenance, warehouse deletion, the stock-level evaluations and the label work.
#pragma once

#include "data/locks/token_sightings.h"
#include "platform/db/connection.h"
#include "platform/db/named_lock.h"
#include "platform/db/server_hold.h"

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
//! Told when a lock row went while the connection was cut and another workstation took the
//! procedure meanwhile: the procedure is no longer kept apart from the other's.
inline const QString configLockLost = QStringLiteral(
    "A kapcsolat megszakadása alatt az eljárás zárolása megszűnt, és azóta másik felhasználó zárolta ! "
    "Kérem, fejezze be az eljárást !");
//! Told when a lock row went while the connection was cut and was put back, nobody holding the
//! procedure by then: another workstation may have run it meanwhile, unseparated from this one's.
inline const QString configLockLapse = QStringLiteral(
    "A kapcsolat megszakadása alatt az eljárás zárolása megszűnt, közben másik felhasználó is végrehajthatta az eljárást ! "
    "Kérem, ellenőrizze az adatokat !");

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

//! How long a lock row's token must have been seen free by this program before the row is taken
//! for a dead holder's (TokenSightings): a server restart lets every token go at once, and their
//! holders take them again within seconds of the server answering
//! (vem::db::Connection::holdsBackSeconds), a loaded machine given five times as long.
inline constexpr int configLockHoldersBackSeconds = 5 * vem::db::Connection::holdsBackSeconds;

//! The lock rows of one running application. From its first take to its end the application
//! keeps a holder session holding a named lock on a token drawn once; every row it takes carries
//! that token, so a row whose token lock stays free belongs to a workstation that died and is
//! deleted before the next test (once seen free twice, configLockHoldersBackSeconds apart).
//! While rows are held, a holder session that ended is replaced within seconds of the server
//! answering (vem::db::ServerHold): the token is taken again and every row checked. A row
//! another workstation cleared meanwhile left the procedure unguarded for a while: where nobody
//! holds it now, it is put back and the clerk told of the lapse (configLockLapse); where another
//! workstation holds it now, the clerk is told so (configLockLost). Must be destroyed before its
//! connection.
class ConfigLocks {
public:
    explicit ConfigLocks(vem::db::Connection& connection);
    ~ConfigLocks();
    ConfigLocks(const ConfigLocks&) = delete;
    ConfigLocks& operator=(const ConfigLocks&) = delete;

    //! Whether a row with the key exists on the server, after dead holders' rows are cleared
    //! (the holder session is opened for it where there is none: it vouches for the looks).
    bool CheckConfigLock(const QString& key);

    //! Tests the procedure's keys and inserts its own row in one step, under a named lock that
    //! other workstations' takes wait for (Connection::lockWaitSeconds). A row found (a dead
    //! holder's too, until its token has been seen free the grace long), or a wait that runs out,
    //! shows the refusal under "Figyelem:" and answers an empty hold. Throws DbError on other
    //! database errors.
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
    // A row taken and not yet released.
    struct HeldRow {
        ConfigLockProcedure procedure;
        QString holder;
        bool lost = false; // cleared while the connection was cut, and taken by another since
        bool told = false; // a lapse or a loss told: its release says nothing more
    };
    void ensureHolder();
    void takeToken(vem::db::PooledConnection& session);
    //! On a new holder session: the token again, then every row held checked (ServerHold).
    bool takeAgain(vem::db::PooledConnection& session);
    //! Deletes the rows of holders taken for dead (m_sightings, vouched for by the holder
    //! session of now); rows made by hand and this program's own are left.
    void clearDeadRows(vem::db::PooledConnection& connection);
    //! Whether a row of another holder refuses `rule` now; the rows of dead holders cleared first.
    bool refused(vem::db::PooledConnection& connection, const ConfigLockRule& rule);
    void insertRow(vem::db::PooledConnection& connection, const ConfigLockRule& rule, const QString& holder);
    // The number of rows deleted; throws DbError.
    int deleteOwnRow(const QString& key, const QString& holder);
    //! The row is no longer held (released or dropped): forgotten; true when it was lost.
    bool forgetRow(const QString& holder);
    //! The holder session is watched and taken again while a row not told lost is held.
    void holdWhileRowsAreHeld();

    vem::db::Connection& m_connection;
    QString m_token;
    int m_serial = 0;
    qint64 m_holderId = 0;
    std::unique_ptr<vem::db::ServerHold> m_holder;
    std::unique_ptr<vem::db::NamedLock> m_tokenLock; // on the holder session
    QList<HeldRow> m_rows;
    quint64 m_holderSession = 0; // counts the holder sessions that took the token
    TokenSightings m_sightings{std::chrono::seconds(configLockHoldersBackSeconds)};
};

//! Takes the procedure's row, runs `body` (the modal dialog) and releases the row; the row is
//! released silently when `body` throws. False when the take was refused (nothing ran).
bool runUnderConfigLock(ConfigLocks& locks, ConfigLockProcedure procedure, const std::function<void()>& body);

} // namespace vem::data
