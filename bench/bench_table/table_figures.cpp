// The table-object figures.
#include "bench/bench_table/table_figures.h"

#include "bench/bench_table/bare_reads.h"
#include "bench/bench_table/grid_screen.h"
#include "bench/bench_table/timing.h"
#include "bench/common/process_memory.h"
#include "data/schema/schema.h"
#include "platform/db/controls_disabled.h"
#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/text/number_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cmath>

namespace vem::bench {

namespace {

// The same condition twice: the first is the table object's filter text, the second goes into a
// bare WHERE clause. They differ only in the case of AND.
const QString productFilter = QStringLiteral("AKTK > 5 And TIP <> ''");
const QString productFilterSql = QStringLiteral("AKTK > 5 AND TIP <> ''");
// How many products the locate, edit, filtered-movement and detail figures each work through.
// Fewer posts than editCount are made when there are not twice as many products.
constexpr int locateCount = 1000;
constexpr int editCount = 1000;
constexpr int filteredProductCount = 100;
constexpr int detailMoveCount = 1000;

// Throws instead of returning null, so every figure can take the definition by reference.
const vem::data::TableDef& schemaTable(QStringView name)
{
    const vem::data::TableDef* def = vem::data::findSchemaTable(name);
    if (!def)
        throw BenchError(QStringLiteral("no table %1 in the schema").arg(name.toString()));
    return *def;
}

vem::db::ConnectionSettings settingsOf(const ServerOptions& s, const QString& database)
{
    return {s.host, s.port, s.user, s.password, database};
}

// Bytes as mebibytes with one decimal: 5242880 gives "5.0".
QString mb(double bytes)
{
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1);
}

// Every row of `def` in `indexOrder` ("A;B").
QString orderedSelectBy(const vem::data::TableDef& def, const QString& indexOrder, const QString& where = {})
{
    // Uses the bare select list, so the bare side reads the same columns the grid shows.
    QString sql = QStringLiteral("SELECT %1 FROM `%2`").arg(bareSelectList(def), def.name);
    // Every row: walking the order's index sends the first row at once, where the server would
    // otherwise sort them all first.
    const QStringList order = indexOrder.split(u';', Qt::SkipEmptyParts);
    // The index hint is added only without a WHERE, and only for an index whose columns are
    // exactly the order's. For order "MEGN;TTSZ" and an index X on (MEGN, TTSZ) the statement
    // reads "... FROM `t` FORCE INDEX FOR ORDER BY (`X`) ORDER BY `MEGN`, `TTSZ`". indexNames and
    // indexColumns are read as parallel lists.
    for (qsizetype i = 0; where.isEmpty() && !order.isEmpty() && i < def.indexNames.size(); ++i)
        if (def.indexColumns[i] == order) {
            sql += QStringLiteral(" FORCE INDEX FOR ORDER BY (`%1`)").arg(def.indexNames[i]);
            break;
        }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!indexOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY `") + indexOrder.split(u';').join(QStringLiteral("`, `")) + u'`';
    return sql;
}

QString orderedSelect(const vem::data::TableDef& def, const QString& where = {})
{
    return orderedSelectBy(def, def.indexOrder, where);
}

// The order a movement list is given by its order box in the figures: another index's.
const QString otherMovementOrder = QStringLiteral("MEGN;TTSZ");

// One product's movement rows in the order a detail view shows them, through the MEGNTET index.
QString productMovementsSelect(const vem::data::TableDef& def)
{
    // One positional placeholder, which the caller binds to the product name.
    return QStringLiteral("SELECT %1 FROM `%2` WHERE `MEGN` = ? ORDER BY `MEGN`, `TTSZ`").arg(bareSelectList(def), def.name);
}

// A filter text that picks one product's rows.
QString productFilterText(const QString& name)
{
    // Quotes in the name are doubled, so the name a'b gives MEGN = 'a''b'.
    return QStringLiteral("MEGN = '%1'").arg(QString(name).replace(u'\'', QStringLiteral("''")));
}

// A value as a grid cell shows it.
QString cellText(vem::db::ColumnType type, const QVariant& v)
{
    // Missing and null values both show as an empty cell. Float values go through formatNumber so
    // the texts match the grid's; other types go through toString.
    if (!v.isValid() || v.isNull())
        return {};
    return type == vem::db::ColumnType::Float ? vem::text::formatNumber(v.toDouble()) : v.toString();
}

// The column that leads the table's order: the rows a screen shows are told by it.
const vem::db::Column& orderColumn(const vem::data::TableDef& def)
{
    // The first name of the order: "MEGN;TTSZ" gives MEGN. A name that is not a column of the
    // table throws.
    const QString name = def.indexOrder.section(u';', 0, 0);
    for (const vem::db::Column& c : def.columns)
        if (c.name == name)
            return c;
    throw BenchError(QStringLiteral("%1 has no order column").arg(def.name));
}

// Differing counts only warn; the figure is still printed.
void sameCount(const QString& figure, int app, int sql)
{
    if (app != sql)
        warn(QStringLiteral("%1: the table object counts %2 rows, the bare query %3").arg(figure).arg(app).arg(sql));
}

} // namespace

// The two schema tables are looked up while the members are built, so a missing one throws before
// the body opens any connection.
TableFigures::TableFigures(BenchOptions options)
    : m_options(std::move(options)), m_bareName(QStringLiteral("bench_bare")), m_products(schemaTable(u"Termek")),
      m_movements(schemaTable(u"VemzA_mozg"))
{
    m_app.setSettings(settingsOf(m_options.server, m_options.server.database));
    m_app.open();
    // The bare side opens a plain connection under its own name, m_bareName, apart from the table
    // objects' connection.
    m_bare = openPlainConnection(m_options.server, m_bareName, m_options.server.database);
    // Shown once empty: the grid's size, and so the rows a screen shows, are known from here on.
    m_screen = std::make_unique<GridScreen>();
    m_screen->showAndPaint();
    m_screen->hide();
}

TableFigures::~TableFigures()
{
    // The grid goes first, while the connections are still open. m_bare is emptied before
    // removeDatabase so that no handle to the named connection remains.
    m_screen.reset();
    m_app.close();
    m_bare.close();
    m_bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_bareName);
}

