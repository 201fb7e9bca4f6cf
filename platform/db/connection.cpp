// The shared server connection and the pool of lock connections, each alive when used.
#include "platform/db/connection.h"

#include "platform/db/hold_watch.h"
#include "platform/db/server_hold.h"
#include "platform/db/server_probe.h"
#include "platform/db/server_wait.h"
#include "platform/db/streamed_rows.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace vem::db {

namespace {

// Every connection of the program, for telling their losses at a step's edge.
std::vector<Connection*>& allConnections()
{
    static std::vector<Connection*> connections;
    return connections;
}

// Over-long texts and bad numbers must fail loudly, never be cut or zeroed.
const char* const sessionSettings =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION',"
    " SESSION tx_isolation = 'READ-COMMITTED',"
    " SESSION lock_wait_timeout = %1,"
    " SESSION innodb_lock_wait_timeout = %1,"
    // Figures must not depend on how the server is set: a decimal division keeps these places,
    // and a GROUP_CONCAT is never cut short.
    " SESSION div_precision_increment = 4,"
    " SESSION group_concat_max_len = 1048576,"
    // A named lock of the session's own for as long as it lives (Connection::markerOf).
    " @vem_session = GET_LOCK('%2', 0)";
// The server's own net_write_timeout stands: a read the program leaves unread is finished into
// memory by StreamedRows, and a workstation that stops altogether holds no server longer than
// the server allows any client.


} // namespace

DbError makeDbError(const QSqlError& error, const QString& statement, const QString& step)
{
    bool ok = false;
    int number = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        number = 0;
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    return DbError(number, text, statement, step);
}

// ---- PooledConnection ----

PooledConnection::PooledConnection(Connection* owner, QString name)
    : m_owner(owner), m_name(std::move(name))
{
}

PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_name(std::move(other.m_name)),
      m_inTransaction(std::exchange(other.m_inTransaction, false))
{
}

PooledConnection& PooledConnection::operator=(PooledConnection&& other) noexcept
{
    if (this != &other) {
        release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_name = std::move(other.m_name);
        m_inTransaction = std::exchange(other.m_inTransaction, false);
    }
    return *this;
}

PooledConnection::~PooledConnection()
{
    release();
}

void PooledConnection::discard() noexcept
{
    if (!m_owner)
        return;
    m_inTransaction = false;
    std::exchange(m_owner, nullptr)->giveBack(m_name, true);
}

void PooledConnection::release() noexcept
{
    if (!m_owner)
        return;
    m_owner->m_holdWatch->settle(m_name);
    bool broken = false;
    if (m_inTransaction) {
        // A connection that is not current is closed instead: the server rolls back what it held.
        broken = !isCurrent();
        if (!broken) {
            const ServerWait wait(database());
            broken = !QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
        }
        m_inTransaction = false;
    }
    std::exchange(m_owner, nullptr)->giveBack(m_name, broken);
}

bool PooledConnection::isCurrent() const
{
    return m_owner && m_owner->isCurrent(m_name);
}

bool PooledConnection::ping()
{
    if (m_owner)
        m_owner->m_holdWatch->settle(m_name);
    if (!isCurrent())
        return false;
    if (pingConnection(database()))
        return true;
    m_owner->connectionsEnded(m_name);
    return false;
}

QSqlDatabase PooledConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QSqlQuery PooledConnection::exec(const QString& sql, const QVariantList& binds, const QString& step) const
{
    if (!m_owner)
        throw UsageError(QStringLiteral("pool connection already released"));
    return m_owner->execOn(database(), sql, binds, step);
}

void PooledConnection::readRows(const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read) const
{
    if (!m_owner)
        throw UsageError(QStringLiteral("pool connection already released"));
    m_owner->readOn(database(), sql, binds, step, read);
}

qint64 PooledConnection::write(const QString& sql, const QVariantList& binds, const QString& step) const
{
    if (!m_owner)
        throw UsageError(QStringLiteral("pool connection already released"));
    return m_owner->writeOn(database(), sql, binds, step);
}

