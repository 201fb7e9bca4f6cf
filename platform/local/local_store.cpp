// The local SQLite store.
#include "platform/local/local_store.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vem::local {

namespace {

// Every SQL failure in this file ends here, so callers get a LocalStoreError carrying "what:
// driver text" rather than a false return.
[[noreturn]] void fail(const QString& what, const QSqlError& error)
{
    throw LocalStoreError((what + QStringLiteral(": ") + error.text()).toStdString());
}

void exec(QSqlQuery& query, const QString& what)
{
    if (!query.exec())
        fail(what, query.lastError());
}

// exec throws when the lookup itself fails, so false means only that the table is absent.
bool tableExists(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    exec(q, QStringLiteral("local store"));
    return q.next();
}

// Creates the file with mode 0600 before SQLite sees it, so it is never readable by others,
// not even for a moment.
void createPrivateFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL makes an existing file fail with EEXIST, and it is then left as it is, its mode
    // untouched; any other failure throws with the system's text. The descriptor is closed at
    // once, since only the file and its mode matter.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw LocalStoreError("cannot create " + path.toStdString() + ": " + std::strerror(errno));
    }
    ::close(fd);
}

} // namespace

LocalStore::LocalStore(QString directory)
    : m_directory(std::move(directory))
{
}

LocalStore::~LocalStore()
{
    close();
}

QString LocalStore::filePath() const
{
    return QDir(m_directory).filePath(QString::fromLatin1(fileName));
}

bool LocalStore::isOpen() const
{
    return !m_connectionName.isEmpty();
}

void LocalStore::open()
{
    if (isOpen())
        return;
    const QString path = filePath();
    createPrivateFile(path);
    // A fresh name per open keeps several stores from sharing or replacing one another's
    // QSqlDatabase connection.
    const QString name = QStringLiteral("vem_local_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The handle lives in its own scope and is reset before removeDatabase, because Qt warns
        // about removing a connection whose handle is still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Another workstation process may hold the file for a moment; wait briefly, not forever.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            fail(QStringLiteral("cannot open ") + path, error);
        }
    }
    // Set only after a successful open, since isOpen() reads it and ensureTables() looks the
    // connection up by it.
    m_connectionName = name;
    // If creating or seeding the tables throws, the store is closed again, so it is left not open
    // and a later open() starts over.
    try {
        ensureTables();
    } catch (...) {
        close();
        throw;
    }
}

