// The table-object figures: each measures a table object's work beside bare Qt SQL code doing
// the same work on a connection of its own, in the same run.
#pragma once

#include "bench/common/server_options.h"
#include "platform/db/connection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>

namespace vem::data {
struct TableDef;
}
namespace vem::db {
class Table;
}

namespace vem::bench {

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

    QString measureMemory();
    //! Opening a table object and reading all its rows, beside reading them with bare SQL.
    void openTable(const QString& figure, const vem::data::TableDef& def);
    void openProducts();
    void refreshProducts();
    void openMovements();
    void locateProduct();
    void filterProducts();
    void editPostProduct();
    //! The server's count of answered statements so far (all sessions).
    double roundTrips();
    //! How many of `names` do not hold on the server the AKTK value last posted for them.
    int postsNotOnServer(const QStringList& names, const QHash<QString, double>& written);
    void openProductsPictures();
    //! Refreshing the ten movement table objects that no view shows, beside one bare SELECT 1.
    void refreshMovementsUnread();
    //! One product's movement rows through a table-object filter, beside the indexed SELECT.
    void openFilteredMovements();
    //! A master product table moved to a product, its movement rows read through a detail table
    //! object, beside the indexed SELECT of the product's rows.
    void detailRows();
    //! Warns when the table object does not fetch a product's picture as the server holds it.
    void checkPictureFetch();

    BenchOptions m_options;
    vem::db::Connection m_app;
    QString m_bareName;
    QSqlDatabase m_bare;
    const vem::data::TableDef& m_products;
    const vem::data::TableDef& m_movements;
};

} // namespace vem::bench