void PooledConnection::begin(const QString& step)
{
    exec(QStringLiteral("START TRANSACTION"), {}, step);
    m_inTransaction = true;
}

void PooledConnection::beginSnapshot(const QString& step)
{
    // Applies to the next transaction only: the connection goes back to the pool as it was.
    exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), {}, step);
    exec(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"), {}, step);
    m_inTransaction = true;
}

void PooledConnection::commit(const QString& step)
{
    exec(QStringLiteral("COMMIT"), {}, step);
    m_inTransaction = false;
}

void PooledConnection::rollback() noexcept
{
    if (!m_owner || !m_inTransaction)
        return;
    m_owner->m_holdWatch->settle(m_name);
    // A connection that is not current gets no statement: it is closed when given back, and the
    // server rolls back then.
    if (isCurrent()) {
        const ServerWait wait(database());
        QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
    }
    m_inTransaction = false;
}

// ---- Connection ----

Connection::Connection(QObject* parent)
    : QObject(parent), m_prefix(QStringLiteral("vem_db_") + QUuid::createUuid().toString(QUuid::Id128)),
      m_holdWatch(std::make_unique<HoldWatch>(*this)), m_restTimer(new QTimer(this)),
      m_probe(std::make_unique<ServerProbe>(this, [this](bool reached) { serverAnswered(reached); }))
{
    m_sharedName = m_prefix + QStringLiteral("_shared");
    m_clock.start();
    m_restTimer->setInterval(1000);
    connect(m_restTimer, &QTimer::timeout, this, &Connection::restIdle);
    allConnections().push_back(this);
}

Connection::~Connection()
{
    std::erase(allConnections(), this);
    m_probe.reset();
    close();
    QSqlDatabase::removeDatabase(m_sharedName);
}

void Connection::setSettings(const ConnectionSettings& settings)
{
    m_settings = settings;
}

QSqlDatabase Connection::addConnection(const QString& name)
{
    return addDatabase(m_settings, name);
}

QSqlDatabase Connection::addDatabase(const ConnectionSettings& settings, const QString& name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setDatabaseName(settings.database);
    // The driver's own reconnect would drop the session settings; we reconnect ourselves. An
    // UPDATE reports the rows it found, also those it left as they were: a table object tells a
    // write held back by its guard (no row) from one that changed nothing. The connect's limit
    // also bounds the wait for the server's greeting: a server that accepts and says nothing.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_RECONNECT=0;CLIENT_FOUND_ROWS").arg(connectSeconds));
    return db;
}

void Connection::openConnection(QSqlDatabase& db, const QString& step)
{
    // A connect waits on the server as a statement does: the wait cursor shows meanwhile.
    showServerWaitFeedback();
    if (!db.open())
        throw makeDbError(db.lastError(), QString(), step);
    // A statement sent down a path gone silent fails within seconds instead of holding the window.
    failOnSilentPath(db, silentPathMs);
    try {
        applySessionSettings(db);
    } catch (...) {
        db.close();
        throw;
    }
}

void Connection::applySessionSettings(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // The marker's name is the program's own text (its random prefix and a serial), never input.
    const QString marker = m_prefix + u'.' + QString::number(++m_markerSerial);
    const QString sql = QString::fromLatin1(sessionSettings).arg(lockWaitSeconds).arg(marker);
    const ServerWait wait(db);
    if (!q.exec(sql))
        throw makeDbError(q.lastError(), sql, QStringLiteral("connect"));
    // Its number, for stopping a read on it, and how long the server lets it idle.
    const QString about = QStringLiteral("SELECT CONNECTION_ID(), @@SESSION.wait_timeout");
    if (!q.exec(about) || !q.next())
        throw makeDbError(q.lastError(), about, QStringLiteral("connect"));
    Link link;
    link.lastUsedMs = nowMs();
    link.generation = m_generation;
    link.serverId = q.value(0).toLongLong();
    link.waitTimeout = std::max(1, q.value(1).toInt());
    link.marker = marker;
    m_links.insert(db.connectionName(), link);
}

