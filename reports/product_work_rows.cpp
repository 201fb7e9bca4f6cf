// The frame of the one-statement collections into Termek_tmp.
#include "reports/product_work_rows.h"

#include "data/worktables/work_table_run.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/float_sql.h"
#include "platform/db/table.h"
#include "platform/ui/messages.h"

#include <QSqlQuery>

#include <algorithm>

namespace vem::reports {

// The five product columns always come first in the inner select. The order columns of `products`
// are added to them after each one is checked to exist.
ProductWorkRows::ProductWorkRows(const vem::db::Table& products, const QString& caller)
    : m_products(products)
{
    m_productColumns = {QStringLiteral("MEGN"), QStringLiteral("CIKKSZ"), QStringLiteral("ME"), QStringLiteral("GYART"),
                        QStringLiteral("AKTK")};
    // The index field names are split on ';' with empty parts dropped and each part trimmed:
    // "MEGN; CIKKSZ" gives MEGN, then CIKKSZ.
    for (const QString& f : products.indexFieldNames().split(u';', Qt::SkipEmptyParts)) {
        const QString name = f.trimmed();
        const auto& known = products.columns();
        if (std::none_of(known.begin(), known.end(), [&](const vem::db::Column& c) { return c.name == name; }))
            throw vem::db::UsageError(QStringLiteral("%1: no column %2").arg(caller, name));
        m_orderColumns << name;
        m_productColumns << name;
    }
    // NULL text columns become '' and a NULL AKTK becomes 0, so every work row gets a value in
    // these five columns.
    for (const char* text : {"MEGN", "CIKKSZ", "ME", "GYART"})
        write(QString::fromLatin1(text), QStringLiteral("COALESCE(p.`%1`, '')").arg(QString::fromLatin1(text)));
    write(QStringLiteral("AKTK"), QStringLiteral("COALESCE(p.`AKTK`, 0)"));
}

void ProductWorkRows::join(const QString& text, const QVariantList& binds)
{
    // The join texts are joined with a space, and their bound values are appended in call order.
    // The order of the join() calls must therefore follow the placeholders' order in the text.
    m_joins += u' ' + text;
    m_joinBinds += binds;
}

void ProductWorkRows::write(const QString& column, const QString& expression, bool rounded)
{
    // Inner aliases are numbered by position. The first write gives "COALESCE(p.`MEGN`, '') AS
    // `c0`" inside and reads q.`c0` outside into `MEGN`.
    const QString name = QStringLiteral("c%1").arg(m_inner.size());
    m_columns << QStringLiteral("`%1`").arg(column);
    m_inner << QStringLiteral("%1 AS `%2`").arg(expression, name);
    const QString value = QStringLiteral("q.`%1`").arg(name);
    m_values << (rounded ? storedStockValueSql(value) : value);
}

int ProductWorkRows::insert(vem::data::WorkTableRun& run)
{
    // An order column may repeat one of the five base columns, for example MEGN. Duplicates are
    // dropped so the product view reads each column once.
    m_productColumns.removeDuplicates();
    const SqlPart inView = productsInViewSql(m_products, m_productColumns);
    QStringList inner = m_inner;
    QStringList order;
    // The order columns get their own aliases o0, o1 and so on. Sorting then uses q's copies,
    // apart from the written c aliases.
    for (const QString& c : m_orderColumns) {
        const QString name = QStringLiteral("o%1").arg(order.size());
        inner << QStringLiteral("p.`%1` AS `%2`").arg(c, name);
        order << QStringLiteral("q.`%1`").arg(name);
    }
    // Without an index order, the products are numbered by MEGN.
    if (order.isEmpty()) {
        inner << QStringLiteral("p.`MEGN` AS `o0`");
        order << QStringLiteral("q.`o0`");
    }
    if (m_keepApart)
        inner << QStringLiteral("ROW_NUMBER() OVER () AS `w`");
    // The derived table of products comes first in the statement, so its values bind first;
    // the joins' values follow in their order.
    const QString tail = QStringLiteral("%1 FROM (SELECT %2 FROM (%3) p%4) q")
                             .arg(m_values.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), inView.sql, m_joins);
    // The column list, the select tail, the binds (products' first, then the joins') and the ORDER
    // BY text go together into the run's insert.
    return run.insertSelected(m_columns.join(QStringLiteral(", ")), tail, inView.binds + m_joinBinds, order.join(QStringLiteral(", ")));
}

QStringList runProductsWhere(vem::data::WorkTableRun& run, const QString& condition)
{
    QStringList names;
    // A run with no key has no rows to read, so the answer is an empty list and no query runs.
    if (!run.key())
        return names;
    const vem::db::Table& work = run.table();
    // The run's rows through its key's index where the table has it (built anew without it
    // should it be gone); the number within the run gives the list's order.
    work.connection().withIndexesOf(work.tableName(), [&] {
        const QString index = work.keyIndexOf(run.keyColumn());
        const QString source = index.isEmpty() ? QStringLiteral("`%1`").arg(work.tableName())
                                               : QStringLiteral("`%1` FORCE INDEX (`%2`)").arg(work.tableName(), index);
        // The key is bound as text. The row number is cast to UNSIGNED so that 10 sorts after 9,
        // not after 1.
        QSqlQuery q = work.connection().exec(QStringLiteral("SELECT `MEGN` FROM %1 WHERE `%2` = ? AND (%3) ORDER BY CAST(`%4` AS UNSIGNED)")
                                                 .arg(source, run.keyColumn(), condition, run.rowNumberColumn()),
                                             {QString::number(*run.key())}, QStringLiteral("CollectedOutOfRange"));
        // Each run of the callback starts from an empty list, so a repeated run does not add the
        // names twice.
        names.clear();
        while (q.next())
            names << q.value(0).toString();
    });
    return names;
}

void warnOutOfRange(const QStringList& products)
{
    if (products.isEmpty())
        return;
    // At most twenty names are listed. With 25 products, twenty names are followed by "… és
    // további 5 termék".
    constexpr int named = 20;
    QStringList lines{outOfRangeMessage};
    lines += products.mid(0, named);
    if (products.size() > named)
        lines << QStringLiteral("… és további %1 termék").arg(products.size() - named);
    vem::ui::ShowWarningBox(lines.join(u'\n'));
}

} // namespace vem::reports
