// The sample data of a seeded database, made from one seed: products with their stock per
// warehouse, the warehouses, and the movement rows that lead to that stock. The same seed and
// sizes give the same data.
#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <vector>

namespace vem::bench {

constexpr int maxWarehouses = 10;

struct SeedSizes {
    int products = 10000;
    int pictures = 2000;
    int movements = 100000; //!< rows in each warehouse's movement table
    int warehouses = 10;
};

struct Product {
    QString name;
    QString type; //!< empty for some
    QString group;
    QString maker;
    QString unit;
    QString colour;
    QString priceType;
    QString articleNumber;
    QString codeNumber;
    QString productCode;
    QString guarantee;
    QString web;
    QString note;
    double unitPrice = 0;
    double minStock = 0;
    double optimalStock = 0;
    double minOrder = 0;
    double height = 0;
    double width = 0;
    double depth = 0;
    double netWeight = 0;
    bool active = true;
    bool isNew = false;
    bool picture = false;
    //! Quantities are counted in hundredths so that the movement rows add up exactly.
    qint64 stepCents = 1; //!< 100 for whole pieces
    qint64 totalCents = 0;
    std::array<qint64, maxWarehouses> stockCents{};
    std::array<int, maxWarehouses> lastItem{};
};

struct Warehouse {
    QChar slot;
    QString name;
    QString type;
    QString created;
    QString description;
    QString receiptPrefix;
    QString issuePrefix;
    QString transferPrefix;
};

class SampleData {
public:
    SampleData(const SeedSizes& sizes, quint32 seed);

    const SeedSizes& sizes() const { return m_sizes; }
    quint32 seed() const { return m_seed; }
    const std::vector<Product>& products() const { return m_products; }
    const std::vector<Warehouse>& warehouses() const { return m_warehouses; }
    //! The product of each movement row of warehouse `w`, in insertion order.
    const std::vector<int>& movementProducts(int w) const { return m_movementProducts[size_t(w)]; }
    //! How many movement rows of warehouse `w` name product `p`.
    int movementCount(int w, int p) const { return m_counts[size_t(w)][size_t(p)]; }

private:
    void makeProducts(QRandomGenerator& rng);
    void makeWarehouses();
    void planMovements(QRandomGenerator& rng);

    SeedSizes m_sizes;
    quint32 m_seed;
    std::vector<Product> m_products;
    std::vector<Warehouse> m_warehouses;
    std::vector<std::vector<int>> m_movementProducts;
    std::vector<std::vector<int>> m_counts;
};

//! The columns of Termek written by the seeder, in the order of productValues().
QStringList productColumns();
QVariantList productValues(const Product& p, const QByteArray& picture);

//! The columns of a movement table, in the order MovementRows writes them.
QStringList movementColumns();

//! The movement rows of one warehouse, one after the other; each generator is independent of the
//! others, so the ten tables can be written at the same time.
class MovementRows {
public:
    MovementRows(const SampleData& data, int warehouse);
    //! False after the last row.
    bool next(QVariantList& row);

private:
    const SampleData& m_data;
    int m_w;
    QRandomGenerator m_rng;
    int m_row = 0;
    std::vector<qint64> m_stock; // cents, per product
    std::vector<int> m_seen;     // rows so far, per product
};

//! A number of hundredths as a value.
inline double fromCents(qint64 cents)
{
    return double(cents) / 100.0;
}

} // namespace vem::bench