void Connection::touch(const QString& name)
{
    if (auto it = m_links.find(name); it != m_links.end())
        it->lastUsedMs = nowMs();
}

bool Connection::mayBeEnded(const QString& name) const
{
    const auto it = m_links.constFind(name);
    if (it == m_links.constEnd())
        return false;
    // Well before the server's limit, and never long: a network that dropped the connection
    // meanwhile is found by the same ping.
    const qint64 limitMs = std::min<qint64>(30000, qint64(it->waitTimeout) * 1000 / 3);
    return nowMs() - it->lastUsedMs > std::max<qint64>(limitMs, 200);
}

void Connection::open()
{
    close();
    QSqlDatabase db = addConnection(m_sharedName);
    openConnection(db, QStringLiteral("connect"));
    m_open = true;
    m_lost = false;
    m_lossTold = false;
    m_restTimer->start();
    m_holdWatch->holdingChanged();
}

void Connection::close()
{
    m_restTimer->stop();
    m_holdWatch->stop();
    for (const auto& read : m_abandoned)
        read->abandonDone(true);
    m_abandoned.clear();
    closeIdle();
    // Busy pool connections belong to held locks and reads; their holders give them back later.
    if (QSqlDatabase::contains(m_sharedName))
        QSqlDatabase::database(m_sharedName, false).close();
    dropPrepared(m_sharedName);
    m_links.remove(m_sharedName);
    m_open = false;
    m_tables.clear();
    m_tablesLoaded = false;
}

int Connection::openConnections() const
{
    const bool shared = QSqlDatabase::contains(m_sharedName) && QSqlDatabase::database(m_sharedName, false).isOpen();
    return (shared ? 1 : 0) + int(m_idle.size() + m_busy.size());
}

void Connection::reopenShared(bool afterLoss)
{
    m_links.remove(m_sharedName);
    QSqlDatabase db = QSqlDatabase::database(m_sharedName, false);
    db.close();
    dropPrepared(m_sharedName);
    db = addConnection(m_sharedName);
    openConnection(db, QStringLiteral("reconnect"));
    if (!afterLoss)
        return;
    // The outage is over. Sessions of the program's the server may still keep behind a silent
    // path are ended there, and what the program held is held again, before anything else is done.
    if (std::exchange(m_pathWentSilent, false))
        endLeftSessions();
    m_leftMarkers.clear();
    m_lost = false;
    m_lossTold = false;
    m_holdWatch->takeHoldsAgain();
    Q_EMIT reconnected();
}

void Connection::endLeftSessions()
{
    if (m_leftMarkers.isEmpty())
        return;
    // Sessions set aside at the outage's start that the server keeps still, each found by its own
    // marker (never another session that took its number after a restart): behind a path gone
    // silent they would stay, with whatever they held, until the server's own idle timeout, and
    // a workstation cut so again and again would use the server's connections up. Where their
    // path still carried, they heard their close.
    QStringList found;
    for (qsizetype i = 0; i < m_leftMarkers.size(); ++i)
        found << QStringLiteral("IS_USED_LOCK(?)");
    // On the shared connection just opened, as it is: the outage is not over yet.
    const QSqlDatabase shared = QSqlDatabase::database(m_sharedName, false);
    QSqlQuery ids = execOn(shared, QStringLiteral("SELECT ") + found.join(u','), QVariantList(m_leftMarkers.begin(), m_leftMarkers.end()),
                           QStringLiteral("reconnect"));
    m_leftMarkers.clear();
    if (!ids.next())
        return;
    QList<qint64> left;
    for (int i = 0; i < ids.record().count(); ++i)
        if (!ids.isNull(i))
            left << ids.value(i).toLongLong();
    for (qint64 id : std::as_const(left)) {
        try {
            // The server's own number, not a value from outside. An account may end its own sessions.
            execOn(shared, QStringLiteral("KILL CONNECTION %1").arg(id), {}, QStringLiteral("reconnect"));
        } catch (const DbError& e) {
            if (e.isConnectionLost())
                throw;
            // Gone meanwhile, or not the account's own.
        }
    }
}

