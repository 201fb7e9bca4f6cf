// Fills a new database with the sample data: the 30 tables as the login creates them, the code
// tables, the reference tables, the warehouses, the products with their pictures and the
// movement rows of every warehouse.
#pragma once

#include "bench/common/server_options.h"
#include "bench/seed/sample_data.h"

#include <QString>

namespace vem::bench {

struct SeedOptions {
    ServerOptions server;
    SeedSizes sizes;
    quint32 seed = 1;
    int jobs = 4;               //!< movement tables written at the same time
    int pictureBytes = 100000;
    bool dropExisting = false;
    QString referenceDir;       //!< the settlement, country and name-day CSV files; empty: none
    QString copyWithoutPictures; //!< a second database with the same products but no pictures
};

class Seeder {
public:
    explicit Seeder(SeedOptions options);
    //! Runs every step and prints what it did and how long it took. Throws BenchError.
    void run();

private:
    void createDatabase(QSqlDatabase admin, const QString& name);
    void createTables(QSqlDatabase db, const QString& name);
    void writeSmallTables(QSqlDatabase db);
    void writeReferenceTables(QSqlDatabase db);
    void writeProducts(QSqlDatabase db, const SampleData& data);
    void writeMovements(const SampleData& data);
    void analyze(QSqlDatabase db);
    void copyWithoutPictures(QSqlDatabase admin);

    SeedOptions m_options;
};

} // namespace vem::bench
