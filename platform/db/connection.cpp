// The shared server connection, the pool of lock connections and the column catalogue.
#include "platform/db/connection.h"

#include "platform/db/collation.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace vem::db {

namespace {

// Over-long texts and bad numbers must fail loudly, never be cut or zeroed.
const char* const sessionSettings =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION',"
    " SESSION tx_isolation = 'READ-COMMITTED',"
    " SESSION lock_wait_timeout = %1,"
    " SESSION innodb_lock_wait_timeout = %1,"
    // A list's rows are taken as the grid needs them and the rest in idle time: the server
    // waits that long for a workstation busy elsewhere before giving the read up.
    " SESSION net_write_timeout = 600";

ColumnType columnType(const QString& dataType, const QString& columnTypeText)
{
    const QString t = dataType.toLower();
    if (t == u"char" || t == u"varchar")
        return ColumnType::Char;
    if (t.endsWith(u"text"))
        return ColumnType::Text;
    if (t == u"float" || t == u"double" || t == u"decimal")
        return ColumnType::Float;
    if (t == u"tinyint" && columnTypeText.toLower().startsWith(u"tinyint(1)"))
        return ColumnType::Boolean;
    if (t.endsWith(u"int"))
        return ColumnType::Int;
    if (t.endsWith(u"blob") || t.endsWith(u"binary"))
        return ColumnType::Blob;
    return ColumnType::Text;
}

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
    bool broken = false;
    if (m_inTransaction) {
        QSqlQuery q(database());
        broken = !q.exec(QStringLiteral("ROLLBACK"));
        m_inTransaction = false;
    }
    std::exchange(m_owner, nullptr)->giveBack(m_name, broken);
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
    QSqlQuery q(database());
    q.exec(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

// ---- Connection ----

Connection::Connection(QObject* parent)
    : QObject(parent), m_prefix(QStringLiteral("vem_db_") + QUuid::createUuid().toString(QUuid::Id128))
{
    m_sharedName = m_prefix + QStringLiteral("_shared");
}

Connection::~Connection()
{
    close();
    QSqlDatabase::removeDatabase(m_sharedName);
}

void Connection::setSettings(const ConnectionSettings& settings)
{
    m_settings = settings;
}

QSqlDatabase Connection::addConnection(const QString& name)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setUserName(m_settings.user);
    db.setPassword(m_settings.password);
    db.setDatabaseName(m_settings.database);
    // The driver's own reconnect would drop the session settings; we reconnect ourselves. An
    // UPDATE reports the rows it found, also those it left as they were: a table object tells a
    // write held back by its guard (no row) from one that changed nothing.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_RECONNECT=0;CLIENT_FOUND_ROWS"));
    return db;
}

void Connection::openConnection(QSqlDatabase& db, const QString& step)
{
    if (!db.open())
        throw makeDbError(db.lastError(), QString(), step);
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
    const QString sql = QString::fromLatin1(sessionSettings).arg(lockWaitSeconds);
    if (!q.exec(sql))
        throw makeDbError(q.lastError(), sql, QStringLiteral("connect"));
}

void Connection::open()
{
    close();
    QSqlDatabase db = addConnection(m_sharedName);
    openConnection(db, QStringLiteral("connect"));
    m_open = true;
    m_lost = false;
}

void Connection::close()
{
    for (const QString& name : std::as_const(m_idle)) {
        dropPrepared(name);
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    m_idle.clear();
    // Busy pool connections belong to held locks; their holders give them back later.
    dropPrepared(m_sharedName);
    if (QSqlDatabase::contains(m_sharedName))
        QSqlDatabase::database(m_sharedName, false).close();
    m_open = false;
    m_tables.clear();
    m_tablesLoaded = false;
}

QSqlDatabase Connection::database()
{
    QSqlDatabase db = QSqlDatabase::database(m_sharedName, false);
    if (m_open && m_lost) {
        dropPrepared(m_sharedName);
        db.close();
        db = addConnection(m_sharedName);
        openConnection(db, QStringLiteral("reconnect"));
        m_lost = false;
    }
    return db;
}

QSqlQuery Connection::exec(const QString& sql, const QVariantList& binds, const QString& step)
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), sql, step);
    return execOn(database(), sql, binds, step);
}

QSqlQuery Connection::execOn(QSqlDatabase db, const QString& sql, const QVariantList& binds, const QString& step)
{
    if (binds.isEmpty()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            const DbError error = makeDbError(q.lastError(), sql, step);
            noteFailure(error);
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
            const DbError error = makeDbError(q.lastError(), sql, step);
            noteFailure(error);
            throw error;
        }
        it = cache.insert(sql, q);
    }
    QSqlQuery& q = *it;
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds[i]);
    if (!q.exec()) {
        const DbError error = makeDbError(q.lastError(), sql, step);
        cache.erase(it);
        noteFailure(error);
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
    try {
        readBinaryRows(db, sql, binds, step, read);
    } catch (const DbError& error) {
        noteFailure(error);
        throw;
    }
}

qint64 Connection::write(const QString& sql, const QVariantList& binds, const QString& step)
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), sql, step);
    return writeOn(database(), sql, binds, step);
}

qint64 Connection::writeOn(const QSqlDatabase& db, const QString& sql, const QVariantList& binds, const QString& step)
{
    try {
        return runBinaryStatement(db, sql, binds, step);
    } catch (const DbError& error) {
        noteFailure(error);
        throw;
    }
}