// The names --only accepts; run() has a branch for each and runs them in its own order.
QStringList TableFigures::figureNames()
{
    return {QStringLiteral("open_products"),     QStringLiteral("refresh_products"),
            QStringLiteral("open_movements"),    QStringLiteral("locate_product"),
            QStringLiteral("filter_products"),   QStringLiteral("edit_post_product"),
            QStringLiteral("open_products_pictures"), QStringLiteral("rss_mb"),
            QStringLiteral("refresh_movements_unread"), QStringLiteral("open_filtered_movements"),
            QStringLiteral("detail_rows"),       QStringLiteral("reopen_movements_at_end"),
            QStringLiteral("order_movements_coming"), QStringLiteral("order_movements_read"),
            QStringLiteral("closed_list_rss"),   QStringLiteral("alike_products")};
}

bool TableFigures::wanted(const QString& name) const
{
    // Without --only, every figure is wanted.
    return m_options.only.isEmpty() || m_options.only.contains(name);
}

std::unique_ptr<vem::db::Table> TableFigures::table(vem::db::Connection& connection, const vem::data::TableDef& def) const
{
    // Key fields are passed joined by ';'. The table comes back unopened, and each caller opens it
    // when its figure needs it.
    auto t = std::make_unique<vem::db::Table>(connection, def.name);
    t->setKeyFields(def.keyColumns.join(u';'), def.keyKind);
    t->setIndexFieldNames(def.indexOrder);
    return t;
}

QStringList TableFigures::randomProductNames(int count, quint32 seed)
{
    QSqlQuery q(m_bare);
    q.setForwardOnly(true);
    // Every name, duplicates included, in the order the server returns them.
    if (!q.exec(QStringLiteral("SELECT MEGN FROM Termek WHERE MEGN IS NOT NULL")))
        throw BenchError(QStringLiteral("product names: %1").arg(q.lastError().text()));
    QStringList all;
    while (q.next())
        all << q.value(0).toString();
    // Fewer products than asked for throw.
    if (all.size() < count)
        throw BenchError(QStringLiteral("%1 products are too few for this figure, %2 are needed").arg(all.size()).arg(count));
    QRandomGenerator rng(seed);
    // Position i swaps with a random position from i to the end, so the first count names are a
    // draw without repeated positions. With 5 names and count 2, position 0 swaps with one of
    // 0..4, then position 1 with one of 1..4. The fixed seed gives the same draws each time.
    for (qsizetype i = 0; i < count; ++i) // a partial shuffle: the first `count` are the pick
        all.swapItemsAt(i, i + rng.bounded(all.size() - i));
    return all.mid(0, count);
}

QStringList TableFigures::randomMovedProductNames(int count, quint32 seed)
{
    QSqlQuery q(m_bare);
    q.setForwardOnly(true);
    // DISTINCT and ORDER BY give a fixed list, so one seed picks the same names from the same
    // data.
    if (!q.exec(QStringLiteral("SELECT DISTINCT MEGN FROM `%1` WHERE MEGN IS NOT NULL ORDER BY MEGN").arg(m_movements.name)))
        throw BenchError(QStringLiteral("moved products: %1").arg(q.lastError().text()));
    QStringList all;
    while (q.next())
        all << q.value(0).toString();
    // Two products are the fewest with which a round can start on another product than the last
    // pick.
    if (all.size() < 2)
        throw BenchError(QStringLiteral("%1 has rows of %2 products; seed it with vemsor_seed").arg(m_movements.name).arg(all.size()));
    QRandomGenerator rng(seed);
    QStringList picked;
    while (picked.size() < count) {
        // One shuffled round of every product; the next round starts on another product than
        // the last one picked, so that every pick moves the master.
        QStringList round = all;
        // The loop stops one short, because the last position has nothing left to swap with.
        for (qsizetype i = 0; i + 1 < round.size(); ++i)
            round.swapItemsAt(i, i + rng.bounded(round.size() - i));
        if (!picked.isEmpty() && round.first() == picked.last())
            round.swapItemsAt(0, 1);
        // Rounds are appended whole, and the last one is cut to what is still needed: 250 picks
        // from 100 products take rounds of 100, 100 and 50. Names repeat only across rounds.
        picked += round.mid(0, count - picked.size());
    }
    return picked;
}

// Figures run in this fixed order whatever --only lists, each only when wanted.
void TableFigures::run()
{
    // Memory first, while nothing else has been allocated and freed in this process: the list
    // closed gives back what it took, so that rss_mb starts from the same state.
    if (wanted(QStringLiteral("closed_list_rss")))
        closedListMemory();
    // rss_mb is measured here but printed last, together with the server's figures.
    const QString memory = wanted(QStringLiteral("rss_mb")) ? measureMemory() : QString();
    if (wanted(QStringLiteral("open_products")))
        openProducts();
    if (wanted(QStringLiteral("refresh_products")))
        refreshProducts();
    if (wanted(QStringLiteral("open_movements")))
        openMovements();
    if (wanted(QStringLiteral("locate_product")))
        locateProduct();
    if (wanted(QStringLiteral("filter_products")))
        filterProducts();
    if (wanted(QStringLiteral("edit_post_product")))
        editPostProduct();
    if (wanted(QStringLiteral("refresh_movements_unread")))
        refreshMovementsUnread();
    if (wanted(QStringLiteral("open_filtered_movements")))
        openFilteredMovements();
    if (wanted(QStringLiteral("detail_rows")))
        detailRows();
    if (wanted(QStringLiteral("reopen_movements_at_end")))
        reopenMovementsAtEnd();
    if (wanted(QStringLiteral("order_movements_coming")))
        orderMovements(QStringLiteral("order_movements_coming"), false);
    if (wanted(QStringLiteral("order_movements_read")))
        orderMovements(QStringLiteral("order_movements_read"), true);
    if (wanted(QStringLiteral("alike_products")))
        readProductsAlike();
    if (wanted(QStringLiteral("open_products_pictures"))) {
        if (m_options.noPicturesDatabase.isEmpty())
            warn(QStringLiteral("open_products_pictures: left out, no --nopic-database given"));
        else
            openProductsPictures();
    }
    if (!memory.isEmpty()) {
        // The server's own figures are asked for last: summing the pictures reads them all.
        QSqlQuery q(m_bare);
        // A failed query leaves its figures at 0, printed as 0.0.
        double data = 0, index = 0, pictures = 0;
        // Sizes of the tables of the connection's current database, as information_schema reports
        // them.
        if (q.exec(QStringLiteral("SELECT SUM(DATA_LENGTH), SUM(INDEX_LENGTH) FROM information_schema.TABLES"
                                  " WHERE TABLE_SCHEMA = DATABASE()"))
            && q.next()) {
            data = q.value(0).toDouble();
            index = q.value(1).toDouble();
        }
        if (q.exec(QStringLiteral("SELECT SUM(LENGTH(FOTO)) FROM Termek")) && q.next())
            pictures = q.value(0).toDouble();
        std::printf("%s server_data_mb=%s server_index_mb=%s server_pictures_mb=%s\n", qPrintable(memory),
                    qPrintable(mb(data)), qPrintable(mb(index)), qPrintable(mb(pictures)));
        std::fflush(stdout);
    }
}

