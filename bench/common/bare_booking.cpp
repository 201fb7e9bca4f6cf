// The bare side of the booking benchmarks.
#include "bench/common/bare_booking.h"

#include "bench/common/server_options.h"
#include "platform/db/binary_rows.h"
#include "platform/db/db_error.h"

#include <QSqlError>

namespace vem::bench {

// At most three warehouses with a non-empty code, ordered by code; each one's slot is the first
// character of its code, and its name is RNEV. Callers take the first two as source and target, so
// fewer than two throws.
QList<Warehouse> warehouses(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT VEMZKOD, RNEV FROM Vemsor WHERE VEMZKOD <> '' ORDER BY VEMZKOD LIMIT 3")))
        throw BenchError(QStringLiteral("warehouses: %1").arg(q.lastError().text()));
    QList<Warehouse> found;
    while (q.next())
        found.append({q.value(0).toString().at(0), q.value(1).toString()});
    if (found.size() < 2)
        throw BenchError(QStringLiteral("the database needs two warehouses: seed it with vemsor_seed"));
    return found;
}

// The Config key of a warehouse's document counter: slot 'A' gives "BIZSZA".
QString counterName(QChar slot)
{
    return QStringLiteral("BIZSZ") + slot;
}

// Leaves an existing counter as it is; a missing one is created holding the row count of that
// warehouse's movement table, so the next number follows the rows already there.
void ensureCounter(QSqlDatabase db, QChar slot)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1 FROM Config WHERE A = '%1'").arg(counterName(slot))))
        throw BenchError(QStringLiteral("counter: %1").arg(q.lastError().text()));
    if (!q.next())
        execOrThrow(db, QStringLiteral("INSERT INTO Config (A, C) SELECT '%1', COUNT(*) FROM Vemz%2_mozg")
                            .arg(counterName(slot))
                            .arg(slot));
}

Write prepared(QSqlDatabase db, const QString& sql)
{
    return Write(db, sql);
}

// A database error comes back as a BenchError that starts with `step`, so a failed booking names
// the statement that failed.
void Write::exec(const char* step, const QVariantList& values)
{
    try {
        vem::db::runBinaryStatement(m_db, m_sql, values, QLatin1String(step));
    } catch (const vem::db::DbError& e) {
        throw BenchError(QStringLiteral("%1: %2").arg(QLatin1String(step), e.serverText()));
    }
}

void run(Write& write, const char* step, std::initializer_list<QVariant> values)
{
    write.exec(step, QVariantList(values));
}

// finish() first drops any rows left from the previous run. Each result row is then copied column
// by column: null becomes an invalid QVariant, a numeric column a number, and anything else text.
void Select::exec(const char* step, const QVariantList& values)
{
    finish();
    try {
        vem::db::readBinaryRows(m_db, m_sql, values, QLatin1String(step),
                                vem::db::BinaryRead{{}, [this](const vem::db::BinaryRow& row) {
                                    QVariantList& out = m_rows.emplace_back();
                                    for (int i = 0; i < row.columnCount(); ++i)
                                        out << (row.isNull(i) ? QVariant() : row.isNumber(i) ? QVariant(row.number(i)) : QVariant(row.text(i)));
                                }});
    } catch (const vem::db::DbError& e) {
        throw BenchError(QStringLiteral("%1: %2").arg(QLatin1String(step), e.serverText()));
    }
}

void run(Select& select, const char* step, std::initializer_list<QVariant> values)
{
    select.exec(step, QVariantList(values));
}

// Returns the last number used, not the next one. It expects `counter` to select C by key with FOR
// UPDATE, so the row stays locked until the caller's transaction ends. The value is read as a
// double and truncated.
qint64 lockedCounter(Select& counter, QChar slot)
{
    const QString name = counterName(slot);
    run(counter, "counter", {name});
    if (!counter.next())
        throw BenchError(QStringLiteral("no counter %1").arg(name));
    const qint64 last = qint64(counter.value(0).toDouble());
    counter.finish();
    return last;
}

// The prefix is trimmed and then joined by a hyphen to the next number, zero-padded to seven
// digits: prefix " BV " and last 41 give "BV-0000042".
static QString numberText(const QString& prefix, qint64 last)
{
    return prefix.trimmed() + u'-' + QStringLiteral("%1").arg(last + 1, 7, 10, QLatin1Char('0'));
}