QSqlDatabase Connection::database()
{
    QSqlDatabase db = QSqlDatabase::database(m_sharedName, false);
    if (!m_open)
        return db;
    // Idle long enough for the server to have ended it: asked first. An end found so is the
    // program's loss as any other is (whatever ended it may have ended every session), though
    // nothing was in progress on it: nobody is told unless the reconnect fails.
    if (!m_lost && db.isOpen() && mayBeEnded(m_sharedName) && !pingConnection(db))
        connectionsEnded(m_sharedName);
    if (m_lost && m_unansweredInStep) {
        // The server did not answer this step a moment ago: the step is not held up again by a
        // connect of its own. The probe asks meanwhile, and the next step reconnects.
        DbError error = DbError::raisedHere(errors::serverGone, QStringLiteral("the server does not answer"), QString(),
                                            QStringLiteral("reconnect"));
        noteFailure(error, m_sharedName);
        throw error;
    }
    if (m_lost || !db.isOpen()) {
        // Closed by the program while idle, it is simply opened again.
        QElapsedTimer connecting;
        connecting.start();
        try {
            reopenShared(m_lost);
        } catch (DbError& e) {
            // A server that let the connect wait (rather than refuse it) is not asked again
            // within the step.
            if (m_lost && connecting.elapsed() >= 1000)
                unansweredInStep();
            noteFailure(e, m_sharedName); // out of reach: the outage's box, once
            throw;
        }
    }
    return QSqlDatabase::database(m_sharedName, false);
}

void Connection::unansweredInStep()
{
    if (std::exchange(m_unansweredInStep, true))
        return;
    QTimer::singleShot(0, this, [this] { m_unansweredInStep = false; });
}

QSqlQuery Connection::exec(const QString& sql, const QVariantList& binds, const QString& step)
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), sql, step);
    return execOn(database(), sql, binds, step);
}

QSqlQuery Connection::execOn(QSqlDatabase db, const QString& sql, const QVariantList& binds, const QString& step)
{
    const QString name = db.connectionName();
    m_holdWatch->settle(name);
    requireCurrent(name, sql, step);
    // Watched while it waits: a server that stopped answering fails it within seconds.
    const ServerWait wait(db);
    if (binds.isEmpty()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const bool ok = q.exec(sql);
        touch(name);
        if (!ok) {
            DbError error = makeDbError(q.lastError(), sql, step);
            error.setSession(markerOf(name));
            noteFailure(error, name);
            throw error;
        }
        return q;
    }
    // The caller reads the result before the same text runs again on this connection; the
    // returned copy shares the cached statement's result.
    QHash<QString, QSqlQuery>& cache = m_prepared[db.connectionName()];
    auto it = cache.find(sql);
    if (it == cache.end()) {
        if (cache.size() >= 256)
            cache.clear();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            DbError error = makeDbError(q.lastError(), sql, step);
            touch(name);
            noteFailure(error, name);
            throw error;
        }
        it = cache.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    const bool ok = q.exec();
    touch(name);
    if (!ok) {
        DbError error = makeDbError(q.lastError(), sql, step);
        error.setSession(markerOf(name));
        // A statement the server refused is not used again; one whose connection ended goes
        // with that connection's close (dropPrepared).
        if (!error.isConnectionLost())
            cache.erase(it);
        noteFailure(error, name);
        throw error;
    }
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return q; // a copy on purpose: it shares the cached statement's result
    QT_WARNING_POP
}

