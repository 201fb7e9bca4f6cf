// The work-table runs begun on this workstation's store and not yet seen deleted.
#include "data/worktables/unfinished_runs.h"

#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/named_lock.h"
#include "platform/db/table.h"
#include "platform/local/local_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>

namespace vem::data {

namespace {

// The local store's key under which the runs are remembered, one value each:
// "database \t table \t column \t key \t program" (the program for whoever reads the store:
// whether the run lives is the server's to say).
const QString storeKey = QStringLiteral("WorkTableRun");

const QString cleanupStep = QStringLiteral("work-table cleanup");

// Rows one statement of a cleanup deletes: each commits by itself, so a cleanup cut short by
// its time has still moved on.
constexpr int rowsPerDeletion = 10000;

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

QString runOf(const QString& table, const QString& column, qint64 key)
{
    return QStringLiteral("%1\t%2\t%3").arg(table, column).arg(key);
}

enum class Taking { Had, Held, Unwritable };

// One try at a run's lock file. A file whose holder is dead (its process gone on this machine, or
// its mark not renewed for the stale time on any machine) is removed and taken by the try itself.
Taking tryToTake(QLockFile& file)
{
    if (file.tryLock(0))
        return Taking::Had;
    return file.error() == QLockFile::LockFailedError ? Taking::Held : Taking::Unwritable;
}

} // namespace

// A run waits out a whole look of a cleanup, and a holder misses several renewals before its file
// is taken for a dead run's.
static_assert(UnfinishedRuns::OpenFileTimes{}.waitForLookMs > UnfinishedRuns::waitBudgetMs);
static_assert(UnfinishedRuns::OpenFileTimes{}.staleAfterMs >= 5 * UnfinishedRuns::OpenFileTimes{}.renewEveryMs);

// A run's lock file; the store's entry of the run is written once the file is had.
struct UnfinishedRuns::OpenFile {
    OpenFile(const QString& path, QString storeEntry) : lock(path), entry(std::move(storeEntry)) {}
    QLockFile lock;
    QString entry;
};

UnfinishedRuns::UnfinishedRuns(vem::local::LocalStore& store, vem::db::Connection& connection,
                               std::function<vem::db::Table*(const QString&)> tableOf)
    : m_store(store), m_connection(connection), m_tableOf(std::move(tableOf)), m_renewal(std::make_unique<QTimer>())
{
    m_renewal->setInterval(m_times.renewEveryMs);
    QObject::connect(m_renewal.get(), &QTimer::timeout, m_renewal.get(), [this] { renew(); });
}

UnfinishedRuns::~UnfinishedRuns() = default;

void UnfinishedRuns::setOpenFileTimes(const OpenFileTimes& times)
{
    m_times = times;
    m_renewal->setInterval(m_times.renewEveryMs);
}

bool UnfinishedRuns::isRenewing() const
{
    return m_renewal->isActive();
}

QString UnfinishedRuns::openFileOf(const QString& table, const QString& column, qint64 key) const
{
    return openFileOf(runOf(table, column, key));
}

QString UnfinishedRuns::openFileOf(const QString& run) const
{
    // One file a run and database, named by a digest: table names and keys are no file names
    // to trust, and machines sharing the store may work on several databases.
    const QByteArray digest = QCryptographicHash::hash((databaseId() + u'\t' + run).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QFileInfo(m_store.filePath()).absolutePath() + QStringLiteral("/vemsor-run-") + QString::fromLatin1(digest.left(24))
        + QStringLiteral(".lock");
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

bool UnfinishedRuns::remember(const QString& run, const QString& entry)
{
    try {
        StoreScope open(m_store);
        m_store.addConfigValue(storeKey, entry);
    } catch (const vem::local::LocalStoreError&) {
        return false;
    }
    m_entries.insert(run, entry);
    return true;
}

void UnfinishedRuns::begun(const vem::db::Table& table, const QString& column, qint64 key)
{
    const QString run = runOf(table.tableName(), column, key);
    if (m_open.contains(run) || m_awaited.contains(run))
        return;
    // Held open for as long as this program holds the run, and taken before the run is
    // remembered: a cleanup sharing the store never finds the run without its file. The file is
    // judged by the operating system's lock on this machine and by its renewed mark on any other
    // (never the process it names alone: another machine's, or a reused process id, cannot be
    // asked).
    auto open = std::make_shared<OpenFile>(openFileOf(run), databaseId() + u'\t' + run + u'\t'
                                                                  + QString::number(QCoreApplication::applicationPid()));
    open->lock.setStaleLockTime(m_times.staleAfterMs);
    // A cleanup of a program sharing the store holds the file while it looks at the run (a
    // leftover entry of the same key): for a moment only, which is waited for.
    const QDeadlineTimer deadline(m_times.waitForLookMs);
    Taking taking = tryToTake(open->lock);
    while (taking == Taking::Held && !deadline.hasExpired()) {
        if (onOpenFileBusy)
            onOpenFileBusy();
        QThread::msleep(20);
        taking = tryToTake(open->lock);
    }
    switch (taking) {
    case Taking::Had:
        // Remembered now that its file holds it open. A store that cannot be written lets the
        // file go: its dialog still deletes the rows when it closes.
        if (remember(run, open->entry))
            m_open.insert(run, std::move(open));
        break;
    case Taking::Held:
        // Held past any look: a leftover not yet judged stale, or a cleanup held up. Taking it
        // over would not last (its holder's unlock removes the file by name), and the run
        // remembered without its file could be taken for dead: it is remembered once the file is
        // had, at a later renewal.
        m_awaited.insert(run, std::move(open));
        break;
    case Taking::Unwritable:
        break; // passed over, as an unwritable store is
    }
    keepRenewing();
}

void UnfinishedRuns::letGo(const vem::db::Table& table, const QString& column, qint64 key)
{
    const QString run = runOf(table.tableName(), column, key);
    m_open.remove(run); // unlocked with the last reference
    // Still awaited: no longer live here, so it is for a cleanup once its server lock is free.
    if (const std::shared_ptr<OpenFile> awaited = m_awaited.take(run))
        remember(run, awaited->entry);
    keepRenewing();
}

void UnfinishedRuns::renew()
{
    // The mark others judge a run by: now, as the file's own file system tells it (a shared
    // folder's server stamps its own time, which every machine compares alike).
    for (const std::shared_ptr<OpenFile>& open : std::as_const(m_open))
        ::utimensat(AT_FDCWD, QFile::encodeName(open->lock.fileName()).constData(), nullptr, 0);
    const QStringList awaited = m_awaited.keys();
    for (const QString& run : awaited) {
        std::shared_ptr<OpenFile> open = m_awaited.value(run);
        switch (tryToTake(open->lock)) {
        case Taking::Had:
            m_awaited.remove(run);
            if (remember(run, open->entry))
                m_open.insert(run, std::move(open));
            break;
        case Taking::Held:
            break;
        case Taking::Unwritable:
            m_awaited.remove(run);
            break;
        }
    }
    keepRenewing();
}

void UnfinishedRuns::keepRenewing()
{
    if (m_open.isEmpty() && m_awaited.isEmpty())
        m_renewal->stop();
    else if (!m_renewal->isActive())
        m_renewal->start();
}

void UnfinishedRuns::deleted(const vem::db::Table& table, const QString& column, qint64 key)
{
    const QString run = runOf(table.tableName(), column, key);
    m_open.remove(run);
    m_awaited.remove(run);
    keepRenewing();
    const auto it = m_entries.constFind(run);
    if (it == m_entries.constEnd())
        return;
    const QString e = *it;
    m_entries.erase(it);
    try {
        StoreScope open(m_store);
        m_store.removeConfigValue(storeKey, e);
    } catch (const vem::local::LocalStoreError&) {
        // Remembered still: a later cleanup deletes nothing and forgets it then.
    }
}

UnfinishedRuns::Outcome UnfinishedRuns::cleanUp()
{
    Outcome outcome;
    if (!m_connection.isOpen())
        return outcome;
    QStringList remembered;
    try {
        StoreScope open(m_store);
        remembered = m_store.configValues(storeKey);
    } catch (const vem::local::LocalStoreError&) {
        return outcome;
    }
    QElapsedTimer clock;
    clock.start();
    const QString database = databaseId();
    vem::db::PooledConnection cleaner;
    // Deletes the run's rows while holding its lock, so that no run can begin under the key
    // meanwhile; nothing waits longer than the time left.
    const auto deleteIfOver = [&](vem::db::Table& table, const QString& column, qint64 key, qint64 msLeft) {
        std::optional<vem::db::NamedLock> lock;
        try {
            if (!cleaner.isValid())
                cleaner = m_connection.acquire();
            lock.emplace(cleaner, WorkTableRun::lockName(table.tableName(), key), cleanupStep, QString(), 0);
        } catch (const vem::db::DbError& e) {
            return e.number() == vem::db::errors::lockWaitTimeout ? Deletion::Live : Deletion::Failed;
        }
        const auto at = table.columnIndex(column);
        const QVariant bound = at && table.columns()[*at].isText() ? QVariant(QString::number(key)) : QVariant(key);
        try {
            for (;;) {
                const qint64 left = msLeft - clock.elapsed();
                if (left <= 0)
                    return Deletion::OutOfTime;
                // A table or row another session holds refuses the deletion at once, so that a
                // refusal says whose the hold-up is: a lock, or the time.
                const QString sql = QStringLiteral("SET STATEMENT lock_wait_timeout = 0, innodb_lock_wait_timeout = 0, "
                                                   "max_statement_time = %1 FOR DELETE FROM `%2` WHERE `%3` = ? LIMIT %4")
                                        .arg(double(left) / 1000.0, 0, 'f', 3)
                                        .arg(table.tableName(), column)
                                        .arg(rowsPerDeletion);
                if (cleaner.exec(sql, {bound}, cleanupStep).numRowsAffected() < rowsPerDeletion)
                    return Deletion::Done;
            }
        } catch (const vem::db::DbError& e) {
            if (e.number() == vem::db::errors::lockWaitTimeout || e.number() == vem::db::errors::lockDeadlock)
                return Deletion::Locked;
            return e.number() == vem::db::errors::statementTimeout ? Deletion::OutOfTime : Deletion::Failed;
        }
    };
    for (const QString& e : std::as_const(remembered)) {
        const QStringList f = e.split(u'\t');
        if (f.size() != 5 || f[0] != database)
            continue;
        bool ok = false;
        const qint64 key = f[3].toLongLong(&ok);
        vem::db::Table* table = isRunKey(f[1], f[2]) ? m_tableOf(f[1]) : nullptr;
        if (!ok || !table || !table->isOpen())
            continue;
        // Held open by a living program, this one or one sharing the store: live, whether the
        // server holds its lock right now or not. A file whose mark its holder has not renewed
        // for the stale time is a dead run's, whatever machine or process it names (unless a
        // process of this machine still holds its lock: that one lives). A lock file that cannot
        // be looked at leaves it to the server's word.
        const QString run = runOf(f[1], f[2], key);
        if (m_open.contains(run) || m_awaited.contains(run))
            continue;
        QLockFile openElsewhere(openFileOf(run));
        openElsewhere.setStaleLockTime(m_times.staleAfterMs);
        if (!openElsewhere.tryLock(0) && openElsewhere.error() == QLockFile::LockFailedError)
            continue;
        const Deletion deletion = deleteIfOver(*table, f[2], key, waitBudgetMs);
        if (deletion == Deletion::Live)
            continue; // its dialog, here or on a machine sharing the store, may still show the rows
        if (deletion != Deletion::Done) {
            ++outcome.leftForLater;
            outcome.locked += deletion == Deletion::Locked ? 1 : 0;
            outcome.outOfTime += deletion == Deletion::OutOfTime ? 1 : 0;
            continue;
        }
        ++outcome.deleted;
        m_entries.remove(runOf(f[1], f[2], key));
        try {
            StoreScope open(m_store);
            m_store.removeConfigValue(storeKey, e);
        } catch (const vem::local::LocalStoreError&) {
        }
    }
    if (outcome.leftForLater > 0 && onLeftForLater)
        onLeftForLater(outcome);
    return outcome;
}

} // namespace vem::data
