// Indexes that tables created by an older build lack, built in the background.
#include "data/schema/added_indexes.h"

#include "data/schema/schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <chrono>

namespace vem::data {

namespace {

struct AddedIndex {
    QStringView table;
    QStringView index;
};

// The run keys of the shared work tables: each run checks its new key, reads, counts and
// deletes its rows by its key; without the index every one of those statements reads the rows
// of all runs, and a deletion waits on the rows another workstation's run is writing.
constexpr AddedIndex addedIndexes[] = {{u"Vkod_tmp", u"SZUR"}, {u"Termek_tmp", u"CARTMP"}, {u"Kiv_ossz", u"SZUR"}};

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

} // namespace

AddedIndexBuilder::AddedIndexBuilder(vem::db::Connection& connection, QObject* parent)
    : QObject(parent), m_connection(connection), m_thread([this] { serve(); })
{
}

AddedIndexBuilder::~AddedIndexBuilder()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // A build may take a while over a large table: stopped, the server rolls it back at once.
    if (const qint64 id = m_serverId.load(); id != 0) {
        const QString name = QStringLiteral("vemsor-index-stop-%1").arg(quintptr(this));
        {
            QSqlDatabase db = vem::db::Connection::addDatabase(m_settings, name);
            if (db.open())
                QSqlQuery(db).exec(QStringLiteral("KILL QUERY %1").arg(id));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    m_thread.join();
}

void AddedIndexBuilder::start()
{
    {
        std::lock_guard lock(m_mutex);
        m_settings = m_connection.settings();
        m_asked = true;
    }
    m_wake.notify_all();
}

bool AddedIndexBuilder::waitIdle(int ms)
{
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_asked && !m_busy; });
}

bool AddedIndexBuilder::pause(int ms)
{
    std::unique_lock lock(m_mutex);
    return !m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stop; });
}

void AddedIndexBuilder::serve()
{
    for (;;) {
        vem::db::ConnectionSettings settings;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_asked; });
            if (m_stop)
                break;
            m_asked = false;
            m_busy = true;
            settings = m_settings;
        }
        round(settings);
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
    m_idle.notify_all();
}

void AddedIndexBuilder::round(const vem::db::ConnectionSettings& settings)
{
    const QString name = QStringLiteral("vemsor-index-builder-%1").arg(quintptr(this));
    {
        QSqlDatabase db = vem::db::Connection::addDatabase(settings, name);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT CONNECTION_ID()")) && q.next())
                m_serverId = q.value(0).toLongLong();
            for (const AddedIndex& added : addedIndexes) {
                if (!pause(0))
                    break;
                const TableDef* table = findSchemaTable(added.table);
                const qsizetype at = table ? table->indexNames.indexOf(added.index) : -1;
                Q_ASSERT(at >= 0); // an added index is declared in its table's creation lines
                if (at < 0)
                    continue;
                const QString& index = table->indexNames[at];
                q.prepare(QStringLiteral("SELECT 1 FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                         "AND TABLE_NAME = ? AND INDEX_NAME = ? LIMIT 1"));
                q.addBindValue(table->name);
                q.addBindValue(index);
                if (!q.exec() || q.next())
                    continue; // present, or the catalogue cannot say: nothing to do now
                QStringList columns;
                for (const QString& column : table->indexColumns[at])
                    columns << quoted(column);
                // NOWAIT: while another session has the table in use the build is refused at
                // once, where a wait would hold every later statement on the table behind it.
                const QString create = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3) NOWAIT")
                                           .arg(quoted(index), quoted(table->name), columns.join(QStringLiteral(", ")));
                for (int tries = 0; tries < triesPerRound; ++tries) {
                    if (q.exec(create)) {
                        Q_EMIT built(table->name, index, table->indexColumns[at]);
                        break;
                    }
                    const QString code = q.lastError().nativeErrorCode();
                    if (code != QString::number(vem::db::errors::lockWaitTimeout) || !pause(retryMs))
                        break;
                }
            }
            m_serverId = 0;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace vem::data