void Connection::readRows(const QString& sql, const QVariantList& binds, const QString& step, const BinaryRead& read)
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), sql, step);
    readOn(database(), sql, binds, step, read);
}

void Connection::readOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step,
                        const BinaryRead& read)
{
    m_holdWatch->settle(db.connectionName());
    requireCurrent(db.connectionName(), sql, step);
    try {
        readBinaryRows(db, sql, binds, step, read);
    } catch (DbError& error) {
        touch(db.connectionName());
        error.setSession(markerOf(db.connectionName()));
        noteFailure(error, db.connectionName());
        throw;
    }
    touch(db.connectionName());
}

qint64 Connection::write(const QString& sql, const QVariantList& binds, const QString& step)
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), sql, step);
    return writeOn(database(), sql, binds, step);
}

qint64 Connection::writeOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step)
{
    m_holdWatch->settle(db.connectionName());
    requireCurrent(db.connectionName(), sql, step);
    try {
        const qint64 rows = runBinaryStatement(db, sql, binds, step);
        touch(db.connectionName());
        return rows;
    } catch (DbError& error) {
        touch(db.connectionName());
        error.setSession(markerOf(db.connectionName()));
        noteFailure(error, db.connectionName());
        throw;
    }
}

void Connection::dropPrepared(const QString& name) noexcept
{
    // Only once its connection is closed: the client library then frees a statement without a
    // word to the server, which let go of it with the session (one that ended would only have
    // the driver complain that it could not be told).
    m_prepared.remove(name);
}

void Connection::closePooled(const QString& name) noexcept
{
    m_holdWatch->cutOff(name);
    m_links.remove(name);
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    dropPrepared(name);
    m_holdWatch->forget(name);
    QSqlDatabase::removeDatabase(name);
}

void Connection::closeIdle() noexcept
{
    for (const QString& name : std::as_const(m_idle))
        closePooled(name);
    m_idle.clear();
}

void Connection::noteFailure(DbError& error, const QString& name)
{
    if (!error.isConnectionLost())
        return;
    if (const auto it = m_links.find(name); it != m_links.end() && it->generation < m_generation && !m_lost) {
        // From before the program reconnected: that outage is over, and the step that met this
        // connection tells it as its own failure.
        it->dead = true;
        return;
    }
    connectionsEnded(name);
    error.setLossTold();
    if (m_quiet == 0)
        tellLossOnce();
}

void Connection::connectionsEnded(const QString& name)
{
    if (const auto it = m_links.find(name); it != m_links.end())
        it->dead = true;
    // A wait cut because nothing answered it: the server may keep that session behind the path,
    // and the step that waited does not wait for a connect on top.
    if (ServerWait::cutSinceAsked()) {
        m_pathWentSilent = true;
        unansweredInStep();
    }
    if (m_lost)
        return;
    // Whatever ended this one may have ended every session of the program, and what they held
    // with them: none opened before is given a statement again (those the server may still keep
    // behind a silent path are ended there at the reconnect).
    for (const Link& link : std::as_const(m_links))
        if (!link.marker.isEmpty())
            m_leftMarkers << link.marker;
    m_lost = true;
    m_lossTold = false;
    ++m_generation;
    closeIdle();
    // Back as soon as the server answers, the holds with it.
    if (m_open)
        m_probe->tryOnce(m_settings);
    m_holdWatch->holdingChanged();
}

void Connection::tellLossOnce()
{
    if (std::exchange(m_lossTold, true) || m_tellPending)
        return;
    m_tellPending = true;
    // Told from the event loop: a box opened inside the step that found the loss would let the
    // event loop into that step (an idle read whose read is on the stack).
    QMetaObject::invokeMethod(this, &Connection::tellLoss, Qt::QueuedConnection);
}

void Connection::tellAfterLoss(QObject* context, std::function<void()> tell)
{
    m_afterLoss.emplace_back(context, std::move(tell));
    QMetaObject::invokeMethod(this, &Connection::tellLoss, Qt::QueuedConnection);
}

