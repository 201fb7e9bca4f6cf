// The stock-level evaluations.
#include "reports/stock_levels.h"

#include "platform/db/connection.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vem::reports {

using vem::db::PooledConnection;
using vem::db::Table;

namespace {

// CARTMP's width.
constexpr int markWidth = 10;

const QString marked = QStringLiteral("(`CARTMP` IS NOT NULL OR `NUMTMP` IS NOT NULL)");

// The figures of one pair of values (the limit and the stock as the table objects read them; as
// FLOAT again they are what is stored, the key the rows are found by) and what the rows holding
// them get.
struct Figure {
    double limit;
    double stock;
    QVariant difference;
    QString mark;
};

// Per distinct pair, one row; the rows of Termek find theirs through the primary key.
const QString figuresTable = QStringLiteral("stock_level_figures");

// The pair of a product as stored (AKTK NULL as 0, as it reads), compared float with float.
QString pairMatch(const QString& limitColumn)
{
    return QStringLiteral("f.`LIM` = `Termek`.`%1` AND f.`AKTK` = IFNULL(`Termek`.`AKTK`, 0)").arg(limitColumn);
}

// One product as a step reads it.
struct ProductRow {
    QVariant name; // MEGN, NULL as stored
    bool limited;  // the limit above 0
    double limit;  // the limit and the stock (NULL as 0) as the table objects read them
    double stock;
    bool marked; // CARTMP or NUMTMP holds something
};

// The products `where` selects (all when empty), read without their pictures. The steps write
// through updateProducts(): an UPDATE reads the whole row of every row it looks at, picture included
// (with no primary key the server keeps no shorter handle on a row), so the rows to write are
// found here and reached through the name index.
std::vector<ProductRow> readProducts(PooledConnection& c, const QString& limitColumn, const QString& where = {})
{
    const QString values = limitColumn.isEmpty()
                               ? QStringLiteral("0, NULL, 0")
                               : QStringLiteral("IFNULL(`%1` > 0, 0), CAST(`%1` AS DOUBLE), IFNULL(CAST(`AKTK` AS DOUBLE), 0)").arg(limitColumn);
    QSqlQuery q = c.exec(QStringLiteral("SELECT `MEGN`, %1, %2 FROM `Termek`").arg(values, marked)
                             + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                         {}, QStringLiteral("stock levels: read"));
    std::vector<ProductRow> rows;
    while (q.next()) {
        ProductRow r{q.value(0), q.value(1).toInt() != 0, 0, 0, q.value(4).toInt() != 0};
        if (r.limited) {
            r.limit = vem::text::floatValue(float(q.value(2).toDouble()));
            r.stock = vem::text::floatValue(float(q.value(3).toDouble()));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// The rows of `rows` that `pick` chooses, for products().
template <typename Pick>
std::vector<QVariant> namesOf(const std::vector<ProductRow>& rows, Pick pick)
{
    std::vector<QVariant> names;
    for (const ProductRow& r : rows)
        if (pick(r))
            names.push_back(r.name);
    return names;
}

// Runs "UPDATE Termek SET `set` WHERE `where`" over the rows named `names` (the names the rows to
// write carry, one per row) among `total` products: through the name index while they are the
// smaller part, else over the whole table. `where` alone decides which rows change, so another
// product of the same name is only looked at.
void updateProducts(PooledConnection& c, const QString& set, const QString& where, const std::vector<QVariant>& names, size_t total,
                    const QString& step)
{
    if (names.empty())
        return;
    const QString update = QStringLiteral("UPDATE `Termek` SET %1 WHERE ").arg(set);
    if (names.size() * 2 > total) {
        c.exec(update + where, {}, step);
        return;
    }
    bool nullName = false;
    QSet<QString> seen;
    QStringList distinct;
    for (const QVariant& n : names) {
        if (n.isNull())
            nullName = true;
        else if (const QString s = n.toString(); !seen.contains(s)) {
            seen.insert(s);
            distinct << s;
        }
    }
    if (distinct.isEmpty()) {
        c.exec(update + QStringLiteral("`MEGN` IS NULL AND (%1)").arg(where), {}, step);
        return;
    }
    // Batches of a power of two, the last one filled up with its own last name, so that few
    // statement texts are ever prepared.
    constexpr qsizetype batch = 1024;
    const QString name = QStringLiteral("CONVERT(? USING latin2) COLLATE latin2_bin");
    for (qsizetype from = 0; from < distinct.size(); from += batch) {
        const qsizetype count = std::min(batch, distinct.size() - from);
        qsizetype size = 1;
        while (size < count)
            size *= 2;
        QVariantList binds;
        for (qsizetype i = 0; i < size; ++i)
            binds << distinct[from + std::min(i, count - 1)];
        QStringList marks(size, name);
        const QString byName = QStringLiteral("`MEGN` IN (%1)").arg(marks.join(u','));
        c.exec(update + QStringLiteral("(%1%2) AND (%3)")
                            .arg(byName, nullName && from == 0 ? QStringLiteral(" OR `MEGN` IS NULL") : QString(), where),
               binds, step);
    }
}

// Empties CARTMP and NUMTMP of the marked rows among `rows` (every product).
void clearMarks(PooledConnection& c, const std::vector<ProductRow>& rows)
{
    updateProducts(c, QStringLiteral("`CARTMP` = NULL, `NUMTMP` = NULL"), marked, namesOf(rows, [](const ProductRow& r) { return r.marked; }),
                   rows.size(), QStringLiteral("stock levels: clear"));
}

void storeFigures(PooledConnection& c, const std::vector<Figure>& figures)
{
    constexpr size_t batch = 500;
    for (size_t from = 0; from < figures.size(); from += batch) {
        const size_t to = std::min(figures.size(), from + batch);
        QStringList rows;
        QVariantList binds;
        for (size_t i = from; i < to; ++i) {
            rows << QStringLiteral("(?, ?, ?, ?)");
            binds << figures[i].limit << figures[i].stock << figures[i].difference << figures[i].mark;
        }
        // Two stored values may read as one pair (0 and -0): the first one stands.
        c.exec(QStringLiteral("INSERT IGNORE INTO `%1` (`LIM`, `AKTK`, `NUMTMP`, `CARTMP`) VALUES ").arg(figuresTable) + rows.join(u','),
               binds, QStringLiteral("stock levels: figures"));
    }
}

void createFigures(PooledConnection& c)
{
    c.exec(QStringLiteral("CREATE OR REPLACE TEMPORARY TABLE `%1` (`LIM` FLOAT NOT NULL, `AKTK` FLOAT NOT NULL, `NUMTMP` DOUBLE NULL, "
                          "`CARTMP` CHAR(10) NULL, PRIMARY KEY (`LIM`, `AKTK`)) ENGINE = MEMORY")
               .arg(figuresTable),
           {}, QStringLiteral("stock levels: figures"));
}

// The figures of each distinct pair of the rows `pick` chooses, as `figure` gives them.
template <typename Pick, typename Make>
std::vector<Figure> figuresOf(const std::vector<ProductRow>& rows, Pick pick, Make figure)
{
    std::vector<Figure> figures;
    QSet<std::pair<double, double>> pairs;
    for (const ProductRow& r : rows) {
        if (!pick(r) || pairs.contains({r.limit, r.stock}))
            continue;
        pairs.insert({r.limit, r.stock});
        Figure f = figure(r.limit, r.stock);
        f.limit = r.limit;
        f.stock = r.stock;
        figures.push_back(std::move(f));
    }
    return figures;
}

// Runs `step` in a transaction of its own; `step` answers whether it made the figures table.
// The writes are single-table UPDATEs, which in READ COMMITTED wait only for locked rows they
// would change; a wait that runs out goes to the table's edit-error question, and the step runs
// again from the start or is given up whole.
bool runStep(Table& products, const std::function<bool(PooledConnection&)>& step)
{
    for (;;) {
        PooledConnection c = products.connection().acquire();
        try {
            c.begin(QStringLiteral("stock levels"));
            if (step(c))
                c.exec(QStringLiteral("DROP TEMPORARY TABLE `%1`").arg(figuresTable));
            c.commit(QStringLiteral("stock levels"));
            products.refresh();
            return true;
        } catch (const vem::db::DbError& error) {
            c.rollback();
            // A figures table left by the failed step is replaced by the next one.
            if (error.number() != vem::db::errors::lockWaitTimeout && error.number() != vem::db::errors::lockDeadlock)
                throw;
            if (!products.onEditError || products.onEditError(products, error) == vem::db::ErrorAction::Abandon)
                return false;
        }
    }
}

} // namespace

bool reachesMinimum(double minimum, double stock)
{
    return vem::text::roundHalfEven(minimum) >= vem::text::roundHalfEven(stock);
}

QString fittingPercentText(double percent)
{
    percent += 0.0; // -0 reads as 0
    QString text = vem::text::formatNumber(vem::text::roundHalfEven2(percent));
    if (text.size() <= markWidth)
        return text;
    text = vem::text::formatNumber(vem::text::roundHalfEven(percent));
    if (text.size() <= markWidth)
        return text;
    // Mantissa digits as many as fit, the general text's comma, no "+" and no leading zeros in
    // the exponent: "1,23457E12", "-1,2346E12".
    for (int digits = 6; digits > 1; --digits) {
        QString e = QString::number(percent, 'E', digits - 1);
        const qsizetype at = e.indexOf(u'E');
        QString mantissa = e.left(at);
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
        mantissa.replace(u'.', u',');
        const int exponent = e.mid(at + 1).toInt();
        text = mantissa + u'E' + QString::number(exponent);
        if (text.size() <= markWidth)
            return text;
    }
    return text;
}

QString stockPercentText(double stock, double optimal)
{
    return fittingPercentText(stock * 100.0 / optimal);
}

bool FlagMinimumStock(Table& products)
{
    return runStep(products, [](PooledConnection& c) {
        const std::vector<ProductRow> rows = readProducts(c, QStringLiteral("MINKESZL"));
        clearMarks(c, rows);
        const auto flagged = [](const ProductRow& r) { return r.limited && reachesMinimum(r.limit, r.stock); };
        const std::vector<Figure> figures =
            figuresOf(rows, flagged, [](double, double) { return Figure{0, 0, QVariant(), QStringLiteral("X")}; });
        if (figures.empty())
            return false;
        createFigures(c);
        storeFigures(c, figures);
        // Only the flagged rows are written, so only they can keep the step waiting.
        updateProducts(c, QStringLiteral("`CARTMP` = 'X'"),
                       QStringLiteral("`MINKESZL` > 0 AND EXISTS (SELECT 1 FROM `%1` f WHERE %2)").arg(figuresTable, pairMatch(QStringLiteral("MINKESZL"))),
                       namesOf(rows, flagged), rows.size(), QStringLiteral("stock levels: flag"));
        return true;
    });
}

bool RateOptimalStock(Table& products)
{
    return runStep(products, [](PooledConnection& c) {
        std::vector<ProductRow> rows = readProducts(c, QStringLiteral("OKESZL"));
        const size_t total = rows.size();
        clearMarks(c, rows);
        // A row whose values changed between the read and its write found no figures and is still
        // empty; it is locked by then, so the next round reads it as it stays.
        const QString unrated = QStringLiteral("`OKESZL` > 0 AND `CARTMP` IS NULL");
        const auto limited = [](const ProductRow& r) { return r.limited; };
        bool created = false;
        for (int round = 0;; ++round) {
            if (round == 5)
                throw std::runtime_error("stock levels: products whose figures find no row");
            if (round > 0)
                rows = readProducts(c, QStringLiteral("OKESZL"), unrated);
            const std::vector<Figure> figures = figuresOf(rows, limited, [](double limit, double stock) {
                return Figure{0, 0, stock - limit, stockPercentText(stock, limit)};
            });
            if (figures.empty())
                return created;
            if (!created)
                createFigures(c);
            created = true;
            storeFigures(c, figures);
            const QString pick = QStringLiteral("(SELECT f.`%1` FROM `%2` f WHERE %3)");
            const QString match = pairMatch(QStringLiteral("OKESZL"));
            updateProducts(c,
                           QStringLiteral("`NUMTMP` = %1, `CARTMP` = %2")
                               .arg(pick.arg(QStringLiteral("NUMTMP"), figuresTable, match), pick.arg(QStringLiteral("CARTMP"), figuresTable, match)),
                           unrated, namesOf(rows, limited), total, QStringLiteral("stock levels: rate"));
        }
    });
}

bool ClearStockLevels(Table& products)
{
    return runStep(products, [](PooledConnection& c) {
        clearMarks(c, readProducts(c, {}));
        return false;
    });
}

StockLevelMarks::StockLevelMarks(Table& products) : m_products(products), m_view({&products}) {}

StockLevelMarks::~StockLevelMarks()
{
    if (!m_held)
        return;
    try {
        ClearStockLevels(m_products);
    } catch (...) {
        // Already on the way out of an error; the next evaluation clears what stays.
    }
}

Evaluated StockLevelMarks::evaluate(StockLevel level)
{
    const QString limit = level == StockLevel::Minimum ? QStringLiteral("MINKESZL") : QStringLiteral("OKESZL");
    // The bound controls hear of the filters and the re-read after the marks once, at the end:
    // every step between would have them read the products again. The rows held are let go
    // unread: the count below is the server's, and the marks are read once written.
    const vem::db::ControlsDisabled quiet(&m_products);
    m_products.refresh();
    m_products.setFilter(limit + QStringLiteral(" > 0"));
    m_products.setFiltered(true);
    if (m_products.isEmpty())
        return Evaluated::NoLimits;
    const bool written = level == StockLevel::Minimum ? FlagMinimumStock(m_products) : RateOptimalStock(m_products);
    if (!written) {
        // Nothing was written, so no product may show as evaluated: a filter no row passes.
        m_products.setFilter(limit + QStringLiteral(" > 0 And ") + limit + QStringLiteral(" < 0"));
        return Evaluated::GivenUp;
    }
    if (level == StockLevel::Minimum)
        m_products.setFilter(QStringLiteral("CARTMP = 'X'"));
    m_products.first();
    return Evaluated::Shown;
}

void StockLevelMarks::finish()
{
    if (!m_held)
        return;
    m_held = false;
    const vem::db::ControlsDisabled quiet(&m_products);
    try {
        ClearStockLevels(m_products);
    } catch (...) {
        m_view.restore();
        throw;
    }
    m_view.restore();
}

} // namespace vem::reports
