// What the product dialogs share when they store a product: the server's test of a
// code, the code generator, and the item numbers a product's name continues.
#pragma once

#include "data/module/product_codes.h"

#include <QString>
#include <functional>

namespace vem::db {
class Connection;
class Table;
} // namespace vem::db

namespace vem::masterdata {

using vem::data::productCodeBound;
using vem::data::productCodeText;

//! True when a product on the server carries `code` in KODSZ: the whole table, whatever the
//! shared table object shows; letter case counts, blanks around it do not (valueStored). Throws
//! DbError with `step` as its step.
bool productCodeTaken(vem::db::Connection& connection, const QString& code, const QString& step = {});

//! A new product code: ten digits that no product carries in KODSZ on the server, drawn by
//! `draw` (0 <= n < productCodeBound; empty: a generator of the run, seeded once). Throws
//! DbError with `step` when the server cannot be asked.
QString NewRandomCode(vem::db::Connection& connection, const QString& step, const std::function<qint64()>& draw = {});

//! Sets TTSZA..TTSZJ of the product row being edited or inserted in `products` to the highest
//! TTSZ that movement rows named `name` (as bookings store it, trimmed) hold in each slot's
//! table, 0 where none: a name that movement rows still hold, of a product deleted or renamed
//! away from it, goes on with their numbers, so a name and an item number never mark two
//! products' rows. One read per slot on the name's index. Throws DbError.
void continueItemNumbers(vem::db::Table& products, const QString& name);

} // namespace vem::masterdata