bool Connection::isCurrent(const QString& name) const
{
    const auto it = m_links.constFind(name);
    // Not known: never opened here (the shared connection is reopened before its statements).
    return it == m_links.constEnd() || (!it->dead && it->generation == m_generation);
}

void Connection::requireCurrent(const QString& name, const QString& sql, const QString& step)
{
    if (isCurrent(name))
        return;
    // Never a loss found here: the connection was set aside for one known already. Within the
    // outage it is part of it (its one box); after the reconnect, the step's own failure.
    DbError error = DbError::raisedHere(errors::serverGone, QStringLiteral("connection lost or opened before the reconnect"), sql, step);
    if (m_lost) {
        error.setLossTold();
        if (m_quiet == 0)
            tellLossOnce();
    }
    throw error;
}

void Connection::serverAnswered(bool reached)
{
    // Not under a unit of work (a box it shows lets the event loop in): its connection would be
    // from before the reconnect; its own next statement reconnects, or the next answer.
    if (!m_open || !m_lost || !reached || m_activeUnit)
        return;
    // No step of the clerk's: a failure here is told by the step that meets the outage.
    const ServerWait::Unseen unseen;
    ++m_quiet;
    const auto quiet = qScopeGuard([this] { --m_quiet; });
    try {
        database(); // reconnects, and tells reconnected()
    } catch (const DbError&) {
        // Gone again meanwhile: the probe tries again.
    }
}

void Connection::tellPendingLosses()
{
    // A copy: a box shown may let another connection come or go.
    const std::vector<Connection*> connections = allConnections();
    for (Connection* c : connections)
        if (std::find(allConnections().begin(), allConnections().end(), c) != allConnections().end())
            c->tellLoss();
}

void Connection::tellLoss()
{
    // One teller at a time: a box lets the event loop in, where more may come to be told; they
    // are told after it, the loss's box always before what holders lost with it.
    if (m_telling)
        return;
    m_telling = true;
    const auto done = qScopeGuard([this] { m_telling = false; });
    for (;;) {
        if (std::exchange(m_tellPending, false)) {
            if (m_open)
                Q_EMIT connectionLost();
            // Its box closed, the clerk knows: what the step does next (looking for what a store
            // left, a retry) may connect again.
            m_unansweredInStep = false;
            continue;
        }
        if (m_afterLoss.empty())
            break;
        auto [context, tell] = std::move(m_afterLoss.front());
        m_afterLoss.erase(m_afterLoss.begin());
        if (context)
            tell();
    }
}

PooledConnection Connection::acquire()
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), QString(), QStringLiteral("lock"));
    if (m_lost)
        database(); // reconnect the shared connection first; it reports a failure
    // A read given up a moment ago gives its connection back for this one (a detail following
    // its master reads on one connection).
    reapAbandoned(m_idle.isEmpty());
    QString name;
    while (!m_idle.isEmpty() && name.isEmpty()) {
        name = m_idle.takeLast();
        if (!isCurrent(name)) {
            closePooled(name);
            name.clear();
        } else if (mayBeEnded(name) && !pingConnection(QSqlDatabase::database(name, false))) {
            // Idle long enough for the server to have ended it, and it did: the program's loss as
            // any connection's end is, told to nobody (nothing was in progress on it) unless the
            // reconnect fails.
            closePooled(name);
            name.clear();
            connectionsEnded(QString());
            database();
        }
    }
    if (name.isEmpty()) {
        name = m_prefix + QStringLiteral("_pool") + QString::number(++m_poolSerial);
        QSqlDatabase db = addConnection(name);
        try {
            openConnection(db, QStringLiteral("lock"));
        } catch (DbError& e) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            noteFailure(e, name);
            throw;
        }
    }
    touch(name);
    m_busy << name;
    return PooledConnection(this, name);
}