QString TableFigures::measureMemory()
{
    // Resident memory is read before and after a table object is opened on every schema table.
    const double before = processStatusMb("VmRSS");
    std::vector<std::unique_ptr<vem::db::Table>> tables;
    qint64 rows = 0, held = 0;
    for (const vem::data::TableDef& def : vem::data::schemaTables()) {
        tables.push_back(table(m_app, def));
        tables.back()->open();
        // Held as a grid holds them once it showed them: a count alone reads no rows.
        tables.back()->readRows();
        // Rows and bytes held are summed while every table is still open. The vector keeps them
        // alive until after the second reading, and they close when it goes out of scope on
        // return.
        rows += tables.back()->rowsHeld();
    }
    for (const auto& t : tables)
        held += t->bytesHeld();
    const double after = processStatusMb("VmRSS");
    // growth_per_held relates the memory growth to the bytes held, both in MB; 120 MB of growth
    // over 80 MB held is a ratio of 1.5.
    return QStringLiteral("rss_mb rss_mb=%1 before_open_mb=%2 growth_mb=%3 held_mb=%4 growth_per_held=%5 tables=%6 rows=%7")
        .arg(QString::number(after, 'f', 1), QString::number(before, 'f', 1), QString::number(after - before, 'f', 1),
             mb(double(held)), ratio(after - before, double(held) / (1024.0 * 1024.0)))
        .arg(tables.size())
        .arg(rows);
}

