// One workstation of the concurrent entry tests as a process of its own (entry_workstation: the
// forms are one per process): started on a test database, told to begin once every workstation
// is ready, and read back for what its dialogs showed.
#pragma once

#include "tests/support/test_database.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>

namespace vem::test {

class WorkstationProcess {
public:
    //! What a dialog showed for one stored movement.
    struct Booked {
        QString kind; // "receipt" or "transfer"
        QString product;
        QString item;
        QString document;
    };

    //! Starts the application with the current warehouse `name` in `slot`; `steps` as
    //! entry_workstation takes them, stored `rounds` times.
    WorkstationProcess(TestDatabase& db, const QString& slot, const QString& name, int rounds, int holdMs,
                       const QStringList& steps)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(VEM_ENTRY_WORKSTATION),
                        QStringList{db.name(), slot, name, QString::number(rounds), QString::number(holdMs)} + steps);
    }
    ~WorkstationProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    WorkstationProcess(const WorkstationProcess&) = delete;
    WorkstationProcess& operator=(const WorkstationProcess&) = delete;

    //! Waits until the dialog shows and the program waits for the start.
    bool waitReady(QDeadlineTimer deadline)
    {
        while (!m_out.contains("ready\n")) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
            m_out += m_process.readAllStandardOutput();
        }
        return true;
    }
    void start()
    {
        // Without an event loop the line leaves only when asked to.
        m_process.write("go\n");
        m_process.waitForBytesWritten(5000);
    }
    //! Waits for the end; kills the program when the deadline passes first.
    bool waitFinished(QDeadlineTimer deadline)
    {
        const bool finished = m_process.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
        if (!finished)
            m_process.kill();
        m_process.waitForFinished(5000);
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        return finished;
    }
    bool succeeded() const { return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0; }
    QString report() const
    {
        return QStringLiteral("exit %1, error output:\n%2\nstandard output:\n%3")
            .arg(m_process.exitCode())
            .arg(QString::fromUtf8(m_err), QString::fromUtf8(m_out));
    }
    //! Every stored movement in the order stored.
    QList<Booked> booked() const
    {
        QList<Booked> rows;
        for (const QByteArray& line : m_out.split('\n'))
            if (line.startsWith("booked\t")) {
                const QStringList f = QString::fromUtf8(line).split(u'\t');
                rows.append({f.value(1), f.value(2), f.value(3), f.value(4)});
            }
        return rows;
    }
    //! How often a lock held by another workstation was refused and tried again.
    QString retries() const
    {
        const qsizetype at = m_out.indexOf("retries\t");
        return at < 0 ? QStringLiteral("?") : QString::fromUtf8(m_out.mid(at + 8).trimmed());
    }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

//! Starts every workstation together once all are ready and waits for all to end; false (with a
//! report in `why`) when one was not ready, ran past the deadline or failed.
inline bool runTogether(const QList<WorkstationProcess*>& stations, int finishMs, QString* why)
{
    const QDeadlineTimer ready(finishMs);
    for (WorkstationProcess* w : stations)
        if (!w->waitReady(ready)) {
            *why = QStringLiteral("not ready: ") + w->report();
            return false;
        }
    for (WorkstationProcess* w : stations)
        w->start();
    const QDeadlineTimer done(finishMs);
    for (WorkstationProcess* w : stations) {
        if (!w->waitFinished(done)) {
            *why = QStringLiteral("still running after %1 s, killed; ").arg(finishMs / 1000) + w->report();
            return false;
        }
        if (!w->succeeded()) {
            *why = w->report();
            return false;
        }
    }
    return true;
}

} // namespace vem::test