void Connection::dropPrepared(const QString& name) noexcept
{
    m_prepared.remove(name);
}

void Connection::noteFailure(const DbError& error)
{
    if (!error.isConnectionLost() || m_lost)
        return;
    m_lost = true;
    // Idle pool connections went down with the server connection.
    for (const QString& name : std::as_const(m_idle)) {
        dropPrepared(name);
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    m_idle.clear();
    Q_EMIT connectionLost();
}

PooledConnection Connection::acquire()
{
    if (!m_open)
        throw DbError::raisedHere(errors::serverGone, QStringLiteral("not connected"), QString(), QStringLiteral("lock"));
    if (m_lost)
        database(); // reconnect the shared connection first; it reports a failure
    QString name;
    if (!m_idle.isEmpty()) {
        name = m_idle.takeLast();
    } else {
        name = m_prefix + QStringLiteral("_pool") + QString::number(++m_poolSerial);
        QSqlDatabase db = addConnection(name);
        try {
            openConnection(db, QStringLiteral("lock"));
        } catch (const DbError& e) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            noteFailure(e);
            throw;
        }
    }
    m_busy << name;
    return PooledConnection(this, name);
}

void Connection::giveBack(const QString& name, bool broken) noexcept
{
    m_busy.removeOne(name);
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (broken || !m_open || m_lost || !db.isOpen() || m_idle.size() >= 4) {
        dropPrepared(name);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return;
    }
    m_idle << name;
}

void Connection::loadColumns()
{
    QSqlQuery q = exec(QStringLiteral(
                           "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH,"
                           " COLLATION_NAME FROM information_schema.columns WHERE TABLE_SCHEMA = DATABASE()"
                           " ORDER BY TABLE_NAME, ORDINAL_POSITION"),
                       {}, QStringLiteral("open"));
    m_tables.clear();
    while (q.next()) {
        TableInfo& info = m_tables[q.value(0).toString()];
        Column c;
        c.name = q.value(1).toString();
        c.type = columnType(q.value(2).toString(), q.value(3).toString());
        c.width = c.type == ColumnType::Char ? q.value(4).toInt() : 0;
        c.collation = q.value(5).toString();
        info.columns << c;
        info.collations << q.value(5).toString();
    }
    QSqlQuery indexes = exec(QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS"
                                            " WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX"),
                             {}, QStringLiteral("open"));
    while (indexes.next())
        if (auto it = m_tables.find(indexes.value(0).toString()); it != m_tables.end()) {
            const QString index = indexes.value(1).toString();
            if (!it->indexes.contains(index))
                it->indexes << index;
            it->indexColumns[index] << indexes.value(2).toString();
        }
    m_tablesLoaded = true;
}

bool Connection::hasIndex(const QString& table, const QString& index)
{
    tableColumns(table);
    return m_tables[table].indexes.contains(index, Qt::CaseInsensitive);
}

QString Connection::indexLeadingWith(const QString& table, const QStringList& columns)
{
    tableColumns(table);
    const TableInfo& info = m_tables[table];
    QString best; // the narrowest: the fewest pages to walk
    for (const QString& index : info.indexes) {
        const QStringList& has = info.indexColumns[index];
        if (has.size() < columns.size() || (!best.isEmpty() && has.size() >= info.indexColumns[best].size()))
            continue;
        bool leads = true;
        for (qsizetype i = 0; i < columns.size() && leads; ++i)
            leads = has[i].compare(columns[i], Qt::CaseInsensitive) == 0;
        if (leads)
            best = index;
    }
    return best;
}

QList<Column> Connection::tableColumns(const QString& table)
{
    if (!m_tablesLoaded || !m_tables.contains(table))
        loadColumns(); // a table created since the last look
    const auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd())
        throw DbError(1146, QStringLiteral("Table '%1' doesn't exist").arg(table), QString(), QStringLiteral("open"));
    return it->columns;
}

QString Connection::columnCollation(const QString& table, const QString& column)
{
    tableColumns(table);
    const TableInfo& info = m_tables[table];
    const auto index = findColumn(info.columns, column);
    return index ? info.collations.value(*index) : QString();
}

void Connection::forgetColumns()
{
    m_tables.clear();
    m_tablesLoaded = false;
}

const Collation& Connection::collation(const QString& name)
{
    if (auto it = m_collations.constFind(name); it != m_collations.constEnd())
        return **it;
    auto result = std::make_shared<Collation>();
    static const QRegularExpression identifier(QStringLiteral("^latin2_[A-Za-z0-9_]+$"));
    if (identifier.match(name).hasMatch() && name != u"latin2_bin") {
        // One round trip: the weight of every latin2 byte under that collation.
        QStringList parts;
        for (int b = 0; b < 256; ++b)
            parts << QStringLiteral("WEIGHT_STRING(_latin2 X'%1' COLLATE %2)").arg(b, 2, 16, QLatin1Char('0')).arg(name);
        QSqlQuery q = exec(QStringLiteral("SELECT ") + parts.join(u','), {}, QStringLiteral("open"));
        if (q.next()) {
            std::array<quint16, 256> weights{};
            bool simple = true;
            for (int b = 0; b < 256 && simple; ++b) {
                const QByteArray w = q.value(b).toByteArray();
                simple = w.size() == 1;
                if (simple)
                    weights[size_t(b)] = static_cast<unsigned char>(w[0]);
            }
            if (simple)
                result = std::make_shared<Collation>(weights);
        }
    }
    m_collations.insert(name, result);
    return *result;
}

} // namespace vem::db