void LocalStore::close()
{
    if (!isOpen())
        return;
    {
        // false: the connection is not opened again just to be closed.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

void LocalStore::ensureTables()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Creation and seeding share one transaction: on any failure nothing is kept, and the next
    // open() finds the table missing and seeds it anew.
    if (!db.transaction())
        fail(QStringLiteral("local store"), db.lastError());
    try {
        if (!tableExists(db, QStringLiteral("Config"))) {
            QSqlQuery q(db);
            // A is the key and B the value; a key may have several rows (addConfigValue,
            // configValues).
            q.prepare(QStringLiteral("CREATE TABLE Config (A TEXT, B TEXT)"));
            exec(q, QStringLiteral("local store"));
            q.prepare(QStringLiteral("CREATE INDEX Config_A ON Config (A)"));
            exec(q, QStringLiteral("local store"));
        }
        for (ReferenceTable table : referenceTables()) {
            const ReferenceTableInfo& info = referenceTableInfo(table);
            if (tableExists(db, info.name))
                continue;
            QSqlQuery q(db);
            // Table and column names come from referenceTableInfo and are spliced into the text,
            // since SQL parameters cannot name tables; every column is TEXT. Example: columns Name
            // and Code give "CREATE TABLE T (Name TEXT, Code TEXT)".
            q.prepare(QStringLiteral("CREATE TABLE %1 (%2 TEXT)").arg(info.name, info.columns.join(QStringLiteral(" TEXT, "))));
            exec(q, QStringLiteral("local store"));
            q.prepare(QStringLiteral("CREATE INDEX %1_%2 ON %1 (%2)").arg(info.name, info.orderColumn));
            exec(q, QStringLiteral("local store"));
            // One "?" plus ", ?" per further column: three columns give "VALUES (?, ?, ?)". The
            // prepared insert is reused for each shipped row, bound in column order, so each row
            // needs one value per column.
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                          .arg(info.name, info.columns.join(u','), QStringLiteral(", ?").repeated(info.columns.size() - 1)));
            for (const QStringList& row : shippedReferenceRows(table)) {
                for (const QString& value : row)
                    q.addBindValue(value);
                exec(q, QStringLiteral("local store"));
            }
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    // A failed commit also throws.
    if (!db.commit())
        fail(QStringLiteral("local store"), db.lastError());
}

std::optional<QString> LocalStore::configValue(const QString& key) const
{
    if (!isOpen())
        throw LocalStoreError("local store is not open");
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // With duplicate keys the oldest row's value is returned, the same row setConfigValue updates.
    q.prepare(QStringLiteral("SELECT B FROM Config WHERE A = ? ORDER BY rowid LIMIT 1"));
    q.addBindValue(key);
    exec(q, QStringLiteral("local store"));
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

void LocalStore::setConfigValue(const QString& key, const QString& value)
{
    if (!isOpen())
        throw LocalStoreError("local store is not open");
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(db);
    // Only the oldest row for the key changes; later duplicates keep their values. When no row
    // matched, the pair is inserted below.
    q.prepare(QStringLiteral("UPDATE Config SET B = ? WHERE rowid = "
                             "(SELECT rowid FROM Config WHERE A = ? ORDER BY rowid LIMIT 1)"));
    q.addBindValue(value);
    q.addBindValue(key);
    exec(q, QStringLiteral("local store"));
    if (q.numRowsAffected() > 0)
        return;
    q.prepare(QStringLiteral("INSERT INTO Config (A, B) VALUES (?, ?)"));
    q.addBindValue(key);
    q.addBindValue(value);
    exec(q, QStringLiteral("local store"));
}

QStringList LocalStore::configValues(const QString& key) const
{
    if (!isOpen())
        throw LocalStoreError("local store is not open");
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("SELECT B FROM Config WHERE A = ? ORDER BY rowid"));
    q.addBindValue(key);
    exec(q, QStringLiteral("local store"));
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Always appends, even when the same key and value are already stored.
void LocalStore::addConfigValue(const QString& key, const QString& value)
{
    if (!isOpen())
        throw LocalStoreError("local store is not open");
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.prepare(QStringLiteral("INSERT INTO Config (A, B) VALUES (?, ?)"));
    q.addBindValue(key);
    q.addBindValue(value);
    exec(q, QStringLiteral("local store"));
}

void LocalStore::removeConfigValue(const QString& key, const QString& value)
{
    if (!isOpen())
        throw LocalStoreError("local store is not open");
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // Every row with this key and value goes, duplicates included.
    q.prepare(QStringLiteral("DELETE FROM Config WHERE A = ? AND B = ?"));
    q.addBindValue(key);
    q.addBindValue(value);
    exec(q, QStringLiteral("local store"));
}

QList<QStringList> LocalStore::referenceRows(ReferenceTable table) const
{
    if (!isOpen())
        throw LocalStoreError("local store is not open");
    const ReferenceTableInfo& info = referenceTableInfo(table);
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // Rows are read once in order, so the query need not keep earlier rows.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(info.columns.join(u','), info.name));
    exec(q, QStringLiteral("local store"));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < info.columns.size(); ++i)
            row.append(q.value(i).toString());
        rows.append(row);
    }
    // SQLite orders text by its bytes, which puts "Ábrahámhegy" after "Zsira"; sort as
    // Hungarian text instead, keeping the file order among equal names.
    const int orderIndex = int(info.columns.indexOf(info.orderColumn));
    // The sort key is the order column's place in the select list; the collator keeps its default
    // options, so digits compare as characters ("10" before "9").
    QCollator collator(QLocale(QLocale::Hungarian, QLocale::Hungary));
    std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
        return collator.compare(a[orderIndex], b[orderIndex]) < 0;
    });
    return rows;
}

} // namespace vem::local
