// What the product dialogs share when they store a product.
#include "masterdata/product_store.h"

#include "data/schema/schema.h"
#include "data/module/record_store.h"
#include "platform/db/connection.h"
#include "platform/db/table.h"

#include <QDateTime>
#include <QSqlQuery>
#include <random>

namespace vem::masterdata {

using vem::data::StoredValue;
using vem::data::valueStored;

namespace {
qint64 drawCode()
{
    // One generator for the run, seeded once from the system's entropy and the clock.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), unsigned(QDateTime::currentMSecsSinceEpoch()),
                           unsigned(QDateTime::currentMSecsSinceEpoch() >> 32)};
        return std::mt19937_64(seed);
    }();
    std::uniform_int_distribution<qint64> codes(0, productCodeBound - 1);
    return codes(generator);
}
} // namespace

QString productCodeText(qint64 n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

bool productCodeTaken(vem::db::Connection& connection, const QString& code, const QString& step)
{
    return valueStored(connection, StoredValue::ProductCode, code, step);
}

QString NewRandomCode(vem::db::Connection& connection, const QString& step, const std::function<qint64()>& draw)
{
    for (;;) {
        const QString code = productCodeText(draw ? draw() : drawCode());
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
