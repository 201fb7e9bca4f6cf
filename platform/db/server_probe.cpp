// The thread that asks whether the server answers again.
#include "platform/db/server_probe.h"

#include <QMetaObject>
#include <QPointer>
#include <QSqlDatabase>

#include <mysql.h>

namespace vem::db {

ServerProbe::ServerProbe(QObject* context, std::function<void(bool)> answered)
    : m_context(context), m_answered(std::move(answered))
{
}

ServerProbe::~ServerProbe()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ServerProbe::tryOnce(const ConnectionSettings& settings)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_asked || m_trying)
            return;
        m_asked = settings;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { serve(); });
    }
    m_wake.notify_all();
}

void ServerProbe::serve()
{
    // The client library keeps per-thread state of its own.
    mysql_thread_init();
    const QString name = QStringLiteral("vemsor-server-probe-%1").arg(quintptr(this));
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_asked; });
        if (m_stop)
            break;
        const ConnectionSettings settings = *std::exchange(m_asked, std::nullopt);
        m_trying = true;
        lock.unlock();
        bool reached = false;
        {
            QSqlDatabase db = Connection::addDatabase(settings, name);
            // A network gone quiet answers nothing: the next try comes soon enough.
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_RECONNECT=0"));
            reached = db.open();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        lock.lock();
        m_trying = false;
        if (m_stop)
            break;
        // Posted: the answer is acted on by the thread that owns the connection, and dropped
        // when the context is gone by then.
        QMetaObject::invokeMethod(m_context, [answered = m_answered, reached] { answered(reached); }, Qt::QueuedConnection);
    }
    lock.unlock();
    mysql_thread_end();
}

} // namespace vem::db
