// Runs of the shared work tables.
#include "data/worktables/work_table_run.h"

#include "data/worktables/unfinished_runs.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/named_lock.h"
#include "platform/db/server_hold.h"
#include "platform/db/table.h"
#include "platform/db/table_lock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/messages.h"

namespace vem::data {

using vem::db::Table;

namespace {

const QString runStep = QStringLiteral("work-table run");

QString quoted(const QString& name)
{
    return u'`' + name + u'`';
}

//! True when the whole text is one parenthesized group: "(a) or (b)" is not, "((a) or (b))" is.
bool isOneGroup(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(u'(') || !t.endsWith(u')'))
        return false;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\'')
            inString = !inString; // a doubled quote toggles twice
        else if (!inString && c == u'(')
            ++depth;
        else if (!inString && c == u')' && --depth == 0 && i != t.size() - 1)
            return false;
    }
    return depth == 0 && !inString;
}

} // namespace

int deleteRunRows(Table& table, const QString& keyColumn, qint64 key)
{
    const auto column = table.columnIndex(keyColumn);
    if (!column)
        throw vem::db::UsageError(QStringLiteral("%1: Field '%2' not found").arg(table.tableName(), keyColumn));
    const QVariant bound = table.columns()[*column].isText() ? QVariant(QString::number(key)) : QVariant(key);
    return table.connection().withIndexesOf(table.tableName(), [&] {
        // Through the key's index, never a scan: a scan would wait on the rows another
        // workstation's run is writing right now, and the server scans once a run holds many of
        // the table's rows.
        const QString index = table.keyIndexOf(keyColumn);
        const QString name = quoted(table.tableName());
        const QString sql = index.isEmpty() ? QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(name, quoted(keyColumn))
                                            : QStringLiteral("DELETE %1 FROM %1 FORCE INDEX (%2) WHERE %1.%3 = ?")
                                                  .arg(name, quoted(index), quoted(keyColumn));
        return table.connection().exec(sql, {bound}, runStep).numRowsAffected();
    });
}

WorkTableRun::WorkTableRun(Table& table, QString keyColumn, UnfinishedRuns* unfinished)
    : m_table(table), m_keyColumn(std::move(keyColumn)), m_unfinished(unfinished)
{
    // Every statement of a run reads and deletes through the index on its key (named as the
    // column), so that it never touches, nor waits on, another run's rows.
    m_table.setKeyIndex(m_keyColumn, m_keyColumn);
    // Termek_tmp's rows are edited one by one (the valued lists post figures into them), so each
    // needs a name within its run.
    if (m_table.tableName().compare(u"Termek_tmp", Qt::CaseInsensitive) == 0)
        m_rowNumberColumn = QStringLiteral("CARTMPB");
    // The writer's session is the run's alone, kept by the server however long the dialog waits:
    // a run whose lock went would look dead to a cleanup.
    m_writer = std::make_unique<vem::db::ServerHold>(
        m_table.connection(), runStep, [this](vem::db::PooledConnection& writer) { return takeLockAgain(writer); });
}

WorkTableRun::~WorkTableRun()
{
    m_lock.reset();
    m_writer.reset();
    // No longer open here: a cleanup deletes its rows once the server has let its lock go.
    if (m_key && m_unfinished)
        m_unfinished->letGo(m_table, m_keyColumn, *m_key);
}

bool WorkTableRun::holdsLock() const
{
    return m_lock && m_writer->isHolding() && !m_writer->takeAgainDue();
}

QString WorkTableRun::lockName(const QString& table, qint64 key)
{
    return QStringLiteral("run.%1.%2").arg(table).arg(key);
}

QString WorkTableRun::keyFilter() const
{
    if (!m_key)
        return {};
    return QStringLiteral("%1 = '%2'").arg(m_keyColumn).arg(*m_key);
}

QVariant WorkTableRun::keyValue() const
{
    return m_textKey ? QVariant(QString::number(*m_key)) : QVariant(*m_key);
}

void WorkTableRun::requireKey(const char* step) const
{
    if (!m_key)
        throw vem::db::UsageError(QStringLiteral("%1: %2 without a work-table run").arg(m_table.tableName(), QLatin1String(step)));
}

