// What the product dialogs share when they store a product.
#include "masterdata/product_store.h"

#include "data/schema/schema.h"
#include "data/module/record_store.h"
#include "platform/db/connection.h"
#include "platform/db/table.h"

#include <QSqlQuery>

namespace vem::masterdata {

using vem::data::StoredValue;
using vem::data::valueStored;

bool productCodeTaken(vem::db::Connection& connection, const QString& code, const QString& step)
{
    return valueStored(connection, StoredValue::ProductCode, code, step);
}

QString NewRandomCode(vem::db::Connection& connection, const QString& step, const std::function<qint64()>& draw)
{
    for (;;) {
        const QString code = productCodeText(draw ? draw() : vem::data::drawProductCode());
        if (!productCodeTaken(connection, code, step))
            return code;
    }
}

void continueItemNumbers(vem::db::Table& products, const QString& name)
{
    const QString stored = name.trimmed();
    for (const QChar slot : vem::data::warehouseSlots()) {
        const auto tables = vem::data::warehouseSlotTables(slot);
        // The highest number read backwards on the (MEGN, TTSZ) index. Not MAX(): the server's
        // MIN/MAX shortcut on that index takes the names as the index orders them, letter case
        // aside, even under the binary comparison.
        QSqlQuery q = products.connection().exec(
            QStringLiteral("SELECT CAST(`TTSZ` AS DOUBLE) FROM `%1` WHERE `MEGN` = CONVERT(? USING latin2) COLLATE latin2_bin "
                           "AND `TTSZ` IS NOT NULL ORDER BY `TTSZ` DESC LIMIT 1")
                .arg(tables->movementTable),
            {stored}, QStringLiteral("item numbers"));
        const double last = q.next() ? q.value(0).toDouble() : 0;
        products.setValue(tables->itemNumberColumn, last);
    }
}

} // namespace vem::masterdata
