// The stock of one warehouse over a date range: the check of a typed date, and the four figures
// per product (opening stock, receipts, issues, closing stock), optionally valued, written into
// a work-table run by one server statement.
#pragma once

#include "reports/receipt_price_valuation.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace vem::data {
class WorkTableRun;
}
namespace vem::db {
class Table;
}

namespace vem::reports {

//! A period (start..end, both included) or everything up to and including a date (`start` null).
struct StockRange {
    QString start; // null for an at-date range
    QString end;
    static StockRange period(const QString& start, const QString& end);
    static StockRange upTo(const QString& date);
    bool atDate() const { return start.isNull(); }
};

inline const QString periodStartDateMessage = QStringLiteral("Hibás a kezdő dátum (9999.99.99) !!!");
inline const QString periodEndDateMessage = QStringLiteral("Hibás a záró dátum (9999.99.99) !!!");
inline const QString inventoryDateMessage = QStringLiteral("Hibás a leltárkészítés időpontja (9999.99.99) !!!");
inline const QString priceStartDateMessage = QStringLiteral("Hibás az árvizsgálat kezdő dátum (9999.99.99) !!!");
inline const QString priceEndDateMessage = QStringLiteral("Hibás az árvizsgálat záró dátum (9999.99.99) !!!");

//! True when characters 1..10 of `text` are each a digit or "."; otherwise shows `message` under
//! "Hiba történt:" (the usual message-box helper of platform/ui), gives the focus back to
//! `field` when one is given, and gives false.
bool CheckDateFormat(const QString& text, const QString& message, QWidget* field = nullptr);

//! What the valued lists add: the price period and mode (ARA, KERTA from KESZLD as stored).
struct StockValuation {
    PricePeriod period;
    PriceMode mode;
};

//! One INSERT … SELECT into `run`'s table (Termek_tmp; the run begun) under READ COMMITTED: one
//! row per product in view of `products` (its filter when on), numbered 1..n in its order, with
//! MEGN, CIKKSZ, ME, GYART, AKTK and the four figures of `slot`'s rows in `range` (none without a
//! row), plus ARA/KERTA when `valuation` is given; where the server estimates that few of the
//! slot's rows lie up to the end, only those are read. Figures out of range (quantities adding up to
//! 1e35 or more, a value beyond a FLOAT) are left empty: receipts, issues, closing stock and value
//! together, or the value alone; `outOfRange`, when given, gets those products' names in the
//! run's order. A slot outside 'A'..'J': every product, every figure empty. Gives the rows
//! written. DbError, FilterError; a failure writes no row.
int CollectWarehouseStock(vem::data::WorkTableRun& run, const vem::db::Table& products, QChar slot, const StockRange& range,
                          const std::optional<StockValuation>& valuation = std::nullopt, QStringList* outOfRange = nullptr);

//! Finds a stock list's rows whose figures were left empty out of range (runProductsWhere).
inline const QString outOfRangeStockCondition =
    QStringLiteral("(`KESZLA` IS NOT NULL AND `KESZLD` IS NULL) OR (`ARA` IS NOT NULL AND `KERTA` IS NULL)");

//! The result filter on the run: key and "((KESZLA <> 0) or (KESZLB <> 0) or (KESZLC <> 0) or (KESZLD <> 0))".
void ShowCollectedStock(vem::data::WorkTableRun& run);

//! A SELECT giving one row per name among `slot`'s movement rows in `range` or, with
//! `valuation`, among its receipts in the price period (the slot must be 'A'..'J'), read in one
//! pass: `MEGN` (latin2_bin); `KESZLA` the KESZLE (NULL read as 0) of the first row in the range
//! in the walk's order (movementWalkOrder), `KESZLB` and `KESZLC` the sums of BEVET and KIVET
//! above 0, each value as read, and `KESZLD` the closing stock, the last three as exact decimals
//! (not yet stored as FLOAT) and NULL where the quantities add up beyond what they carry; all
//! four NULL without a row in the range; `d` the closing stock as the FLOAT it is stored as; `AR`
//! the price as ReceiptPriceValuation gives it (NULL without a receipt, or without `valuation`).
//! With `throughDateIndex`, the rows up to an end of digits and points are read through the DAT
//! index, and rows after it not at all (CollectWarehouseStock asks for it where few rows lie
//! up to the end); otherwise the server chooses.
SqlPart warehouseStockSql(QChar slot, const StockRange& range, const std::optional<StockValuation>& valuation = std::nullopt,
                          bool throughDateIndex = false);

} // namespace vem::reports
