// Named server locks scoped to the database.
#include "platform/db/named_lock.h"

#include <QCryptographicHash>
#include <utility>

namespace vem::db {

namespace {

// Both servers accept this much: MySQL counts characters, MariaDB bytes.
constexpr qsizetype maxLockNameBytes = 64;

QString sha1Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool fits(const QString& lockName)
{
    return lockName.toUtf8().size() <= maxLockNameBytes;
}

} // namespace

QString NamedLock::scopedName(const QString& database, const QString& name)
{
    const QString full = database + u'.' + name;
    if (fits(full))
        return full;
    const QString hashedDatabase = sha1Hex(database) + u'.' + name;
    return fits(hashedDatabase) ? hashedDatabase : sha1Hex(full);
}

NamedLock::NamedLock(PooledConnection& connection, const QString& name, const QString& step, const QString& refusal,
                     int waitSeconds)
    : m_step(step)
{
    const QString serverName = scopedName(connection.database().databaseName(), name);
    const QString sql = QStringLiteral("SELECT GET_LOCK(?, ?)");
    QSqlQuery q = connection.exec(sql, {serverName, waitSeconds}, step);
    // 1: held; 0: another session held it all the wait; NULL: the server could not take it.
    if (!q.next() || q.isNull(0) || q.value(0).toInt() != 1)
        throw DbError::raisedHere(errors::lockWaitTimeout,
                                  refusal.isEmpty() ? QStringLiteral("Lock wait timeout exceeded on the named lock %1").arg(name)
                                                    : refusal,
                                  sql, step);
    m_connection = &connection;
    m_serverName = serverName;
}

NamedLock::~NamedLock()
{
    release();
}

NamedLock::NamedLock(NamedLock&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)),
      m_serverName(std::exchange(other.m_serverName, QString())),
      m_step(std::move(other.m_step))
{
}

NamedLock& NamedLock::operator=(NamedLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_connection = std::exchange(other.m_connection, nullptr);
        m_serverName = std::exchange(other.m_serverName, QString());
        m_step = std::move(other.m_step);
    }
    return *this;
}

void NamedLock::release() noexcept
{
    if (!m_connection)
        return;
    PooledConnection* connection = std::exchange(m_connection, nullptr);
    // A connection that is no longer current gets no statement: the lock goes with its session,
    // which is closed when given back.
    if (!connection->isCurrent()) {
        m_serverName.clear();
        return;
    }
    try {
        connection->exec(QStringLiteral("SELECT RELEASE_LOCK(?)"), {m_serverName}, m_step);
    } catch (...) {
        // A connection that is gone has given the lock up with itself.
    }
    m_serverName.clear();
}

} // namespace vem::db
