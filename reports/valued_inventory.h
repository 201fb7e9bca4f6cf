// The rows of a valued inventory list: one work row per product in view, with its stock, last
// item number, receipt price and stock value in the warehouses asked for, written by one
// statement.
#pragma once

#include "reports/receipt_price_valuation.h"

#include <QChar>
#include <QList>

namespace vem::data {
class WorkTableRun;
}

namespace vem::reports {

//! The slot whose figures are listed (`source`, 'A'..'J') and the slot letter of the work row's
//! columns that take them (`target`: TTSZ…, KESZL…, AR…, KERT…).
struct ValuedSlot {
    QChar source;
    QChar target;
};

//! Ten slots into their own columns (the by-product lists).
QList<ValuedSlot> everySlot();

//! Inserts into `run`'s work table (Termek_tmp, the run begun) one row per product in view of
//! `products` (its filter when on), numbered in its order: MEGN, CIKKSZ, ME, GYART as text (NULL
//! as empty), AKTK as read (NULL 0) and, for each of `slotList`, the item number rounded half to even,
//! the stock as read (NULL 0), the price and the value of ReceiptPriceValuation and
//! stockValueSql (NULL where the slot has no receipt of the name in the period, and a value
//! beyond what a FLOAT holds; `outOfRange`, when given, gets the names of the products with such
//! a value, in the run's order). One INSERT … SELECT: either every row is written or none. Gives
//! the rows written; DbError, FilterError.
int CollectValuedInventory(vem::data::WorkTableRun& run, const vem::db::Table& products, const QList<ValuedSlot>& slotList,
                           const PricePeriod& period, PriceMode mode, QStringList* outOfRange = nullptr);

} // namespace vem::reports
