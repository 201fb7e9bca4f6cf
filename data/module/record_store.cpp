// What the dialogs that store or delete a record share.
#include "data/module/record_store.h"

#include "data/module/database_messages.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/db/trimmed_match.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/messages.h"

#include <QSqlQuery>
#include <QStringList>

namespace vem::data {

namespace {
// Table and column from this map only: no identifier of the statement comes from elsewhere.
struct TableColumn {
    const char* table;
    const char* column;
    bool trimmed = true; //!< blanks before the value do not count either
};

TableColumn tableColumn(StoredValue column)
{
    switch (column) {
    case StoredValue::ProductName: return {"Termek", "MEGN"};
    case StoredValue::ProductCode: return {"Termek", "KODSZ"};
    case StoredValue::ManufacturerName: return {"Gyarto", "GYART"};
    case StoredValue::SupplierName: return {"Szall", "SZALL"};
    case StoredValue::AddressName: return {"Cimtar", "NEV", false};
    }
    return {"Termek", "MEGN"};
}
} // namespace

std::optional<QString> storedValue(vem::db::Connection& connection, StoredValue column, const QString& value,
                                   const QString& step)
{
    const TableColumn tc = tableColumn(column);
    const QString name = QString::fromLatin1(tc.column);
    if (!tc.trimmed) {
        // latin2_bin pads: trailing blanks do not count, leading ones do.
        QSqlQuery q = connection.exec(QStringLiteral("SELECT `%1` FROM `%2` WHERE `%1` = CONVERT(? USING latin2) COLLATE latin2_bin LIMIT 1")
                                          .arg(name, QString::fromLatin1(tc.table)),
                                      {value}, step);
        if (q.next())
            return q.value(0).toString();
        return std::nullopt;
    }
    // Bookings store names trimmed: "  Csavar" and "Csavar" would book under one name.
    const QString wanted = value.trimmed();
    QSqlQuery q = connection.exec(QStringLiteral("SELECT `%1` FROM `%2` WHERE ").arg(name, QString::fromLatin1(tc.table))
                                      + vem::db::trimmedMatchCondition(name),
                                  {wanted}, step);
    while (q.next())
        if (vem::db::sameTrimmed(q.value(0).toString(), wanted))
            return q.value(0).toString();
    return std::nullopt;
}

bool valueStored(vem::db::Connection& connection, StoredValue column, const QString& value, const QString& step)
{
    return storedValue(connection, column, value, step).has_value();
}

NameStoreLock::NameStoreLock(vem::db::Connection& connection, StoredValue column)
    : m_connection(connection), m_column(column)
{
}

QString NameStoreLock::lockName(StoredValue column)
{
    return QStringLiteral("names.") + QString::fromLatin1(tableColumn(column).table);
}

bool NameStoreLock::take(const QString& step)
{
    try {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::SqlWait);
        if (!m_lockConnection.isValid())
            m_lockConnection = m_connection.acquire();
        m_lock.emplace(m_lockConnection, lockName(m_column), step, nameStoreBusyText);
    } catch (const vem::db::DbError& e) {
        if (e.number() != vem::db::errors::lockWaitTimeout)
            throw;
        vem::ui::ShowWarningBox(nameStoreBusyText);
        return false;
    }
    return true;
}

std::optional<QString> NameStoreLock::stored(const QString& value, const QString& step)
{
    std::optional<QString> found = storedValue(m_connection, m_column, value, step);
    // A copy: the hook may replace itself.
    if (const std::function<void()> hook = betweenTestAndPost; !found && m_lock && hook)
        hook();
    return found;
}

void NameStoreLock::release()
{
    m_lock.reset();
    m_lockConnection = {};
}

ShownRow::ShownRow(const vem::db::Table& table)
{
    if (!table.isEmpty())
        m_row = table.currentIdentity();
}

bool ShownRow::isCurrent(const vem::db::Table& table) const
{
    return !table.isEmpty() && table.isCurrentRow(m_row);
}

bool ShownRow::isCurrentOrRefused(const vem::db::Table& table) const
{
    if (isCurrent(table))
        return true;
    vem::ui::ShowWarningBox(rowGoneText);
    return false;
}

void SeenRow::keepAcross(const vem::db::Table& table, const std::function<void()>& reread)
{
    if (!m_before)
        m_before.emplace(table);
    reread();
    // Where the re-read leaves the cursor (read now, as the list shows it): a cursor found
    // elsewhere when a step begins was moved by a choice since.
    m_after.emplace(table);
}

void SeenRow::forget()
{
    m_before.reset();
    m_after.reset();
}

ShownRow SeenRow::take(const vem::db::Table& table)
{
    const bool kept = m_before && m_after && m_after->isCurrent(table);
    ShownRow row = kept ? *m_before : ShownRow(table);
    forget();
    return row;
}

} // namespace vem::data