Write movementInsert(QSqlDatabase db, QChar slot)
{
    // Twenty-four placeholders, filled by insertRow in this column order.
    return prepared(db, QStringLiteral("INSERT INTO Vemz%1_mozg (CRNEV, MEGN, SZALL, DAT, KESZLE, TTSZ, BIZ, BEVET, KIVET, AR, "
                                       "EGYSAR, KESZL, BEVBIZ, KIVBIZ, RKBIZ, BIZNYOMT, MEGJ, STORNO, STORNOT, NTMP, CTMP, EA, "
                                       "EB, EC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                .arg(slot));
}

void insertRow(Write& insert, const Row& r)
{
    // KESZL gets the stock after the booking, before + in - out, so a stock of 10000 with an issue
    // of 1 stores 9999. BIZ and CTMP are empty, BIZNYOMT and STORNO are false, and NTMP is 0.
    run(insert, "insert",
        {r.other, r.product, r.supplier, r.date, r.before, double(r.item), QString(), r.in, r.out, r.price, r.unitPrice,
         r.before + r.in - r.out, r.receipt, r.issue, r.transfer, false, r.note, false, r.reversal, 0.0, QString(), r.otherA,
         r.otherB, r.job});
}

void begin(QSqlDatabase& db)
{
    if (!db.transaction())
        throw BenchError(QStringLiteral("begin: %1").arg(db.lastError().text()));
}

void commit(QSqlDatabase& db)
{
    if (!db.commit())
        throw BenchError(QStringLiteral("commit: %1").arg(db.lastError().text()));
}

// Every statement is prepared once here and reused by each book(). `productKey` names the Termek
// column that the product is looked up by. Receipts take their number prefix from BBIZETAG, and
// issues from KBIZETAG.
BareMovement::BareMovement(QSqlDatabase db, Kind kind, const Warehouse& warehouse, const QString& productKey)
    : m_db(db),
      m_kind(kind),
      m_warehouse(warehouse),
      m_product(db, QStringLiteral("SELECT MEGN, CAST(AKTK AS DOUBLE), CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE) "
                                            "FROM Termek WHERE %2 = ? FOR UPDATE")
                                 .arg(warehouse.slot)
                                 .arg(productKey)),
      m_prefix(db, QStringLiteral("SELECT %1 FROM Vemsor WHERE RNEV = ?")
                                .arg(kind == Kind::Receipt ? QStringLiteral("BBIZETAG") : QStringLiteral("KBIZETAG"))),
      m_counter(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE")),
      m_update(prepared(db, QStringLiteral("UPDATE Termek SET AKTK = ?, TTSZ%1 = ?, KESZL%1 = ? WHERE MEGN = ?")
                                .arg(warehouse.slot))),
      m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
      m_insert(movementInsert(db, warehouse.slot))
{
}

// One transaction per booking, in this order: lock the product row, read the prefix, lock the
// counter, update the product, raise the counter, insert the movement, then commit.
void BareMovement::book(const QString& product, const QString& date)
{
    begin(m_db);
    run(m_product, "product", {product});
    if (!m_product.next())
        throw BenchError(QStringLiteral("no product %1").arg(product));
    const QString name = m_product.value(0).toString();
    const double total = m_product.value(1).toDouble();
    // The movement's item number is the product's TTSZ counter for this warehouse plus one, and
    // that same value is written back to TTSZ.
    const qint64 item = qint64(m_product.value(2).toDouble()) + 1;
    const double stock = m_product.value(3).toDouble();
    m_product.finish();
    run(m_prefix, "prefix", {m_warehouse.name});
    // A warehouse with no Vemsor row gives an empty prefix, so the number starts with the hyphen.
    const QString prefix = m_prefix.next() ? m_prefix.value(0).toString() : QString();
    m_prefix.finish();
    const qint64 last = lockedCounter(m_counter, m_warehouse.slot);

    const bool receipt = m_kind == Kind::Receipt;
    // A receipt adds the booked quantity to both the overall total AKTK and the warehouse stock,
    // while an issue takes it from both.
    const double change = receipt ? bookedQuantity : -bookedQuantity;
    run(m_update, "update", {total + change, double(item), stock + change, name});
    run(m_raise, "raise", {double(last + 1), counterName(m_warehouse.slot)});
    Row row;
    row.product = name;
    row.date = date;
    row.before = stock;
    row.item = item;
    if (receipt) {
        row.supplier = QStringLiteral("Szállító");
        row.in = bookedQuantity;
        row.price = bookedQuantity * 10;
        row.unitPrice = 10;
        row.receipt = numberText(prefix, last);
    } else {
        row.supplier = QStringLiteral("Gyártó");
        row.out = bookedQuantity;
        row.issue = numberText(prefix, last);
        row.job = QStringLiteral("MSZ-1");
    }
    insertRow(m_insert, row);
    commit(m_db);
}

// As with BareMovement, all the statements are prepared once. One product query reads both
// warehouses' item counters and stocks, and there is one movement insert for each side.
BareTransfer::BareTransfer(QSqlDatabase db, const Warehouse& source, const Warehouse& target, const QString& productKey)
    : m_db(db),
      m_source(source),
      m_target(target),
      m_product(db, QStringLiteral("SELECT MEGN, CAST(TTSZ%1 AS DOUBLE), CAST(KESZL%1 AS DOUBLE), CAST(TTSZ%2 AS DOUBLE), "
                                            "CAST(KESZL%2 AS DOUBLE) FROM Termek WHERE %3 = ? FOR UPDATE")
                                 .arg(source.slot)
                                 .arg(target.slot)
                                 .arg(productKey)),
      m_warehouse(db, QStringLiteral("SELECT VEMZKOD, RKBIZETAG FROM Vemsor WHERE RNEV = ?")),
      m_counter(db, QStringLiteral("SELECT CAST(C AS DOUBLE) FROM Config WHERE A = ? FOR UPDATE")),
      m_update(prepared(db, QStringLiteral("UPDATE Termek SET TTSZ%1 = ?, KESZL%1 = ?, TTSZ%2 = ?, KESZL%2 = ? WHERE MEGN = ?")
                                .arg(source.slot)
                                .arg(target.slot))),
      m_raise(prepared(db, QStringLiteral("UPDATE Config SET C = ? WHERE A = ?"))),
      m_insertSource(movementInsert(db, source.slot)),
      m_insertTarget(movementInsert(db, target.slot))
{
}

void BareTransfer::book(const QString& product, const QString& date)
{
    begin(m_db);
    run(m_product, "product", {product});
    if (!m_product.next())
        throw BenchError(QStringLiteral("no product %1").arg(product));
    const QString name = m_product.value(0).toString();
    const qint64 sourceItem = qint64(m_product.value(1).toDouble()) + 1;
    const double sourceStock = m_product.value(2).toDouble();
    const qint64 targetItem = qint64(m_product.value(3).toDouble()) + 1;
    const double targetStock = m_product.value(4).toDouble();
    m_product.finish();
    // Both counters are locked in ascending slot order whichever way the transfer goes, so
    // transfers in opposite directions take the two row locks in the same order.
    const bool sourceFirst = m_source.slot < m_target.slot;
    const qint64 firstLast = lockedCounter(m_counter, sourceFirst ? m_source.slot : m_target.slot);
    const qint64 secondLast = lockedCounter(m_counter, sourceFirst ? m_target.slot : m_source.slot);
    const qint64 sourceLast = sourceFirst ? firstLast : secondLast;
    const qint64 targetLast = sourceFirst ? secondLast : firstLast;
    // The target's Vemsor row is looked up as well, and a missing one throws. Only the source's
    // prefix numbers the transfer.
    const QString prefix = warehousePrefix(m_source.name);
    warehousePrefix(m_target.name);

    run(m_update, "update",
        {double(sourceItem), sourceStock - bookedQuantity, double(targetItem), targetStock + bookedQuantity, name});
    Row row;
    row.product = name;
    row.supplier = QStringLiteral("Gyártó");
    row.date = date;
    // Both rows carry the transfer number from the source counter. `receiving` is copied before
    // the per-side fields are set, so product, supplier, date and number match on both sides.
    row.transfer = numberText(prefix, sourceLast);
    Row receiving = row;
    row.other = m_target.name;
    row.before = sourceStock;
    row.item = sourceItem;
    // The source row records the quantity going out and the target row the quantity coming in,
    // each against its own stock before the transfer and its own item number.
    row.out = bookedQuantity;
    receiving.other = m_source.name;
    receiving.before = targetStock;
    receiving.item = targetItem;
    receiving.in = bookedQuantity;
    insertRow(m_insertSource, row);
    insertRow(m_insertTarget, receiving);
    // Each warehouse's counter goes up by one, and both raises commit together with the rows.
    run(m_raise, "raise", {double(sourceLast + 1), counterName(m_source.slot)});
    run(m_raise, "raise", {double(targetLast + 1), counterName(m_target.slot)});
    commit(m_db);
}

// Reads RKBIZETAG, the second column, as the transfer prefix. A missing warehouse name throws
// instead of giving an empty prefix.
QString BareTransfer::warehousePrefix(const QString& name)
{
    run(m_warehouse, "warehouse", {name});
    if (!m_warehouse.next())
        throw BenchError(QStringLiteral("no warehouse %1").arg(name));
    const QString prefix = m_warehouse.value(1).toString();
    m_warehouse.finish();
    return prefix;
}

} // namespace vem::bench