void TableFigures::closedListMemory()
{
    // The most a workstation may keep of a closed list of any size.
    constexpr double keptLimitMb = 50;
    // Hiding need not free the rows at once, so bytesHeld is polled for up to ten seconds.
    constexpr qint64 releaseWaitLimitMs = 10000;
    const double before = processStatusMb("VmRSS");
    auto moves = table(m_app, m_movements);
    moves->open();
    vem::db::DataSource source(moves.get());
    m_screen->setColumnsOf(m_movements);
    m_screen->bind(&source);
    // The list is shown, then scrolled to its end, which reads every row; memory is read after
    // each step.
    m_screen->showAndPaint();
    const double firstScreen = processStatusMb("VmRSS");
    m_screen->scrollToLastAndPaint();
    const double lastRow = processStatusMb("VmRSS");
    const qsizetype held = moves->bytesHeld();
    const int rows = moves->rowsHeld();
    // Closed: the grid hidden, still bound, as a dialog's controls stay bound to the data module.
    QElapsedTimer waited;
    waited.start();
    m_screen->hide();
    // Each pass delivers up to 20 ms of events and sleeps 5 ms. The loop ends when the table holds
    // nothing or the limit is reached, so released_after_ms at or above 10000 means the rows were
    // not let go.
    while (moves->bytesHeld() > 0 && waited.elapsed() < releaseWaitLimitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    const qint64 releasedMs = waited.elapsed();
    const double closed = processStatusMb("VmRSS");
    // Growth is measured against the reading taken before the table opened: 30 MB before and 70 MB
    // once closed keep 40 MB, under the 50 MB limit.
    const double kept = closed - before;
    // Unbound only after the reading, so the figure measures the bound, hidden state.
    m_screen->bind(nullptr);
    std::printf("closed_list_rss kept_mb=%s limit_mb=%s before_open_mb=%s first_screen_mb=%s last_row_mb=%s closed_mb=%s"
                " held_mb=%s held_after_close_mb=%s released_after_ms=%lld rows=%d\n",
                qPrintable(QString::number(kept, 'f', 1)), qPrintable(QString::number(keptLimitMb, 'f', 0)),
                qPrintable(QString::number(before, 'f', 1)), qPrintable(QString::number(firstScreen, 'f', 1)),
                qPrintable(QString::number(lastRow, 'f', 1)), qPrintable(QString::number(closed, 'f', 1)),
                qPrintable(mb(double(held))), qPrintable(mb(double(moves->bytesHeld()))), static_cast<long long>(releasedMs),
                rows);
    std::fflush(stdout);
    if (kept > keptLimitMb)
        warn(QStringLiteral("closed_list_rss: %1 MB kept after the list closed, at most %2 MB may be")
                 .arg(QString::number(kept, 'f', 1), QString::number(keptLimitMb, 'f', 0)));
}

std::pair<ScreenTimes, ScreenTimes> TableFigures::bestScreens(const std::function<ScreenTimes()>& app,
                                                              const std::function<ScreenTimes()>& bare)
{
    std::pair<ScreenTimes, ScreenTimes> best;
    // The first timed run is taken whole. Later runs keep each of the three times at its own
    // minimum, while rows, counts and texts come from the latest run.
    auto keep = [](ScreenTimes& kept, ScreenTimes run, bool first) {
        const double firstMs = first ? run.firstMs : std::min(kept.firstMs, run.firstMs);
        const double lastMs = first ? run.lastMs : std::min(kept.lastMs, run.lastMs);
        const double paintMs = first ? run.paintMs : std::min(kept.paintMs, run.paintMs);
        kept = std::move(run);
        kept.firstMs = firstMs;
        kept.lastMs = lastMs;
        kept.paintMs = paintMs;
    };
    // Each run times the app side, then the bare side, and warm-up runs are discarded. With 1
    // warm-up and 3 runs, run 0 is dropped, run 1 sets the best, and runs 2 and 3 can lower it.
    for (int r = 0; r < m_options.warmups + m_options.runs; ++r) {
        ScreenTimes a = app();
        ScreenTimes b = bare();
        if (r >= m_options.warmups) {
            keep(best.first, std::move(a), r == m_options.warmups);
            keep(best.second, std::move(b), r == m_options.warmups);
        }
    }
    return best;
}

ScreenTimes TableFigures::timeScreen(const std::function<void()>& work, const QString& keyField)
{
    ScreenTimes t;
    // The first time covers both the work and the paint of the first screen.
    t.firstMs = timeOf([&] {
        work();
        m_screen->showAndPaint();
    });
    const auto [first, last] = m_screen->rowsOnScreen();
    // Rows on the first screen count only when the view starts at row 0; otherwise shown is 0,
    // which checkScreen reports.
    t.shown = first == 0 ? last + 1 : 0;
    t.firstTexts = m_screen->textsOnScreen(keyField);
    // The paint of the same screen on its own, printed as app_paint_ms.
    t.paintMs = timeOf([&] { m_screen->repaint(); });
    // The last-row time adds the scroll to the first time, so it runs from the start of the work.
    t.lastMs = t.firstMs + timeOf([&] { m_screen->scrollToLastAndPaint(); });
    t.rows = m_screen->rowCount();
    const QStringList lastScreen = m_screen->textsOnScreen(keyField);
    // The last text is taken only when the last model row is on screen; otherwise "(not shown)"
    // makes checkScreen warn.
    const bool lastShown = m_screen->rowsOnScreen().second == t.rows - 1 && !lastScreen.isEmpty();
    t.lastText = lastShown ? lastScreen.last() : QStringLiteral("(not shown)");
    return t;
}

ScreenTimes TableFigures::bareScreen(QSqlDatabase db, const QString& select, const QVariantList& binds)
{
    // Through the binary-protocol reader, the fastest client path the project has: the first
    // screen by a LIMIT, every row as the rows come (not stored first).
    auto read = [&](const QString& sql) { return readBinary(db, sql, binds); };
    // The first screen is read with a LIMIT equal to the rows a screen holds: 14 screen rows give
    // " LIMIT 14".
    const QString firstScreen = select + QStringLiteral(" LIMIT %1").arg(m_screen->screenRows());
    ScreenTimes t;
    t.firstMs = timeOf([&] { t.shown = read(firstScreen); });
    // Every row, streamed. Unlike the app's last-row time, this one does not include the
    // first-screen read.
    t.lastMs = timeOf([&] { t.rows = readStreamed(db, select, binds); });
    return t;
}

void TableFigures::checkScreen(const QString& figure, QSqlDatabase db, const vem::data::TableDef& def, const ScreenTimes& shown,
                               const QString& where, const QVariantList& binds)
{
    // The order column's values in the server's order: ties hold the same value, so the texts
    // compare whatever order the ties take.
    const vem::db::Column& key = orderColumn(def);
    // Only the order column is read, cast as the bare select list casts a Float, and then turned
    // into text as the grid shows it.
    QString sql = QStringLiteral("SELECT %1 FROM `%2`")
                      .arg(key.type == vem::db::ColumnType::Float ? QStringLiteral("CAST(`%1` AS DOUBLE)").arg(key.name)
                                                                  : u'`' + key.name + u'`',
                           def.name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // The full index order, so the rows come in the grid's order.
    sql += QStringLiteral(" ORDER BY `") + def.indexOrder.split(u';').join(QStringLiteral("`, `")) + u'`';
    QSqlQuery q = bareExec(db, sql, binds);
    QStringList firstTexts;
    QString lastText;
    int rows = 0;
    while (q.next()) {
        lastText = cellText(key.type, q.value(0));
        // Only as many leading texts as the grid had on its first screen are kept; lastText ends
        // as the final row's.
        if (rows++ < shown.firstTexts.size())
            firstTexts << lastText;
    }
    // The grid should hold every row, and its first screen should show either every row or a full
    // screen: 5 rows with 14-row screens expect 5 shown, and 1000 rows expect 14.
    if (shown.rows != rows || shown.shown != std::min(rows, m_screen->screenRows()))
        warn(QStringLiteral("%1: the grid shows %2 rows, %3 on its first screen; the server holds %4, a screen takes %5")
                 .arg(figure)
                 .arg(shown.rows)
                 .arg(shown.shown)
                 .arg(rows)
                 .arg(m_screen->screenRows()));
    if (firstTexts != shown.firstTexts)
        warn(QStringLiteral("%1: the first screen shows %2 as %3, the server holds %4")
                 .arg(figure, key.name, shown.firstTexts.join(u'|'), firstTexts.join(u'|')));
    // With no rows, lastText stays empty and is not compared.
    if (rows > 0 && lastText != shown.lastText)
        warn(QStringLiteral("%1: the last row shows %2 as %3, the server holds %4").arg(figure, key.name, shown.lastText, lastText));
}

void TableFigures::printScreens(const QString& figure, const ScreenTimes& app, const ScreenTimes& bare, const QString& extra)
{
    const QString more = extra.isEmpty() ? QString() : u' ' + extra;
    // Two lines per figure: the first screen, then the _last_row line; extra is appended to both.
    printFigure(figure, app.firstMs, bare.firstMs,
                QStringLiteral("rows_shown=%1 rows=%2 app_paint_ms=%3").arg(app.shown).arg(app.rows).arg(ms(app.paintMs)) + more);
    printFigure(figure + QStringLiteral("_last_row"), app.lastMs, bare.lastMs,
                QStringLiteral("rows=%1 app_scroll_ms=%2").arg(app.rows).arg(ms(app.lastMs - app.firstMs)) + more);
}

ScreenTimes TableFigures::openShown(vem::db::Connection& connection, const vem::data::TableDef& def)
{
    // A list dialog shown on a table object that is not open yet.
    auto opened = table(connection, def);
    // The source is built before the table opens. The timed work opens the table and binds the
    // grid, so both costs count.
    vem::db::DataSource source(opened.get());
    const ScreenTimes t = timeScreen(
        [&] {
            opened->open();
            m_screen->bind(&source);
        },
        orderColumn(def).name);
    // Hidden and unbound before returning, so the next run shows the grid afresh and the grid no
    // longer points at source when source is destroyed.
    m_screen->hide();
    m_screen->bind(nullptr);
    return t;
}

void TableFigures::openTable(const QString& figure, const vem::data::TableDef& def)
{
    // Columns are set once, before every run of both sides.
    m_screen->setColumnsOf(def);
    const auto [app, bare] = bestScreens([&] { return openShown(m_app, def); },
                                         [&] { return bareScreen(m_bare, orderedSelect(def)); });
    // Checked against the screen of the latest app run.
    checkScreen(figure, m_bare, def, app);
    sameCount(figure, app.rows, bare.rows);
    printScreens(figure, app, bare);
}

void TableFigures::openProducts()
{
    openTable(QStringLiteral("open_products"), m_products);
}

void TableFigures::refreshProducts()
{
    const QString figure = QStringLiteral("refresh_products");
    auto products = table(m_app, m_products);
    products->open();
    vem::db::DataSource source(products.get());
    m_screen->setColumnsOf(m_products);
    m_screen->bind(&source);
    // Opened and shown once, untimed; each run then times only the refresh and its paint.
    m_screen->showAndPaint();
    const auto [app, bare] = bestScreens(
        [&] {
            // Back at the top, so every run starts from the same screen.
            m_screen->scrollToFirst();
            return timeScreen([&] { products->refresh(); }, orderColumn(m_products).name);
        },
        [&] { return bareScreen(m_bare, orderedSelect(m_products)); });
    // Unbound before products and source leave scope.
    m_screen->hide();
    m_screen->bind(nullptr);
    checkScreen(figure, m_bare, m_products, app);
    sameCount(figure, app.rows, bare.rows);
    printScreens(figure, app, bare);
}

void TableFigures::openMovements()
{
    openTable(QStringLiteral("open_movements"), m_movements);
}

void TableFigures::reopenMovementsAtEnd()
{
    const QString figure = QStringLiteral("reopen_movements_at_end");
    auto movements = table(m_app, m_movements);
    movements->open();
    vem::db::DataSource source(movements.get());
    m_screen->setColumnsOf(m_movements);
    const auto [app, bare] = bestScreens(
        [&] {
            // A list left with its cursor on the last row, every row read, and closed...
            movements->last();
            // The hide and unbind end the previous state untimed; in the first run the grid is not
            // yet shown or bound.
            m_screen->hide();
            m_screen->bind(nullptr);
            // ...opened again as the movement lists open: the opener's refresh, the list's first
            // row, the grid shown.
            const ScreenTimes t = timeScreen(
                [&] {
                    // Timed: the refresh and the move to the first row, then the binding; the
                    // paint follows inside timeScreen.
                    movements->refresh();
                    movements->first();
                    m_screen->bind(&source);
                },
                orderColumn(m_movements).name);
            return t;
        },
        [&] { return bareScreen(m_bare, orderedSelect(m_movements)); });
    m_screen->hide();
    m_screen->bind(nullptr);
    checkScreen(figure, m_bare, m_movements, app);
    sameCount(figure, app.rows, bare.rows);
    printScreens(figure, app, bare);
}

void TableFigures::orderMovements(const QString& figure, bool everyRowRead)
{
    m_screen->setColumnsOf(m_movements);
    const QString key = QStringLiteral("MEGN");
    const auto [app, bare] = bestScreens(
        [&] {
            // A list shown in its first order (its first screen; every row read when asked)...
            auto movements = table(m_app, m_movements);
            // A fresh table object in each run, so each run starts from a table that has read only
            // what its first screen asked for.
            movements->open();
            vem::db::DataSource source(movements.get());
            m_screen->bind(&source);
            m_screen->showAndPaint();
            // For the "read" figure, every row is read before the order changes. For "coming", a
            // table that already holds every row would time the other case, so it throws.
            if (everyRowRead)
                movements->readAllRows();
            else if (movements->allRowsRead())
                throw BenchError(figure + QStringLiteral(": every row was read before the order changed"));
            // ...given another order as the lists give it: the order and a refresh, the grid told
            // once.
            const ScreenTimes t = timeScreen(
                [&] {
                    // The scope ends with the lambda, so the controls are told again before
                    // timeScreen paints.
                    const vem::db::ControlsDisabled quiet(movements.get());
                    movements->setIndexFieldNames(otherMovementOrder);
                    movements->refresh();
                },
                key);
            m_screen->hide();
            m_screen->bind(nullptr);
            return t;
        },
        [&] { return bareScreen(m_bare, orderedSelectBy(m_movements, otherMovementOrder)); });
    // The first screen as the server orders the rows.
    QStringList server;
    // The server's first screen in the new order, limited to as many rows as the grid showed; with
    // no rows shown, LIMIT 0 gives an empty list that matches. The MEGN texts are compared as
    // plain strings.
    QSqlQuery q = bareExec(m_bare, QStringLiteral("SELECT MEGN FROM `%1` ORDER BY MEGN, TTSZ LIMIT %2")
                                       .arg(m_movements.name)
                                       .arg(app.firstTexts.size()));
    while (q.next())
        server << q.value(0).toString();
    if (server != app.firstTexts)
        warn(QStringLiteral("%1: the first screen shows MEGN as %2, the server holds %3")
                 .arg(figure, app.firstTexts.join(u'|'), server.join(u'|')));
    sameCount(figure, app.rows, bare.rows);
    printScreens(figure, app, bare);
}

void TableFigures::locateProduct()
{
    // A thousand product names drawn with seed 42, the same at every start of the benchmark.
    const QStringList names = randomProductNames(locateCount, 42);
    auto products = table(m_app, m_products);
    products->open();
    // Every row is read before timing, so the locates are timed on rows already held.
    products->readRows();
    QSqlQuery bare(m_bare);
    bare.setForwardOnly(true);
    int appFound = 0, sqlFound = 0;
    const BestTimes t = bestOf(
        m_options.warmups, m_options.runs,
        [&] {
            return timeOf([&] {
                // Counts are reset in each run, so the check below sees the latest run.
                appFound = 0;
                for (const QString& name : names)
                    appFound += products->locate(u"MEGN", name) ? 1 : 0;
            });
        },
        [&] {
            return timeOf([&] {
                sqlFound = 0;
                // The prepare is inside the timed part, so each bare run pays for it once.
                if (!bare.prepare(QStringLiteral("SELECT %1 FROM Termek WHERE MEGN = ?").arg(bareSelectList(m_products))))
                    throw BenchError(QStringLiteral("locate_product: %1").arg(bare.lastError().text()));
                for (const QString& name : names) {
                    bare.bindValue(0, name);
                    execPrepared(bare, "locate_product");
                    // Every value of the matching rows is read, and a name counts as found when it
                    // has at least one row.
                    sqlFound += readRows(bare) > 0 ? 1 : 0;
                }
            });
        });
    // Both sides should find every one of the locateCount names.
    if (appFound != locateCount || sqlFound != locateCount)
        warn(QStringLiteral("locate_product: found %1 by the table object, %2 by the bare query, of %3")
                 .arg(appFound)
                 .arg(sqlFound)
                 .arg(locateCount));
    printFigure(QStringLiteral("locate_product"), t.first, t.second, QStringLiteral("locates=%1").arg(locateCount));
}

void TableFigures::filterProducts()
{
    const QString figure = QStringLiteral("filter_products");
    auto products = table(m_app, m_products);
    products->open();
    vem::db::DataSource source(products.get());
    m_screen->setColumnsOf(m_products);
    m_screen->bind(&source);
    const auto [app, bare] = bestScreens(
        [&] {
            // The products shown whole, as before the filter is chosen.
            products->setFiltered(false);
            products->setFilter(QString());
            // Each run first shows the unfiltered table from its top, untimed.
            m_screen->showAndPaint();
            m_screen->scrollToFirst();
            return timeScreen(
                [&] {
                    // Timed: the filter text is set before filtering is turned on.
                    products->setFilter(productFilter);
                    products->setFiltered(true);
                },
                orderColumn(m_products).name);
        },
        [&] { return bareScreen(m_bare, orderedSelect(m_products, productFilterSql)); });
    m_screen->hide();
    m_screen->bind(nullptr);
    // The check runs the same condition in SQL.
    checkScreen(figure, m_bare, m_products, app, productFilterSql);
    sameCount(figure, app.rows, bare.rows);
    printScreens(figure, app, bare);
}

void TableFigures::editPostProduct()
{
    // A smaller seed than the default posts half of its products on each side.
    QSqlQuery count(m_bare);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM Termek WHERE MEGN IS NOT NULL")) || !count.next())
        throw BenchError(QStringLiteral("edit_post_product: %1").arg(count.lastError().text()));
    // At most editCount posts, and no more than half the named products, so each side gets its
    // own. 1500 products give 750 posts; a single product gives 0, which throws.
    const int posts = std::min(editCount, count.value(0).toInt() / 2);
    if (posts < 1)
        throw BenchError(QStringLiteral("edit_post_product: two products are needed at least"));
    // Two sets of products, one for each side: a row the other side changed would make the table
    // object's lock look for it again, which is not what is measured here.
    const QStringList picked = randomProductNames(2 * posts, 4242);
    // Both halves come from one draw without repeated positions, so no product is in both.
    const QStringList appNames = picked.mid(0, posts), sqlNames = picked.mid(posts);
    auto products = table(m_app, m_products);
    products->open();
    // Rows are read before timing, as for locate_product.
    products->readRows();

    QSqlQuery lock(m_bare), update(m_bare);
    lock.setForwardOnly(true);
    // The bare edit locks the row without waiting, then updates it. The error texts of both
    // prepares are joined.
    if (!lock.prepare(QStringLiteral("SELECT %1 FROM Termek WHERE MEGN = ? LIMIT 1 FOR UPDATE NOWAIT").arg(bareSelectList(m_products)))
        || !update.prepare(QStringLiteral("UPDATE Termek SET AKTK = ? WHERE MEGN = ? LIMIT 1")))
        throw BenchError(QStringLiteral("edit_post_product: %1").arg(lock.lastError().text() + update.lastError().text()));

    QRandomGenerator rng(7);
    // A random stock value from 0 to 49.99 in hundredths: 0.12345 gives 617.25, rounded to 617,
    // then 6.17. One generator serves both sides, so the values follow the order in which the runs
    // happen.
    auto stock = [&rng] { return std::round(rng.generateDouble() * 5000.0) / 100.0; };
    QHash<QString, double> written; // the last value each side posted, checked on the server below
    // Where the table object's time goes, and how many round trips a post costs each side (from
    // the server's statement counters; this server serves nobody else while the figure runs).
    double locateMs = 0, editMs = 0, postMs = 0;
    double appTrips = 0, sqlTrips = 0;
    const BestTimes t = bestOf(
        m_options.warmups, m_options.runs,
        [&] {
            // Counters are read outside the timed part; the difference divided by posts is the
            // latest run's trips per post.
            const double before = roundTrips();
            double l = 0, e = 0, p = 0;
            const double total = timeOf([&] {
                QElapsedTimer phase;
                for (const QString& name : appNames) {
                    // Each phase is timed on its own: the locate, the edit, and then setting the
                    // value together with the post.
                    phase.start();
                    if (!products->locate(u"MEGN", name))
                        throw BenchError(QStringLiteral("edit_post_product: %1 not found").arg(name));
                    l += double(phase.nsecsElapsed()) / 1e6;
                    phase.start();
                    products->edit();
                    e += double(phase.nsecsElapsed()) / 1e6;
                    phase.start();
                    const double value = stock();
                    products->setValue(u"AKTK", value);
                    products->post();
                    p += double(phase.nsecsElapsed()) / 1e6;
                    written[name] = value;
                }
            });
            appTrips = (roundTrips() - before) / posts;
            // The phase split of the run with the smallest sum is kept; postMs at 0 means none has
            // been kept yet.
            if (postMs == 0 || l + e + p < locateMs + editMs + postMs) {
                locateMs = l;
                editMs = e;
                postMs = p;
            }
            return total;
        },
        [&] {
            const double before = roundTrips();
            const double total = timeOf([&] {
                for (const QString& name : sqlNames) {
                    // One transaction per product: lock, read the row, update, commit.
                    if (!m_bare.transaction())
                        throw BenchError(QStringLiteral("edit_post_product: %1").arg(m_bare.lastError().text()));
                    lock.bindValue(0, name);
                    execPrepared(lock, "edit_post_product lock");
                    // Exactly one locked row is expected.
                    if (readRows(lock) != 1)
                        throw BenchError(QStringLiteral("edit_post_product: %1 not found").arg(name));
                    const double value = stock();
                    update.bindValue(0, value);
                    update.bindValue(1, name);
                    execPrepared(update, "edit_post_product update");
                    if (!m_bare.commit())
                        throw BenchError(QStringLiteral("edit_post_product: %1").arg(m_bare.lastError().text()));
                    written[name] = value;
                }
            });
            sqlTrips = (roundTrips() - before) / posts;
            return total;
        });
    // Only the app's lost count goes on the figure's line; both counts show in the warning.
    const int appLost = postsNotOnServer(appNames, written), sqlLost = postsNotOnServer(sqlNames, written);
    printFigure(QStringLiteral("edit_post_product"), t.first, t.second,
                QStringLiteral("posts=%1 app_locate_ms=%2 app_edit_ms=%3 app_post_ms=%4 app_round_trips_per_post=%5 "
                               "sql_round_trips_per_post=%6 app_posts_not_on_server=%7")
                    .arg(posts)
                    .arg(ms(locateMs), ms(editMs), ms(postMs), QString::number(appTrips, 'f', 1), QString::number(sqlTrips, 'f', 1))
                    .arg(appLost));
    if (appLost > 0 || sqlLost > 0)
        warn(QStringLiteral("edit_post_product: the server does not hold the value last posted for %1 of %2 products "
                            "posted by the table object, and for %3 of %2 posted by the bare code")
                 .arg(appLost)
                 .arg(posts)
                 .arg(sqlLost));
}

// GLOBAL_STATUS counters are server-wide, and the figures read them before and after a run.
double TableFigures::roundTrips()
{
    // Statements that wait for the server's answer: prepares, executions, and the transaction
    // statements; closing a prepared statement is not answered. (Every statement here is either
    // prepared or a transaction statement, so plain queries need not be counted.)
    QSqlQuery q(m_bare);
    // The counter query itself runs unprepared, so it adds nothing to these counters.
    if (!q.exec(QStringLiteral("SELECT SUM(VARIABLE_VALUE) FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN"
                               " ('COM_STMT_PREPARE', 'COM_STMT_EXECUTE', 'COM_BEGIN', 'COM_COMMIT', 'COM_ROLLBACK')"))
        || !q.next())
        throw BenchError(QStringLiteral("server counters: %1").arg(q.lastError().text()));
    return q.value(0).toDouble();
}

int TableFigures::postsNotOnServer(const QStringList& names, const QHash<QString, double>& written)
{
    QSqlQuery q(m_bare);
    q.setForwardOnly(true);
    // Cast to DOUBLE, as the bare select list reads a Float column.
    if (!q.prepare(QStringLiteral("SELECT CAST(AKTK AS DOUBLE) FROM Termek WHERE MEGN = ?")))
        throw BenchError(QStringLiteral("edit_post_product check: %1").arg(q.lastError().text()));
    int lost = 0;
    for (const QString& name : names) {
        q.bindValue(0, name);
        execPrepared(q, "edit_post_product check");
        // The values are compared as float, so a value written as a double that was stored at
        // single precision, such as 6.17 read back as 6.17000007629..., still matches. A missing
        // row counts as lost.
        if (!q.next() || float(q.value(0).toDouble()) != float(written.value(name)))
            ++lost;
        // Any further rows are read off before the next exec.
        while (q.next()) {
        }
    }
    return lost;
}

void TableFigures::refreshMovementsUnread()
{
    std::vector<std::unique_ptr<vem::db::Table>> movements;
    // One table object per warehouse slot's movement table, each opened once before the runs.
    for (QChar slot : vem::data::warehouseSlots()) {
        movements.push_back(table(m_app, schemaTable(vem::data::warehouseSlotTables(slot)->movementTable)));
        movements.back()->open();
    }
    qint64 readBefore = 0;
    // The app side refreshes every table in turn. The bare side times one trivial query, the least
    // a trip to the server costs.
    const BestTimes t = bestOf(
        m_options.warmups, m_options.runs,
        [&] {
            // As an earlier dialog left them: every row read once. No view shows them now, so
            // nothing needs their rows until one asks again.
            readBefore = 0;
            // The rows each table counts before the refresh, summed anew in each run.
            for (const auto& m : movements)
                readBefore += m->recordCount();
            return timeOf([&] {
                for (const auto& m : movements)
                    m->refresh();
            });
        },
        [&] { return timeOf([&] { readAllRows(m_bare, QStringLiteral("SELECT 1")); }); });
    // However the rows are read again, the next use sees what the server holds.
    qint64 afterRefresh = 0, onServer = 0;
    // After the runs, each table's count is compared with COUNT(*) on the server; a failed count
    // query adds nothing.
    for (const auto& m : movements) {
        afterRefresh += m->recordCount();
        QSqlQuery q(m_bare);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(m->tableName())) && q.next())
            onServer += q.value(0).toLongLong();
    }
    if (afterRefresh != onServer)
        warn(QStringLiteral("refresh_movements_unread: the refreshed table objects count %1 rows, the server %2")
                 .arg(afterRefresh)
                 .arg(onServer));
    printFigure(QStringLiteral("refresh_movements_unread"), t.first, t.second,
                QStringLiteral("tables=%1 rows_read_before=%2").arg(movements.size()).arg(readBefore));
}

