// The stock-level evaluations.
#include "reports/stock_levels.h"

#include "platform/db/connection.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/db_error.h"
#include "platform/db/table.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vem::reports {

using vem::db::PooledConnection;
using vem::db::Table;

namespace {

// CARTMP's width.
constexpr int markWidth = 10;

const QString clearMarks = QStringLiteral(
    "UPDATE `Termek` SET `CARTMP` = NULL, `NUMTMP` = NULL WHERE `CARTMP` IS NOT NULL OR `NUMTMP` IS NOT NULL");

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

// The distinct pairs of the products `where` selects, with the figures `figure` gives for the
// values as the table objects read them (the shortest decimal of each FLOAT).
std::vector<Figure> readFigures(PooledConnection& c, const QString& limitColumn, const QString& where,
                                const std::function<std::optional<Figure>(double limit, double stock)>& figure)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT DISTINCT CAST(`%1` AS DOUBLE), IFNULL(CAST(`AKTK` AS DOUBLE), 0) FROM `Termek` WHERE %2")
                             .arg(limitColumn, where),
                         {}, QStringLiteral("stock levels: read"));
    std::vector<Figure> figures;
    while (q.next()) {
        const double limit = vem::text::floatValue(float(q.value(0).toDouble()));
        const double stock = vem::text::floatValue(float(q.value(1).toDouble()));
        if (std::optional<Figure> f = figure(limit, stock)) {
            f->limit = limit;
            f->stock = stock;
            figures.push_back(*f);
        }
    }
    return figures;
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
    c.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1`").arg(figuresTable));
    c.exec(QStringLiteral("CREATE TEMPORARY TABLE `%1` (`LIM` FLOAT NOT NULL, `AKTK` FLOAT NOT NULL, `NUMTMP` DOUBLE NULL, "
                          "`CARTMP` CHAR(10) NULL, PRIMARY KEY (`LIM`, `AKTK`)) ENGINE = MEMORY")
               .arg(figuresTable),
           {}, QStringLiteral("stock levels: figures"));
}

// Runs `step` in a transaction of its own. The writes are single-table UPDATEs, which in READ
// COMMITTED wait only for locked rows they would change; a wait that runs out goes to the
// table's edit-error question, and the step runs again from the start or is given up whole.
bool runStep(Table& products, const std::function<void(PooledConnection&)>& step)
{
    for (;;) {
        PooledConnection c = products.connection().acquire();
        try {
            c.begin(QStringLiteral("stock levels"));
            step(c);
            c.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1`").arg(figuresTable));
            c.commit(QStringLiteral("stock levels"));
            products.refresh();
            return true;
        } catch (const vem::db::DbError& error) {
            c.rollback();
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
        c.exec(clearMarks, {}, QStringLiteral("stock levels: clear"));
        const std::vector<Figure> figures =
            readFigures(c, QStringLiteral("MINKESZL"), QStringLiteral("`MINKESZL` > 0"), [](double limit, double stock) {
                return reachesMinimum(limit, stock) ? std::optional<Figure>(Figure{0, 0, QVariant(), QStringLiteral("X")})
                                                    : std::nullopt;
            });
        if (figures.empty())
            return;
        createFigures(c);
        storeFigures(c, figures);
        // Only the flagged rows are written, so only they can keep the step waiting.
        c.exec(QStringLiteral("UPDATE `Termek` SET `CARTMP` = 'X' WHERE `MINKESZL` > 0 AND EXISTS (SELECT 1 FROM `%1` f WHERE %2)")
                   .arg(figuresTable, pairMatch(QStringLiteral("MINKESZL"))),
               {}, QStringLiteral("stock levels: flag"));
    });
}

bool RateOptimalStock(Table& products)
{
    return runStep(products, [](PooledConnection& c) {
        c.exec(clearMarks, {}, QStringLiteral("stock levels: clear"));
        createFigures(c);
        // A row whose values changed between the read and its write found no figures and is still
        // empty; it is locked by then, so the next round reads it as it stays.
        const QString unrated = QStringLiteral("`OKESZL` > 0 AND `CARTMP` IS NULL");
        for (int round = 0;; ++round) {
            if (round == 5)
                throw std::runtime_error("stock levels: products whose figures find no row");
            const std::vector<Figure> figures =
                readFigures(c, QStringLiteral("OKESZL"), unrated, [](double limit, double stock) {
                    return std::optional<Figure>(Figure{0, 0, stock - limit, stockPercentText(stock, limit)});
                });
            if (figures.empty())
                return;
            storeFigures(c, figures);
            const QString pick = QStringLiteral("(SELECT f.`%1` FROM `%2` f WHERE %3)");
            const QString match = pairMatch(QStringLiteral("OKESZL"));
            c.exec(QStringLiteral("UPDATE `Termek` SET `NUMTMP` = %1, `CARTMP` = %2 WHERE %3")
                       .arg(pick.arg(QStringLiteral("NUMTMP"), figuresTable, match), pick.arg(QStringLiteral("CARTMP"), figuresTable, match),
                            unrated),
                   {}, QStringLiteral("stock levels: rate"));
        }
    });
}

bool ClearStockLevels(Table& products)
{
    return runStep(products, [](PooledConnection& c) { c.exec(clearMarks, {}, QStringLiteral("stock levels: clear")); });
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
    // The grid hears of the filters and the re-read after the marks once, at the end: every
    // step between would have it read the products again.
    const vem::db::ControlsDisabled quiet(&m_products);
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
    try {
        ClearStockLevels(m_products);
    } catch (...) {
        m_view.restore();
        throw;
    }
    m_view.restore();
}

} // namespace vem::reports