void WorkTableRun::showOnly(const QString& filter)
{
    vem::db::ControlsDisabled quiet(&m_table);
    m_table.setFilter(filter);
    m_table.setFiltered(true);
}

vem::db::PooledConnection& WorkTableRun::writer()
{
    return m_writer->session();
}

bool WorkTableRun::takeLockAgain(vem::db::PooledConnection& writer)
{
    // The old session's lock went with it (nothing is sent for it).
    m_lock.reset();
    if (!m_key || m_ended)
        return false;
    try {
        m_lock = std::make_unique<vem::db::NamedLock>(writer, lockName(m_table.tableName(), *m_key), runStep);
    } catch (const vem::db::DbError& e) {
        if (e.number() != vem::db::errors::lockWaitTimeout)
            throw;
        // Held elsewhere: a cleanup that found it free is deleting the rows.
        markRowsLost();
        return false;
    }
    if (m_rowsWritten == 0 || rowsOnServer(writer) >= m_rowsWritten)
        return true;
    // Nothing partial stays to be shown or printed as the collection.
    writer.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_table.tableName()), quoted(m_keyColumn)), {keyValue()},
                runStep);
    markRowsLost();
    return true;
}

qint64 WorkTableRun::rowsOnServer(vem::db::PooledConnection& on) const
{
    requireKey("rowsOnServer");
    QSqlQuery stored = on.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(quoted(m_table.tableName()), quoted(m_keyColumn)),
                                   {keyValue()}, runStep);
    return stored.next() ? stored.value(0).toLongLong() : 0;
}

void WorkTableRun::letLockGo()
{
    m_lock.reset();
    m_writer->setHolding(false);
}

void WorkTableRun::markRowsLost()
{
    m_rowsLost = true;
    m_lostUntold = true;
    m_rowsWritten = 0;
    m_rowsNumbered = 0;
    // From the event loop, after the loss's box where one is due: the hold may have been taken
    // again inside a step of this very table.
    m_table.connection().tellAfterLoss(&m_table, [this, alive = std::weak_ptr<int>(m_alive)] {
        if (!alive.lock() || !std::exchange(m_lostUntold, false))
            return;
        vem::ui::runGuarded(&m_table, [this] {
            vem::ui::ShowWarningBox(runRowsLostText);
            if (!m_rowsLost)
                return; // collected anew meanwhile
            m_table.refresh();
            if (onRowsLost)
                onRowsLost();
        });
    });
}

bool WorkTableRun::refuseLostRows() const
{
    if (!m_rowsLost)
        return false;
    // Told by the run itself in a moment, when that is still to come.
    if (!m_lostUntold)
        vem::ui::ShowWarningBox(runRowsLostText);
    return true;
}

void WorkTableRun::begin()
{
    // The bound controls see the new run's view once, not the table unfiltered in between.
    vem::db::ControlsDisabled quiet(&m_table);
    finishRun();
    const auto column = m_table.columnIndex(m_keyColumn);
    m_textKey = column && m_table.columns()[*column].isText();
    vem::db::PooledConnection& w = writer();
    for (;;) {
        const qint64 key = m_candidates ? vem::db::newWorkTableKey(m_table, m_keyColumn, m_candidates)
                                        : vem::db::newWorkTableKey(m_table, m_keyColumn);
        try {
            // Taken after the check: a key whose rows another run is writing uncommitted is
            // still held by that run.
            m_lock = std::make_unique<vem::db::NamedLock>(w, lockName(m_table.tableName(), key), runStep, QString(), 0);
        } catch (const vem::db::DbError& e) {
            if (e.number() == vem::db::errors::lockWaitTimeout)
                continue;
            throw;
        }
        m_key = key;
        m_writer->setHolding(true);
        break;
    }
    m_rowsNumbered = 0;
    m_rowsWritten = 0;
    m_rowsLost = false;
    m_lostUntold = false;
    m_ended = false;
    // Remembered before a row is written: a program killed from here on leaves rows that a
    // later cleanup deletes once the server has let its lock go.
    if (m_unfinished)
        m_unfinished->begun(m_table, m_keyColumn, *m_key);
    showOnly(keyFilter());
}

void WorkTableRun::beginAfterEmptyRun()
{
    if (m_key && m_unfinished)
        m_unfinished->deleted(m_table, m_keyColumn, *m_key);
    m_key.reset();
    letLockGo();
    begin();
}

