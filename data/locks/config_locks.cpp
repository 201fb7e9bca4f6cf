// The lock rows of Config: the table of procedures, the take under a named lock, the release of
// exactly the own row, and the clearing of rows whose holder is gone.
#include "data/locks/config_locks.h"

#include "platform/db/db_error.h"
#include "platform/ui/messages.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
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

ConfigLocks::ConfigLocks(vem::db::Connection& connection)
    : m_connection(connection)
{
    const quint64 high = QRandomGenerator::system()->generate64();
    const quint64 low = QRandomGenerator::system()->generate64();
    m_token = QStringLiteral("%1%2").arg(high, 16, 16, QChar(u'0')).arg(low, 16, 16, QChar(u'0'));
    // The holder idles between takes; the server must not end it. While its token's lock is
    // free, another workstation takes the rows it keeps for those of a dead program.
    m_holder = std::make_unique<vem::db::ServerHold>(
        connection, step, [this](PooledConnection& session) { return takeAgain(session); });
}

ConfigLocks::~ConfigLocks()
{
    m_tokenLock.reset();
    m_holder.reset();
}

void ConfigLocks::takeToken(PooledConnection& session)
{
    // Nothing is sent for a lock of a session that ended; one of a living session is given up.
    m_tokenLock.reset();
    m_holderId = 0;
    m_tokenLock = std::make_unique<NamedLock>(session, holderLockName(m_token), step);
    ++m_holderSession;
    QSqlQuery id = session.exec(QStringLiteral("SELECT CONNECTION_ID()"), {}, step);
    m_holderId = id.next() ? id.value(0).toLongLong() : 0;
}

void ConfigLocks::ensureHolder()
{
    PooledConnection* session = &m_holder->session();
    // A session that ended before its watch noticed is found by a ping, without a word, and
    // taken again with every row it keeps checked.
    if (m_tokenLock && !session->ping())
        session = &m_holder->session();
    if (m_tokenLock) {
        QSqlQuery q = session->exec(QStringLiteral("SELECT IS_USED_LOCK(?) = CONNECTION_ID()"), {m_tokenLock->serverName()}, step);
        if (q.next() && q.value(0).toInt() == 1)
            return;
    }
    takeToken(*session);
}

bool ConfigLocks::takeAgain(PooledConnection& session)
{
    takeToken(session);
    bool lapseTold = false;
    for (HeldRow& row : m_rows) {
        if (row.lost)
            continue;
        const ConfigLockRule& rule = configLockRule(row.procedure);
        QSqlQuery still = session.exec(QStringLiteral("SELECT COUNT(*) FROM `Config` WHERE ") + keyIs +
                                           QStringLiteral(" AND B = CONVERT(? USING latin2) COLLATE latin2_bin"),
                                       {rule.heldKey, row.holder}, step);
        if (still.next() && still.value(0).toInt() > 0)
            continue;
        // Cleared meanwhile by a workstation that took this one for dead: the procedure was
        // unguarded for a while, and another may have run it and finished. Put back as a take
        // would put it, and the lapse told, unless another holds the procedure now.
        std::optional<NamedLock> taking;
        try {
            taking.emplace(session, takeLockName, step, configLockRefusal);
        } catch (const DbError& e) {
            if (e.number() != vem::db::errors::lockWaitTimeout)
                throw;
        }
        if (taking && !refused(session, rule)) {
            insertRow(session, rule, row.holder);
            row.told = true;
            // Once for every row put back at one return: the text names no procedure.
            if (!std::exchange(lapseTold, true))
                m_connection.tellAfterLoss(&m_connection, [] { vem::ui::ShowWarningBox(configLockLapse); });
            continue;
        }
        row.lost = true;
        row.told = true;
        m_connection.tellAfterLoss(&m_connection, [] { vem::ui::ShowWarningBox(configLockLost); });
    }
    holdWhileRowsAreHeld();
    return true;
}