void TableFigures::openFilteredMovements()
{
    const QString figure = QStringLiteral("open_filtered_movements");
    // A hundred products drawn with seed 99; no two in a row are the same.
    const QStringList names = randomMovedProductNames(filteredProductCount, 99);
    const QString key = orderColumn(m_movements).name;
    m_screen->setColumnsOf(m_movements);
    // Shown once while empty. Each product's timing then finds the grid visible and only waits for
    // its paint.
    m_screen->showAndPaint();
    std::vector<ScreenTimes> shown; // each product's, from the last run
    auto add = [](ScreenTimes& sum, const ScreenTimes& one) {
        sum.firstMs += one.firstMs;
        sum.lastMs += one.lastMs;
        sum.rows += one.rows;
        sum.shown += one.shown;
        sum.paintMs += one.paintMs;
    };
    const auto [app, bare] = bestScreens(
        [&] {
            // A table object of its own for each product, as a dialog that opens the table
            // with its filter set and shows it.
            std::vector<std::unique_ptr<vem::db::Table>> fresh;
            std::vector<std::unique_ptr<vem::db::DataSource>> sources;
            // Tables and sources are built before the timed loop; only the open, the filter and
            // the binding fall inside each timing.
            for (qsizetype i = 0; i < names.size(); ++i) {
                fresh.push_back(table(m_app, m_movements));
                sources.push_back(std::make_unique<vem::db::DataSource>(fresh.back().get()));
            }
            ScreenTimes sum;
            shown.clear();
            for (qsizetype i = 0; i < names.size(); ++i) {
                vem::db::Table& movements = *fresh[size_t(i)];
                shown.push_back(timeScreen(
                    [&] {
                        movements.open();
                        movements.setFilter(productFilterText(names[i]));
                        movements.setFiltered(true);
                        m_screen->bind(sources[size_t(i)].get());
                    },
                    key));
                // The product's times and counts are added in, so the figure covers all the
                // products together.
                add(sum, shown.back());
            }
            // Unbound before the lambda's sources and tables are destroyed; sources is declared
            // after fresh, so the sources go first.
            m_screen->bind(nullptr);
            return sum;
        },
        [&] {
            ScreenTimes sum;
            // The bare side reads each product's rows with its name bound.
            for (const QString& name : names)
                add(sum, bareScreen(m_bare, productMovementsSelect(m_movements), {name}));
            return sum;
        });
    m_screen->hide();
    // Every product's screen from the latest run is checked with the same condition, bound to its
    // name.
    for (qsizetype i = 0; i < names.size(); ++i)
        checkScreen(figure, m_bare, m_movements, shown[size_t(i)], QStringLiteral("`MEGN` = ?"), {names[i]});
    sameCount(figure, app.rows, bare.rows);
    if (app.rows == 0)
        warn(QStringLiteral("open_filtered_movements: no rows read"));
    printScreens(figure, app, bare, QStringLiteral("products=%1").arg(names.size()));
}

