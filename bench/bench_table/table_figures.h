// The table-object figures: each measures a table object's work beside bare Qt SQL code doing
// the same work on a connection of its own, in the same run. Rows are read when first used, so
// the figures of opening, refreshing and filtering time a grid until it has painted the rows it
// shows (and, apart, until a scroll has painted the last row), not the call that only marks them.
#pragma once

#include "bench/common/server_options.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace vem::data {
struct TableDef;
}
namespace vem::db {
class Table;
}

namespace vem::bench {

class GridScreen;

//! One run of a grid figure, or of its bare side.
struct ScreenTimes {
    double firstMs = 0;     //!< to the first screen's rows painted (bare: read)
    double lastMs = 0;      //!< on to the last row painted after a scroll (bare: every row read)
    int rows = 0;           //!< rows in all
    int shown = 0;          //!< rows on the first screen
    double paintMs = 0;     //!< the first screen painted again, its rows held: the painting alone
    QStringList firstTexts; //!< the grid's texts of the key column on the first screen
    QString lastText;       //!< and in the last row
};

struct BenchOptions {
    ServerOptions server;
    QString noPicturesDatabase; //!< the same products without pictures; empty: that figure is left out
    int warmups = 1;
    int runs = 3;
    QStringList only; //!< figure names to run; empty: all
};

class TableFigures {
public:
    explicit TableFigures(BenchOptions options);
    ~TableFigures();
    //! Measures and prints every figure wanted. Throws BenchError or a data-layer error.
    void run();

    static QStringList figureNames();

private:
    bool wanted(const QString& name) const;
    std::unique_ptr<vem::db::Table> table(vem::db::Connection& connection, const vem::data::TableDef& def) const;
    //! Distinct product names picked at random with a fixed seed.
    QStringList randomProductNames(int count, quint32 seed);
    //! Product names that have rows in the movement table, picked at random with a fixed seed:
    //! distinct while there are enough of them, else some picked again (never twice in a row).
    QStringList randomMovedProductNames(int count, quint32 seed);

    //! The process's growth with every table's rows read and held.
    QString measureMemory();
    //! The movement list as a dialog shows a large warehouse: the process's memory before it
    //! opens, at its first screen, after Ctrl+End, and once it is closed (its table object
    //! living on, as the data module's do) and has given its rows back.
    void closedListMemory();
    //! The best of each figure of a grid's runs (`app`) and of the bare reads (`bare`), the two
    //! taking turns; the rest of each is taken from its last run.
    std::pair<ScreenTimes, ScreenTimes> bestScreens(const std::function<ScreenTimes()>& app,
                                                    const std::function<ScreenTimes()>& bare);
    //! `work` that ends with the grid shown on new rows, timed until they are painted, then a
    //! scroll to the last row timed until it is painted.
    ScreenTimes timeScreen(const std::function<void()>& work, const QString& keyField);
    //! The rows of a full screen (`select` with a LIMIT) and then every row read by plain SQL.
    ScreenTimes bareScreen(QSqlDatabase db, const QString& select, const QVariantList& binds = {});
    //! Warns when the grid showed other rows than `def`'s, as `where` picks them, in its order.
    void checkScreen(const QString& figure, QSqlDatabase db, const vem::data::TableDef& def, const ScreenTimes& shown,
                     const QString& where = {}, const QVariantList& binds = {});
    //! Prints the first screen's line and the last row's line.
    void printScreens(const QString& figure, const ScreenTimes& app, const ScreenTimes& bare, const QString& extra = {});
    //! A fresh table object of `def` opened and shown in the grid (timeScreen), then hidden.
    ScreenTimes openShown(vem::db::Connection& connection, const vem::data::TableDef& def);
    //! A table object opened and shown in a grid, beside the same rows read by bare SQL.
    void openTable(const QString& figure, const vem::data::TableDef& def);
    void openProducts();
    //! A refresh of the products shown in a grid, to the rows painted again.
    void refreshProducts();
    void openMovements();
    //! A movement list left with its cursor on the last row, opened again: refreshed, to its
    //! first row, shown in a grid, to the first screen painted.
    void reopenMovementsAtEnd();
    //! A movement list shown, given another order (with the refresh the lists make after it),
    //! to the first screen of the new order painted; its rows still coming, or `everyRowRead`.
    void orderMovements(const QString& figure, bool everyRowRead);
    void locateProduct();
    //! A filter set on the products shown in a grid (their rows held), to the rows painted.
    void filterProducts();
    void editPostProduct();
    //! The server's count of answered statements so far (all sessions).
    double roundTrips();
    //! How many of `names` do not hold on the server the AKTK value last posted for them.
    int postsNotOnServer(const QStringList& names, const QHash<QString, double>& written);
    //! open_products on the seeded database beside the same products without pictures.
    void openProductsPictures();
    //! Refreshing the ten movement table objects that no view shows, beside one bare SELECT 1.
    void refreshMovementsUnread();
    //! One product's movement rows through a table-object filter, shown in a grid, beside the
    //! indexed SELECT.
    void openFilteredMovements();
    //! A master product table moved to a product, its movement rows read through a detail table
    //! object, beside the indexed SELECT of the product's rows.
    void detailRows();
    //! Warns when the table object does not fetch a product's picture as the server holds it.
    void checkPictureFetch();
    //! 200,000 products read by a product table object, at once and in steps of 200: with 20,000
    //! of one name, with 20,000 entered twice, with one group of 20,000 alike, each beside the
    //! same count of distinct products (alike_rows.cpp).
    void readProductsAlike();

    BenchOptions m_options;
    vem::db::Connection m_app;
    QString m_bareName;
    QSqlDatabase m_bare;
    const vem::data::TableDef& m_products;
    const vem::data::TableDef& m_movements;
    std::unique_ptr<GridScreen> m_screen;
};

} // namespace vem::bench