void ConfigLocks::clearDeadRows(PooledConnection& connection)
{
    const QString database = connection.database().databaseName();
    QSet<QString> present;
    QSet<QString> liveTokens;
    QSet<QString> deadTokens;
    QList<std::pair<QString, QString>> dead; // key, holder
    QSqlQuery rows = connection.exec(QStringLiteral("SELECT A, B FROM `Config` WHERE ") + keyIn(configLockKeys().size()),
                                     QVariantList(configLockKeys().begin(), configLockKeys().end()), step);
    QList<std::pair<QString, QString>> held;
    while (rows.next())
        held.append({rows.value(0).toString(), rows.value(1).toString().trimmed()});
    // The look's moment, by this program's own clock: the server's says nothing of when it began
    // to answer.
    const TokenSightings::Clock::time_point now = TokenSightings::Clock::now();
    for (const auto& [key, holder] : std::as_const(held)) {
        const QString token = tokenOf(holder);
        // Made by hand: it refuses until removed by hand. This program's own rows are never a
        // dead program's.
        if (token.isEmpty() || token == m_token)
            continue;
        present.insert(token);
        if (!liveTokens.contains(token) && !deadTokens.contains(token)) {
            QSqlQuery free = connection.exec(QStringLiteral("SELECT IS_FREE_LOCK(?)"),
                                             {NamedLock::scopedName(database, holderLockName(token))}, step);
            const bool isFree = free.next() && free.value(0).toInt() == 1;
            if (!isFree)
                m_sightings.seenHeld(token);
            const bool isDead = isFree && m_sightings.seenFree(token, now, m_holderSession);
            (isDead ? deadTokens : liveTokens).insert(token);
        }
        if (deadTokens.contains(token))
            dead.append({key, holder});
    }
    m_sightings.keepOnly(present);
    for (const auto& [key, holder] : std::as_const(dead))
        connection.exec(QStringLiteral("DELETE FROM `Config` WHERE ") + keyIs +
                            QStringLiteral(" AND B = CONVERT(? USING latin2) COLLATE latin2_bin"),
                        {key, holder}, step);
}

bool ConfigLocks::refused(PooledConnection& connection, const ConfigLockRule& rule)
{
    clearDeadRows(connection);
    // This application's own rows refuse nothing of its own: a row put back is tested against the
    // others' only (a fresh take of a second procedure is refused by its own rows as before).
    QSqlQuery refusing = connection.exec(QStringLiteral("SELECT COUNT(*) FROM `Config` WHERE ") + keyIn(rule.refusingKeys.size()) +
                                             QStringLiteral(" AND (B IS NULL OR B NOT LIKE CONCAT(?, '-%'))"),
                                         QVariantList(rule.refusingKeys.begin(), rule.refusingKeys.end()) << QVariant(m_token), step);
    return refusing.next() && refusing.value(0).toInt() > 0;
}

void ConfigLocks::insertRow(PooledConnection& connection, const ConfigLockRule& rule, const QString& holder)
{
    connection.exec(QStringLiteral("INSERT INTO `Config` (A, B, C) VALUES (?, ?, ?)"),
                    {rule.heldKey, holder, rule.counting ? QVariant(1.0) : QVariant()}, step);
}

bool ConfigLocks::CheckConfigLock(const QString& key)
{
    ensureHolder();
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
    insertRow(connection, rule, holder);
    m_rows.append({procedure, holder});
    holdWhileRowsAreHeld();
    return ConfigLockHold(this, rule.heldKey, holder, rule.counting);
}

bool ConfigLocks::forgetRow(const QString& holder)
{
    bool lost = false;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].holder == holder) {
            lost = m_rows[i].lost;
            m_rows.removeAt(i);
            break;
        }
    holdWhileRowsAreHeld();
    return lost;
}

void ConfigLocks::holdWhileRowsAreHeld()
{
    m_holder->setHolding(std::any_of(m_rows.begin(), m_rows.end(), [](const HeldRow& r) { return !r.lost; }));
}

int ConfigLocks::deleteOwnRow(const QString& key, const QString& holder)
{
    forgetRow(holder);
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
    const bool told = std::any_of(m_rows.begin(), m_rows.end(), [&](const HeldRow& r) { return r.holder == hold.m_holder && r.told; });
    if (hold.m_counting || told) {
        // A row told lost or lapsed was spoken of already: once is enough.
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