void TableFigures::detailRows()
{
    // Consecutive names always differ, so each move changes the master.
    const QStringList names = randomMovedProductNames(detailMoveCount, 4711);
    auto products = table(m_app, m_products);
    products->open();
    // Where each product stands in the master's order, found before the clock runs: what is
    // timed is following the master, not finding the product.
    std::vector<int> positions;
    positions.reserve(size_t(names.size()));
    for (const QString& name : names) {
        if (!products->locate(u"MEGN", name))
            throw BenchError(QStringLiteral("detail_rows: product %1 not found").arg(name));
        // recNo gives the row each run moves the master to.
        positions.push_back(products->recNo());
    }
    vem::db::DataSource productSource(products.get());
    int appRows = 0, sqlRows = 0, walked = 0, foreign = 0;
    const BestTimes t = bestOf(
        m_options.warmups, m_options.runs,
        [&] {
            // A freshly opened detail table object on the master, which stands on another
            // product than the first one asked for.
            products->moveTo(positions.front() == 1 ? 2 : 1);
            // Before the clock runs, the master is moved off the first product: to row 1, or to
            // row 2 when the first product stands on row 1. The detail is then built by hand,
            // ordered by MEGN;TTSZ, and linked to the master after it opens.
            auto movements = std::make_unique<vem::db::Table>(m_app, m_movements.name);
            movements->setKeyFields(m_movements.keyColumns.join(u';'), m_movements.keyKind);
            movements->setIndexFieldNames(QStringLiteral("MEGN;TTSZ"));
            movements->open();
            movements->setMasterSource(&productSource);
            movements->setMasterFields(QStringLiteral("MEGN"));
            movements->setDetailFields(QStringLiteral("MEGN"));
            return timeOf([&] {
                appRows = walked = foreign = 0;
                for (size_t i = 0; i < positions.size(); ++i) {
                    products->moveTo(positions[i]);
                    // The count the detail reports for this product, set beside the rows walked
                    // below.
                    appRows += movements->recordCount();
                    // Walks first() to eof(), counting each row and, in foreign, any row whose
                    // MEGN is not the product's.
                    for (movements->first(); !movements->eof(); movements->next()) {
                        ++walked;
                        if (movements->value(u"MEGN").toString() != names[qsizetype(i)])
                            ++foreign;
                    }
                }
            });
        },
        [&] {
            return timeOf([&] {
                sqlRows = 0;
                // Through the binary-protocol reader, which prepares the statement once.
                const QString select = productMovementsSelect(m_movements);
                // The bare side reads the same rows for each product, with the name bound.
                for (const QString& name : names)
                    sqlRows += readBinary(m_bare, select, {name});
            });
        });
    sameCount(QStringLiteral("detail_rows"), appRows, sqlRows);
    if (walked != appRows || foreign > 0)
        warn(QStringLiteral("detail_rows: the detail counted %1 rows, walked %2, of which %3 name another product")
                 .arg(appRows)
                 .arg(walked)
                 .arg(foreign));
    printFigure(QStringLiteral("detail_rows"), t.first, t.second,
                QStringLiteral("moves=%1 rows=%2").arg(positions.size()).arg(appRows));
}