PooledConnection Connection::acquireEvenUnanswered()
{
    const bool unanswered = std::exchange(m_unansweredInStep, false);
    try {
        return acquire();
    } catch (...) {
        m_unansweredInStep = m_unansweredInStep || unanswered;
        throw;
    }
}

void Connection::giveBack(const QString& name, bool broken) noexcept
{
    m_busy.removeOne(name);
    // The driver says a connection is open until it is closed, lost or not: whether it may serve
    // again is ours to know.
    const bool open = QSqlDatabase::database(name, false).isOpen();
    if (broken || !m_open || m_lost || !open || !isCurrent(name) || m_idle.size() >= maxIdle) {
        closePooled(name);
        return;
    }
    touch(name);
    m_idle << name;
}

void Connection::restIdle()
{
    if (!m_open)
        return;
    // Lost: asked on the probe's thread whether the server answers again, so that lists and
    // holders waiting for it are served without the user's next command.
    if (m_lost)
        m_probe->tryOnce(m_settings);
    reapAbandoned(false);
    // The most recently used idle connection is kept while the server would keep it; the others
    // go after a short rest. Closed by the program, none is ended by the server (which logs it
    // as an aborted client).
    for (qsizetype i = 0; i < m_idle.size();) {
        const QString& name = m_idle[i];
        const qint64 idleMs = nowMs() - m_links.value(name).lastUsedMs;
        const bool newest = i == m_idle.size() - 1;
        if (mayBeEnded(name) || (!newest && idleMs > idleKeptMs)) {
            closePooled(name);
            m_idle.removeAt(i);
        } else {
            ++i;
        }
    }
    // The shared connection likewise, halfway to the server's limit: it is opened again at its
    // next statement.
    if (!m_lost && m_links.contains(m_sharedName)) {
        const Link link = m_links.value(m_sharedName);
        if (nowMs() - link.lastUsedMs > qint64(link.waitTimeout) * 500) {
            m_links.remove(m_sharedName);
            QSqlDatabase::database(m_sharedName, false).close();
            dropPrepared(m_sharedName);
        }
    }
}

qint64 Connection::serverIdOf(const PooledConnection& c) const
{
    return c.m_owner == this ? m_links.value(c.m_name).serverId : 0;
}

bool Connection::stopStatementOf(const PooledConnection& busy) noexcept
{
    const qint64 id = serverIdOf(busy);
    if (id <= 0 || !m_open)
        return false;
    try {
        // A number of the server's own, not a value from outside.
        exec(QStringLiteral("KILL QUERY %1").arg(id), {}, QStringLiteral("read"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void Connection::readStarting(StreamedRows* read)
{
    // A workstation holds a bounded number of connections: the read whose rows were taken longest
    // ago is taken into memory on the drainer's thread and gives its connection back then.
    while (int(m_reads.size()) >= maxReads) {
        const auto oldest = std::min_element(m_reads.begin(), m_reads.end(), [](StreamedRows* a, StreamedRows* b) {
            return a->lastTakenMs() < b->lastTakenMs();
        });
        StreamedRows* left = *oldest;
        m_reads.erase(oldest);
        left->finishSoon();
    }
    m_reads.push_back(read);
}

void Connection::abandonRead(std::unique_ptr<StreamedRows> read)
{
    if (read && read->abandon())
        m_abandoned.push_back(std::move(read));
}

void Connection::reapAbandoned(bool waitForOne)
{
    const auto before = m_abandoned.size();
    std::erase_if(m_abandoned, [](const std::unique_ptr<StreamedRows>& read) { return read->abandonDone(false); });
    if (waitForOne && m_abandoned.size() == before && !m_abandoned.empty()) {
        m_abandoned.front()->abandonDone(true);
        m_abandoned.erase(m_abandoned.begin());
    }
}

void Connection::readEnded(StreamedRows* read) noexcept
{
    m_reads.erase(std::remove(m_reads.begin(), m_reads.end(), read), m_reads.end());
}

} // namespace vem::db
