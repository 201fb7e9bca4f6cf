// The lock rows of Config: the table of procedures, the take under a named lock, the release of
// exactly the own row, and the clearing of rows whose holder is gone.
#include "data/locks/config_locks.h"

#include "platform/db/db_error.h"
#include "platform/ui/messages.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <utility>

namespace vem::data {

using vem::db::DbError;
using vem::db::NamedLock;
using vem::db::PooledConnection;

namespace {

const QString termek = QStringLiteral("TERMEK");
const QString vemsor = QStringLiteral("VEMSOR");
const QString minkeszl = QStringLiteral("MINKESZL");
const QString okeszl = QStringLiteral("OKESZL");
const QString vkodny = QStringLiteral("VKODNY");

// Keys compare whole and in binary; the comparison keeps the index on A.
const QString keyIs = QStringLiteral("A = CONVERT(? USING latin2) COLLATE latin2_bin");

// The same for any of `count` keys.
QString keyIn(qsizetype count)
{
    return QStringLiteral("A IN (%1)").arg(QStringList(count, QStringLiteral("CONVERT(? USING latin2) COLLATE latin2_bin")).join(u','));
}

const QString takeLockName = QStringLiteral("config_lock_rows");
const QString step = QStringLiteral("Config állomány:");

QString holderLockName(const QString& token)
{
    return QStringLiteral("config_holder_") + token;
}

// B is "<32 hex digits>-<serial>"; a row made by hand, with anything else there, has no holder
// that could die and is left alone. Empty when B is no such text.
QString tokenOf(const QString& holder)
{
    static const QRegularExpression ours(QStringLiteral("^([0-9a-f]{32})-[0-9]+$"));
    const QRegularExpressionMatch m = ours.match(holder);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

const QList<ConfigLockRule>& configLockRules()
{
    // Both stock-level evaluations write Termek.CARTMP, so each also refuses while the other runs.
    static const QList<ConfigLockRule> rules{
        {ConfigLockProcedure::WarehouseDelete, {termek, vemsor}, vemsor, true},
        {ConfigLockProcedure::ProductMaintenance, {vemsor, minkeszl, okeszl}, termek, true},
        {ConfigLockProcedure::MinimumStock, {termek, minkeszl, okeszl}, minkeszl, false},
        {ConfigLockProcedure::OptimalStock, {termek, minkeszl, okeszl}, okeszl, false},
        {ConfigLockProcedure::Labels, {vkodny}, vkodny, false},
    };
    return rules;
}

const ConfigLockRule& configLockRule(ConfigLockProcedure procedure)
{
    for (const ConfigLockRule& rule : configLockRules())
        if (rule.procedure == procedure)
            return rule;
    return configLockRules().front();
}

const QStringList& configLockKeys()
{
    static const QStringList keys{termek, vemsor, minkeszl, okeszl, vkodny};
    return keys;
}

// ---- the hold ----

ConfigLockHold::ConfigLockHold(ConfigLocks* owner, QString key, QString holder, bool counting)
    : m_owner(owner), m_key(std::move(key)), m_holder(std::move(holder)), m_counting(counting)
{
}

ConfigLockHold::ConfigLockHold(ConfigLockHold&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)),
      m_key(std::move(other.m_key)),
      m_holder(std::move(other.m_holder)),
      m_counting(other.m_counting)
{
}

ConfigLockHold& ConfigLockHold::operator=(ConfigLockHold&& other) noexcept
{
    if (this != &other) {
        dropSilently();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_key = std::move(other.m_key);
        m_holder = std::move(other.m_holder);
        m_counting = other.m_counting;
    }
    return *this;
}

ConfigLockHold::~ConfigLockHold()
{
    dropSilently();
}

void ConfigLockHold::dropSilently() noexcept
{
    ConfigLocks* owner = std::exchange(m_owner, nullptr);
    if (!owner)
        return;
    try {
        owner->deleteOwnRow(m_key, m_holder);
    } catch (...) {
        // Left behind, the row goes with the holder connection at the application's end.
    }
}

// ---- the locks of one application ----

struct ConfigLocks::Holder {
    PooledConnection connection;
    std::optional<NamedLock> lock;
};

ConfigLocks::ConfigLocks(vem::db::Connection& connection)
    : m_connection(connection)
{
    const quint64 high = QRandomGenerator::system()->generate64();
    const quint64 low = QRandomGenerator::system()->generate64();
    m_token = QStringLiteral("%1%2").arg(high, 16, 16, QChar(u'0')).arg(low, 16, 16, QChar(u'0'));
    // A holder from before a reconnect is replaced at once: while its token's lock is free,
    // another workstation takes the rows it keeps for those of a dead program.
    m_reconnectWatch = QObject::connect(&connection, &vem::db::Connection::reconnected, &connection, [this] {
        if (!m_holder || m_holder->connection.isCurrent())
            return;
        try {
            ensureHolder();
        } catch (...) {
            // Out of reach again: the next take replaces it.
        }
    });
}

ConfigLocks::~ConfigLocks()
{
    QObject::disconnect(m_reconnectWatch);
}

void ConfigLocks::ensureHolder()
{
    if (m_holder) {
        // A holder from before a reconnect, or one the server no longer answers on, is let go
        // without a word: the take goes on with a new one, which takes the same token again.
        if (m_holder->connection.isCurrent() && m_holder->connection.ping()) {
            try {
                QSqlQuery q = m_holder->connection.exec(QStringLiteral("SELECT IS_USED_LOCK(?) = CONNECTION_ID()"),
                                                        {m_holder->lock->serverName()}, step);
                if (q.next() && q.value(0).toInt() == 1)
                    return;
            } catch (const DbError&) {
            }
        }
        // Closed, never lent again: whatever it still holds goes with it.
        m_holder->lock.reset();
        m_holder->connection.discard();
        m_holder.reset();
        m_holderId = 0;
    }
    auto holder = std::make_unique<Holder>();
    holder->connection = m_connection.acquire();
    // The holder idles between takes; the server must not end it.
    holder->connection.exec(QStringLiteral("SET SESSION wait_timeout = 31536000"), {}, step);
    holder->lock.emplace(holder->connection, holderLockName(m_token), step);
    QSqlQuery id = holder->connection.exec(QStringLiteral("SELECT CONNECTION_ID()"), {}, step);
    m_holderId = id.next() ? id.value(0).toLongLong() : 0;
    m_holder = std::move(holder);
}

void ConfigLocks::clearDeadRows(PooledConnection& connection)
{
    const QString database = connection.database().databaseName();
    QSet<QString> liveTokens;
    QSet<QString> deadTokens;
    QList<std::pair<QString, QString>> dead; // key, holder
    QSqlQuery rows = connection.exec(QStringLiteral("SELECT A, B FROM `Config` WHERE ") + keyIn(configLockKeys().size()),
                                     QVariantList(configLockKeys().begin(), configLockKeys().end()), step);
    QList<std::pair<QString, QString>> held;
    while (rows.next())
        held.append({rows.value(0).toString(), rows.value(1).toString().trimmed()});
    for (const auto& [key, holder] : std::as_const(held)) {
        const QString token = tokenOf(holder);
        if (token.isEmpty())
            continue; // made by hand: it refuses until removed by hand
        if (!liveTokens.contains(token) && !deadTokens.contains(token)) {
            QSqlQuery free = connection.exec(QStringLiteral("SELECT IS_FREE_LOCK(?)"),
                                             {NamedLock::scopedName(database, holderLockName(token))}, step);
            (free.next() && free.value(0).toInt() == 1 ? deadTokens : liveTokens).insert(token);
        }
        if (deadTokens.contains(token))
            dead.append({key, holder});
    }
    for (const auto& [key, holder] : std::as_const(dead))
        connection.exec(QStringLiteral("DELETE FROM `Config` WHERE ") + keyIs +
                            QStringLiteral(" AND B = CONVERT(? USING latin2) COLLATE latin2_bin"),
                        {key, holder}, step);
}

bool ConfigLocks::CheckConfigLock(const QString& key)
{
    PooledConnection connection = m_connection.acquire();
    clearDeadRows(connection);
    QSqlQuery q = connection.exec(QStringLiteral("SELECT COUNT(*) FROM `Config` WHERE ") + keyIs, {key}, step);
    return q.next() && q.value(0).toInt() > 0;
}

ConfigLockHold ConfigLocks::TakeConfigLock(ConfigLockProcedure procedure)
{
    const ConfigLockRule& rule = configLockRule(procedure);
    ensureHolder();
    PooledConnection connection = m_connection.acquire();
    std::optional<NamedLock> taking;
    try {
        taking.emplace(connection, takeLockName, step, configLockRefusal);
    } catch (const DbError& e) {
        if (e.number() != vem::db::errors::lockWaitTimeout)
            throw;
        vem::ui::ShowWarningBox(configLockRefusal);
        return {};
    }
    clearDeadRows(connection);
    QSqlQuery refusing = connection.exec(QStringLiteral("SELECT COUNT(*) FROM `Config` WHERE ") + keyIn(rule.refusingKeys.size()),
                                         QVariantList(rule.refusingKeys.begin(), rule.refusingKeys.end()), step);
    if (refusing.next() && refusing.value(0).toInt() > 0) {
        taking.reset();
        vem::ui::ShowWarningBox(configLockRefusal);
        return {};
    }
    // A copy: the hook may replace itself.
    if (const std::function<void()> hook = betweenTestAndInsert)
        hook();
    const QString holder = m_token + u'-' + QString::number(++m_serial);
    connection.exec(QStringLiteral("INSERT INTO `Config` (A, B, C) VALUES (?, ?, ?)"),
                    {rule.heldKey, holder, rule.counting ? QVariant(1.0) : QVariant()}, step);
    return ConfigLockHold(this, rule.heldKey, holder, rule.counting);
}

int ConfigLocks::deleteOwnRow(const QString& key, const QString& holder)
{
    QSqlQuery q = m_connection.exec(QStringLiteral("DELETE FROM `Config` WHERE ") + keyIs +
                                        QStringLiteral(" AND B = CONVERT(? USING latin2) COLLATE latin2_bin LIMIT 1"),
                                    {key, holder}, step);
    return q.numRowsAffected();
}

void ConfigLocks::ReleaseConfigLock(ConfigLockHold hold)
{
    if (!hold.isHeld())
        return;
    hold.m_owner = nullptr; // released here, with the messages; never again by the destructor
    if (hold.m_counting) {
        deleteOwnRow(hold.m_key, hold.m_holder);
        return;
    }
    int deleted = 0;
    try {
        deleted = deleteOwnRow(hold.m_key, hold.m_holder);
    } catch (const DbError&) {
        vem::ui::ShowDatabaseErrorBox(step);
    }
    if (deleted == 0)
        vem::ui::ShowWarningBox(configLockMissing);
}

bool runUnderConfigLock(ConfigLocks& locks, ConfigLockProcedure procedure, const std::function<void()>& body)
{
    ConfigLockHold hold = locks.TakeConfigLock(procedure);
    if (!hold.isHeld())
        return false;
    body();
    locks.ReleaseConfigLock(std::move(hold));
    return true;
}

} // namespace vem::data