void TableFigures::openProductsPictures()
{
    // A second connection to the copy without pictures; both sides of the first pair are table
    // objects, one on each database.
    vem::db::Connection noPictures;
    noPictures.setSettings(settingsOf(m_options.server, m_options.noPicturesDatabase));
    noPictures.open();
    const QString bareName = QStringLiteral("bench_bare_nopic");
    {
        // The bare connection lives inside this block, so it is gone before removeDatabase below.
        QSqlDatabase bareNoPictures = openPlainConnection(m_options.server, bareName, m_options.noPicturesDatabase);
        m_screen->setColumnsOf(m_products);
        const auto [with, without] = bestScreens([&] { return openShown(m_app, m_products); },
                                                 [&] { return openShown(noPictures, m_products); });
        sameCount(QStringLiteral("open_products_pictures"), with.rows, without.rows);
        const QString sql = orderedSelect(m_products);
        // Then the bare pair: the same statement on each database.
        const auto [bare, bareWithout] = bestScreens([&] { return bareScreen(m_bare, sql); },
                                                     [&] { return bareScreen(bareNoPictures, sql); });
        // ratio relates each time with pictures to the time without them.
        auto line = [](const QString& name, double app, double appNoPictures, double plain, double plainNoPictures) {
            std::printf("%s app_ms=%s nopic_ms=%s ratio=%s sql_ms=%s sql_nopic_ms=%s sql_ratio=%s\n", qPrintable(name),
                        qPrintable(ms(app)), qPrintable(ms(appNoPictures)), qPrintable(ratio(app, appNoPictures)),
                        qPrintable(ms(plain)), qPrintable(ms(plainNoPictures)), qPrintable(ratio(plain, plainNoPictures)));
        };
        line(QStringLiteral("open_products_pictures"), with.firstMs, without.firstMs, bare.firstMs, bareWithout.firstMs);
        line(QStringLiteral("open_products_pictures_last_row"), with.lastMs, without.lastMs, bare.lastMs, bareWithout.lastMs);
        std::fflush(stdout);
        bareNoPictures.close();
    }
    QSqlDatabase::removeDatabase(bareName);
    // After the timings, one picture read through the table object is checked.
    checkPictureFetch();
}

