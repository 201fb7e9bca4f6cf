// The work-table runs this workstation has begun and not yet seen deleted.
#include "data/worktables/unfinished_runs.h"

#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/local/local_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QStringList>

namespace vem::data {

namespace {

// The local store's key under which the runs are remembered, one value each.
const QString storeKey = QStringLiteral("WorkTableRun");

QString readFirstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readLine()).trimmed();
}

// When the process began, in clock ticks since the boot: with the boot's id it tells a running
// program from a later one that got the same process number.
QString startTimeOf(qint64 pid)
{
    const QString stat = readFirstLine(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (name) state ppid …": the name may hold blanks and parentheses; the start time is
    // the 20th field after it.
    const qsizetype close = stat.lastIndexOf(u')');
    if (close < 0)
        return {};
    const QStringList fields = stat.mid(close + 1).split(u' ', Qt::SkipEmptyParts);
    return fields.size() > 19 ? fields[19] : QString();
}

QString bootId()
{
    return readFirstLine(QStringLiteral("/proc/sys/kernel/random/boot_id"));
}

// This program, as a remembered run names its owner.
QString ownIdentity()
{
    static const QString identity = [] {
        const qint64 pid = QCoreApplication::applicationPid();
        return QStringLiteral("%1/%2/%3").arg(bootId()).arg(pid).arg(startTimeOf(pid));
    }();
    return identity;
}

bool isRunning(const QString& identity)
{
    const QStringList parts = identity.split(u'/');
    if (parts.size() != 3 || parts[0] != bootId())
        return false;
    bool ok = false;
    const qint64 pid = parts[1].toLongLong(&ok);
    return ok && !parts[2].isEmpty() && startTimeOf(pid) == parts[2];
}

// Opens the store for one step when it is not open, and closes it again after.
class StoreScope {
public:
    explicit StoreScope(vem::local::LocalStore& store) : m_store(store), m_opened(!store.isOpen())
    {
        if (m_opened)
            m_store.open();
    }
    ~StoreScope()
    {
        if (m_opened)
            m_store.close();
    }
    StoreScope(const StoreScope&) = delete;
    StoreScope& operator=(const StoreScope&) = delete;

private:
    vem::local::LocalStore& m_store;
    bool m_opened;
};

} // namespace

UnfinishedRuns::UnfinishedRuns(vem::local::LocalStore& store, vem::db::Connection& connection,
                               std::function<vem::db::Table*(const QString&)> tableOf)
    : m_store(store), m_connection(connection), m_tableOf(std::move(tableOf))
{
}

bool UnfinishedRuns::isRunKey(const QString& table, const QString& column)
{
    return (table == u"Termek_tmp" && column == u"CARTMP") || (table == u"Kiv_ossz" && column == u"SZUR")
        || (table == u"Vkod_tmp" && column == u"SZUR");
}

QString UnfinishedRuns::databaseId() const
{
    const vem::db::ConnectionSettings& s = m_connection.settings();
    return QStringLiteral("%1:%2/%3").arg(s.host).arg(s.port).arg(s.database);
}

namespace {
QString runOf(const vem::db::Table& table, const QString& column, qint64 key)
{
    return QStringLiteral("%1\t%2\t%3").arg(table.tableName(), column).arg(key);
}
} // namespace

void UnfinishedRuns::begun(const vem::db::Table& table, const QString& column, qint64 key)
{
    const QString e = databaseId() + u'\t' + runOf(table, column, key) + u'\t' + ownIdentity();
    m_runs.insert(runOf(table, column, key), Run{e, true});
    try {
        StoreScope open(m_store);
        m_store.addConfigValue(storeKey, e);
    } catch (const vem::local::LocalStoreError&) {
        // Not remembered: its dialog still deletes the rows when it closes.
    }
}

void UnfinishedRuns::released(const vem::db::Table& table, const QString& column, qint64 key)
{
    if (auto it = m_runs.find(runOf(table, column, key)); it != m_runs.end())
        it->held = false;
}

void UnfinishedRuns::deleted(const vem::db::Table& table, const QString& column, qint64 key)
{
    const auto it = m_runs.constFind(runOf(table, column, key));
    if (it == m_runs.constEnd())
        return;
    const QString e = it->entry;
    m_runs.erase(it);
    try {
        StoreScope open(m_store);
        m_store.removeConfigValue(storeKey, e);
    } catch (const vem::local::LocalStoreError&) {
        // Remembered still: a later cleanup deletes nothing and forgets it then.
    }
}

int UnfinishedRuns::cleanUp()
{
    if (!m_connection.isOpen())
        return 0;
    QStringList remembered;
    try {
        StoreScope open(m_store);
        remembered = m_store.configValues(storeKey);
    } catch (const vem::local::LocalStoreError&) {
        return 0;
    }
    const QString database = databaseId();
    int cleaned = 0;
    QSet<QString> held;
    for (const Run& r : std::as_const(m_runs))
        if (r.held)
            held.insert(r.entry);
    for (const QString& e : std::as_const(remembered)) {
        const QStringList f = e.split(u'\t');
        if (f.size() != 5 || f[0] != database || held.contains(e))
            continue;
        if (f[4] != ownIdentity() && isRunning(f[4]))
            continue; // another program on this store: its dialogs may still show the rows
        bool ok = false;
        const qint64 key = f[3].toLongLong(&ok);
        vem::db::Table* table = isRunKey(f[1], f[2]) ? m_tableOf(f[1]) : nullptr;
        if (!ok || !table || !table->isOpen())
            continue;
        try {
            deleteRunRows(*table, f[2], key);
        } catch (const std::exception&) {
            continue; // tried again next time
        }
        ++cleaned;
        m_runs.remove(QStringList{f[1], f[2], f[3]}.join(u'\t'));
        try {
            StoreScope open(m_store);
            m_store.removeConfigValue(storeKey, e);
        } catch (const vem::local::LocalStoreError&) {
        }
    }
    return cleaned;
}

} // namespace vem::data
