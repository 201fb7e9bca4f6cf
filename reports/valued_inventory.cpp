// The rows of a valued inventory list, written by one statement.
#include "reports/valued_inventory.h"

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
                           const PricePeriod& period, PriceMode mode)
{
    // The product columns the rows take, and those the order needs.
    QStringList productColumns{QStringLiteral("MEGN"), QStringLiteral("CIKKSZ"), QStringLiteral("ME"), QStringLiteral("GYART"),
                               QStringLiteral("AKTK")};
    QStringList orderColumns;
    for (const QString& f : products.indexFieldNames().split(u';', Qt::SkipEmptyParts)) {
        const QString name = f.trimmed();
        const auto& known = products.columns();
        if (std::none_of(known.begin(), known.end(), [&](const vem::db::Column& c) { return c.name == name; }))
            throw vem::db::UsageError(QStringLiteral("CollectValuedInventory: no column %1").arg(name));
        orderColumns << name;
        if (!productColumns.contains(name))
            productColumns << name;
    }
    for (const ValuedSlot& s : slotList) {
        const auto tables = vem::data::warehouseSlotTables(s.source);
        if (!tables || !vem::data::warehouseSlotTables(s.target))
            throw vem::db::UsageError(QStringLiteral("CollectValuedInventory: no slot %1/%2").arg(s.source, s.target));
        productColumns << tables->itemNumberColumn << tables->stockColumn;
    }
    productColumns.removeDuplicates();

    const SqlPart inView = productsInViewSql(products, productColumns);
    // Only a filter in force makes it worth limiting the receipts to the names in view.
    const bool filtered = products.filtered() && !products.filter().trimmed().isEmpty();
    const SqlPart names = filtered ? productsInViewSql(products, {QStringLiteral("MEGN")}) : SqlPart{};

    QStringList columns{QStringLiteral("`MEGN`"), QStringLiteral("`CIKKSZ`"), QStringLiteral("`ME`"), QStringLiteral("`GYART`"),
                        QStringLiteral("`AKTK`")};
    // The inner select gives every figure but the rounded values; the outer one rounds them.
    // The inner one carries a window function, which keeps the server from merging it into the
    // outer select: merged, the long expression of each value would be evaluated once for every
    // place the rounding uses it.
    QStringList inner{QStringLiteral("COALESCE(p.`MEGN`, '') AS `c0`"), QStringLiteral("COALESCE(p.`CIKKSZ`, '') AS `c1`"),
                      QStringLiteral("COALESCE(p.`ME`, '') AS `c2`"), QStringLiteral("COALESCE(p.`GYART`, '') AS `c3`"),
                      QStringLiteral("COALESCE(p.`AKTK`, 0) AS `c4`")};
    QStringList values{QStringLiteral("q.`c0`"), QStringLiteral("q.`c1`"), QStringLiteral("q.`c2`"), QStringLiteral("q.`c3`"),
                       QStringLiteral("q.`c4`")};
    const auto add = [&](const QString& expression, bool rounded) {
        const QString name = QStringLiteral("c%1").arg(inner.size());
        inner << QStringLiteral("%1 AS `%2`").arg(expression, name);
        const QString column = QStringLiteral("q.`%1`").arg(name);
        values << (rounded ? vem::db::roundHalfEven2Sql(column) : column);
    };
    QString joins;
    QVariantList binds = inView.binds;
    for (int i = 0; i < slotList.size(); ++i) {
        const auto from = *vem::data::warehouseSlotTables(slotList[i].source);
        const QChar to = slotList[i].target;
        const QString v = QStringLiteral("v%1").arg(i);
        const QString stock = QStringLiteral("p.`%1`").arg(from.stockColumn);
        const QString price = QStringLiteral("%1.`AR`").arg(v);
        columns << QStringLiteral("`TTSZ%1`").arg(to) << QStringLiteral("`KESZL%1`").arg(to) << QStringLiteral("`AR%1`").arg(to)
                << QStringLiteral("`KERT%1`").arg(to);
        // A float's whole-number rounding is the same on its exact value as on its shortest
        // decimal (below 2^23 the tie n + 0.5 is a float itself, so the two lie on the same side
        // of it; from 2^23 on a float is a whole number and stores back as itself), so the item
        // number needs neither floatValueSql nor the decimal rounding: ROUND of a DOUBLE to
        // whole numbers rounds ties to even.
        add(QStringLiteral("COALESCE(ROUND(CAST(p.`%1` AS DOUBLE), 0), 0)").arg(from.itemNumberColumn), false);
        add(QStringLiteral("COALESCE(%1, 0)").arg(stock), false);
        add(price, false);
        add(unroundedStockValueSql(stock, price), true);
        const SqlPart valuation = ReceiptPriceValuation(from.slot, period, mode, names);
        // A product without a name is filtered as MEGN = '', which no NULL name matches.
        joins += QStringLiteral(" LEFT JOIN (%1) %2 ON %2.`MEGN` = COALESCE(p.`MEGN`, '') COLLATE latin2_bin").arg(valuation.sql, v);
        binds += valuation.binds;
    }
    QStringList order;
    for (const QString& c : orderColumns) {
        const QString name = QStringLiteral("o%1").arg(order.size());
        inner << QStringLiteral("p.`%1` AS `%2`").arg(c, name);
        order << QStringLiteral("q.`%1`").arg(name);
    }
    if (order.isEmpty()) {
        inner << QStringLiteral("p.`MEGN` AS `o0`");
        order << QStringLiteral("q.`o0`");
    }
    inner << QStringLiteral("ROW_NUMBER() OVER () AS `w`");
    // The derived table of products comes first in the statement, so its values bind first;
    // the joins' values follow in their order.
    const QString tail = QStringLiteral("%1 FROM (SELECT %2 FROM (%3) p%4) q")
                             .arg(values.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), inView.sql, joins);
    return run.insertSelected(columns.join(QStringLiteral(", ")), tail, binds, order.join(QStringLiteral(", ")));
}

} // namespace vem::reports