void TableFigures::checkPictureFetch()
{
    // The rows are read without their pictures; the current row's picture is fetched when it is
    // asked for. One product with a picture shows whether that fetch finds it.
    QSqlQuery q(m_bare);
    // When no product has a picture, or the query fails, the check is skipped without a warning.
    if (!q.exec(QStringLiteral("SELECT MEGN, LENGTH(FOTO) FROM Termek WHERE FOTO IS NOT NULL LIMIT 1")) || !q.next())
        return;
    const QString name = q.value(0).toString();
    const qint64 size = q.value(1).toLongLong();
    auto products = table(m_app, m_products);
    products->open();
    if (!products->locate(u"MEGN", name)) {
        warn(QStringLiteral("picture check: %1 not found by the table object").arg(name));
        return;
    }
    // The table object must report a picture and fetch as many bytes as LENGTH(FOTO) gives.
    const bool null = products->isNull(u"FOTO");
    const qint64 fetched = products->blob(u"FOTO").size();
    if (null || fetched != size)
        warn(QStringLiteral("picture check: the server holds a picture of %1 bytes for %2; the table object says "
                            "isNull=%3 and fetches %4 bytes")
                 .arg(size)
                 .arg(name)
                 .arg(null ? QStringLiteral("true") : QStringLiteral("false"))
                 .arg(fetched));
}

} // namespace vem::bench