void WorkTableRun::cleanUpUnfinished()
{
    if (m_unfinished)
        m_unfinished->cleanUp();
}

void WorkTableRun::append()
{
    requireKey("append");
    m_table.append();
    m_table.setValue(m_keyColumn, keyValue());
    if (!m_rowNumberColumn.isEmpty())
        m_table.setValue(m_rowNumberColumn, QString::number(++m_rowsNumbered));
}

QString WorkTableRun::rowNumberExpression(const QString& runOrder)
{
    return QStringLiteral("CAST(? + ROW_NUMBER() OVER (ORDER BY %1) AS CHAR)").arg(runOrder);
}

int WorkTableRun::insertSelected(const QString& columns, const QString& selectTail, const QVariantList& binds,
                                 const QString& runOrder)
{
    requireKey("insertSelected");
    QString names = quoted(m_keyColumn);
    QString values = QStringLiteral("?");
    QVariantList all{keyValue()};
    if (!m_rowNumberColumn.isEmpty()) {
        names += QStringLiteral(", ") + quoted(m_rowNumberColumn);
        values += QStringLiteral(", ") + rowNumberExpression(runOrder);
        all << m_rowsNumbered;
    }
    all += binds;
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5").arg(quoted(m_table.tableName()), names, columns, values, selectTail);
    const int inserted = int(write(sql, all, QStringLiteral("work-table rows")));
    m_rowsNumbered += inserted;
    m_table.refresh();
    return inserted;
}

qint64 WorkTableRun::write(const QString& sql, const QVariantList& binds, const QString& step)
{
    requireKey("write");
    const qint64 rows = writer().exec(sql, binds, step).numRowsAffected();
    m_rowsWritten += std::max<qint64>(rows, 0);
    return rows;
}

qint64 WorkTableRun::storedRows()
{
    requireKey("storedRows");
    const qint64 rows = rowsOnServer(writer());
    // Only the run writes under its key: what is there, it wrote, and a later loss is measured so.
    m_rowsWritten = std::max(m_rowsWritten, rows);
    return rows;
}

void WorkTableRun::narrow(const QString& condition)
{
    requireKey("narrow");
    try {
        showOnly(keyFilter() + QStringLiteral(" and ") + (isOneGroup(condition) ? condition : u'(' + condition + u')'));
    } catch (const vem::db::FilterError&) {
        // A text that does not parse switches the filter off: every run's rows would show.
        showOnly(keyFilter());
        throw;
    }
}

void WorkTableRun::deleteKeyed()
{
    // A row of the run held in edit would make the DELETE wait for this workstation's own lock.
    if (m_table.state() == vem::db::TableState::Edit || m_table.state() == vem::db::TableState::Insert)
        m_table.cancel();
    for (;;) {
        try {
            deleteRunRows(m_table, m_keyColumn, *m_key);
            break;
        } catch (const vem::db::DbError& e) {
            if (!m_table.onRunDeleteError)
                throw;
            if (m_table.onRunDeleteError(m_table, e) == vem::db::ErrorAction::Abandon)
                throw vem::db::SilentAbort();
        }
    }
    m_rowsNumbered = 0;
    m_rowsWritten = 0;
    m_table.refresh();
}

void WorkTableRun::deleteRows()
{
    requireKey("deleteRows");
    deleteKeyed();
}

void WorkTableRun::finishRun()
{
    if (!m_key)
        return;
    deleteKeyed();
    if (m_unfinished)
        m_unfinished->deleted(m_table, m_keyColumn, *m_key);
    m_key.reset();
    letLockGo();
}

void WorkTableRun::end()
{
    m_rowsLost = false;
    m_lostUntold = false;
    // Over from here, whether its rows go now or not: a deletion that fails leaves them to the
    // next cleanup, which a lock taken again at a reconnect would keep out.
    m_ended = true;
    if (!m_key) {
        m_writer->close();
        return;
    }
    if (m_unfinished)
        m_unfinished->letGo(m_table, m_keyColumn, *m_key);
    finishRun();
    m_writer->close();
    vem::db::ControlsDisabled quiet(&m_table);
    m_table.setFilter(QString());
    m_table.setFiltered(false);
}

} // namespace vem::data
