// The bare side of the booking benchmarks: what hand-written SQL does for one receipt, issue
// or transfer, one transaction each, beside which the dialogs are timed; and the warehouses and
// document counters both sides need.
#pragma once

#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace vem::bench {

//! What every booking of the benchmarks moves, on both sides.
constexpr double bookedQuantity = 1;

struct Warehouse {
    QChar slot;
    QString name;
};

//! The first three warehouses in slot order (two at least).
QList<Warehouse> warehouses(QSqlDatabase db);

//! The Config row of the slot's document counter ("BIZSZA").
QString counterName(QChar slot);

//! Makes the slot's document counter from its movement rows unless it is there, as the first
//! booking would; a warehouse in use holds one.
void ensureCounter(QSqlDatabase db, QChar slot);

//! An INSERT, UPDATE or DELETE run as the best hand-written code runs it: through the client
//! library's binary protocol, its statement prepared once on the connection and kept, each run
//! one round trip (Qt's driver resets a prepared statement on the server before every run).
class Write {
public:
    Write(QSqlDatabase db, QString sql) : m_db(db), m_sql(std::move(sql)) {}
    void exec(const char* step, const QVariantList& values);

private:
    QSqlDatabase m_db;
    QString m_sql;
};
//! The statement `sql` to run on `db`.
Write prepared(QSqlDatabase db, const QString& sql);
//! Runs `write` with `values` bound in order; throws BenchError naming `step`.
void run(Write& write, const char* step, std::initializer_list<QVariant> values = {});

//! A SELECT read through the client library's binary protocol, as the best hand-written code
//! reads: its statement prepared once and kept, each run one round trip (Qt's driver resets a
//! prepared statement on the server before every run, a second one). Read as a QSqlQuery is:
//! run, then next() and value() (numbers as double, texts as QString, NULL as a null QVariant).
class Select {
public:
    Select(QSqlDatabase db, QString sql) : m_db(db), m_sql(std::move(sql)) {}
    void exec(const char* step, const QVariantList& values);
    bool next() { return ++m_at < m_rows.size(); }
    QVariant value(int column) const { return m_rows[m_at][column]; }
    void finish() { m_rows.clear(); m_at = -1; }

private:
    QSqlDatabase m_db;
    QString m_sql;
    QList<QVariantList> m_rows;
    qsizetype m_at = -1;
};
//! Runs `select` with `values` bound in order; throws BenchError naming `step`.
void run(Select& select, const char* step, std::initializer_list<QVariant> values = {});

//! Begins and commits a transaction on `db`; throw BenchError when the server refuses.
void begin(QSqlDatabase& db);
void commit(QSqlDatabase& db);

//! The slot's document counter locked and read through `counter` (SELECT … FOR UPDATE by name).
qint64 lockedCounter(Select& counter, QChar slot);

//! One movement row as movementInsert's statement takes it.
struct Row {
    QString other, product, supplier, date;
    double before = 0;
    qint64 item = 0;
    double in = 0, out = 0, price = 0, unitPrice = 0;
    QString receipt, issue, transfer, job;
    QString note, otherA, otherB;
    bool reversal = false; //!< STORNOT
};
//! The insert of a movement row into the slot's table, every column given.
Write movementInsert(QSqlDatabase db, QChar slot);
void insertRow(Write& insert, const Row& r);

enum class Kind { Receipt, Issue, Transfer };

//! What hand-written code does for one receipt or issue, in the order the store does it: the
//! product row locked and read, the warehouse's prefix read, the counter locked, the product
//! updated, the counter raised, the movement row inserted, committed.
class BareMovement {
public:
    //! The product is found and locked by `productKey`: its name (MEGN) or a code column (TKODSZ).
    BareMovement(QSqlDatabase db, Kind kind, const Warehouse& warehouse, const QString& productKey = QStringLiteral("MEGN"));
    //! Books `bookedQuantity` of the product whose `productKey` is `product`.
    void book(const QString& product, const QString& date);

private:
    QSqlDatabase m_db;
    Kind m_kind;
    Warehouse m_warehouse;
    Select m_product, m_prefix, m_counter;
    Write m_update, m_raise, m_insert;
};

//! What hand-written code does for one transfer: the product row locked and read, both counters
//! locked in slot order, both warehouse rows read, the product updated, the issuing and the
//! receiving row inserted, both counters raised, committed.
class BareTransfer {
public:
    //! The product is found and locked by `productKey`, as BareMovement's.
    BareTransfer(QSqlDatabase db, const Warehouse& source, const Warehouse& target,
                 const QString& productKey = QStringLiteral("MEGN"));
    void book(const QString& product, const QString& date);

private:
    QString warehousePrefix(const QString& name);

    QSqlDatabase m_db;
    Warehouse m_source, m_target;
    Select m_product, m_warehouse, m_counter;
    Write m_update, m_raise, m_insertSource, m_insertTarget;
};

} // namespace vem::bench
