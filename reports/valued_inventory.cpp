// The rows of a valued inventory list, written by one statement.
#include "reports/valued_inventory.h"

#include "reports/product_work_rows.h"

#include "data/schema/schema.h"
#include "data/worktables/work_table_run.h"
#include "platform/db/db_error.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"

#include <algorithm>

namespace vem::reports {

QList<ValuedSlot> everySlot()
{
    QList<ValuedSlot> slotList;
    for (QChar s : vem::data::warehouseSlots())
        slotList.append({s, s});
    return slotList;
}

int CollectValuedInventory(vem::data::WorkTableRun& run, const vem::db::Table& products, const QList<ValuedSlot>& slotList,
                           const PricePeriod& period, PriceMode mode, QStringList* outOfRange)
{
    ProductWorkRows rows(products, QStringLiteral("CollectValuedInventory"));
    for (const ValuedSlot& s : slotList) {
        const auto tables = vem::data::warehouseSlotTables(s.source);
        if (!tables || !vem::data::warehouseSlotTables(s.target))
            throw vem::db::UsageError(QStringLiteral("CollectValuedInventory: no slot %1/%2").arg(s.source, s.target));
        rows.readProductColumn(tables->itemNumberColumn);
        rows.readProductColumn(tables->stockColumn);
    }
    // Only a filter in force makes it worth limiting the receipts to the names in view.
    const bool filtered = products.filtered() && !products.filter().trimmed().isEmpty();
    const SqlPart names = filtered ? productsInViewSql(products, {QStringLiteral("MEGN")}) : SqlPart{};

    for (int i = 0; i < slotList.size(); ++i) {
        const auto from = *vem::data::warehouseSlotTables(slotList[i].source);
        const QChar to = slotList[i].target;
        const QString v = QStringLiteral("v%1").arg(i);
        const QString stock = QStringLiteral("p.`%1`").arg(from.stockColumn);
        const QString price = QStringLiteral("%1.`AR`").arg(v);
        // A float's whole-number rounding is the same on its exact value as on its shortest
        // decimal (below 2^23 the tie n + 0.5 is a float itself, so the two lie on the same side
        // of it; from 2^23 on a float is a whole number and stores back as itself), so the item
        // number needs neither floatValueSql nor the decimal rounding: ROUND of a DOUBLE to
        // whole numbers rounds ties to even.
        rows.write(QStringLiteral("TTSZ%1").arg(to), QStringLiteral("COALESCE(ROUND(CAST(p.`%1` AS DOUBLE), 0), 0)").arg(from.itemNumberColumn));
        rows.write(QStringLiteral("KESZL%1").arg(to), QStringLiteral("COALESCE(%1, 0)").arg(stock));
        rows.write(QStringLiteral("AR%1").arg(to), price);
        rows.write(QStringLiteral("KERT%1").arg(to), unroundedStockValueSql(stock, price), true);
        const SqlPart valuation = ReceiptPriceValuation(from.slot, period, mode, names);
        // A product without a name is filtered as MEGN = '', which no NULL name matches.
        rows.join(QStringLiteral("LEFT JOIN (%1) %2 ON %2.`MEGN` = COALESCE(p.`MEGN`, '') COLLATE latin2_bin").arg(valuation.sql, v),
                  valuation.binds);
    }
    // The values' long expressions are evaluated once per row and rounded outside.
    rows.keepInnerApart();
    const int written = rows.insert(run);
    if (outOfRange) {
        // A price with no value: the value was beyond a FLOAT.
        QStringList emptied;
        for (const ValuedSlot& s : slotList)
            emptied << QStringLiteral("(`AR%1` IS NOT NULL AND `KERT%1` IS NULL)").arg(s.target);
        *outOfRange = emptied.isEmpty() ? QStringList() : runProductsWhere(run, emptied.join(QStringLiteral(" OR ")));
    }
    return written;
}

} // namespace vem::reports
