// vemsor_seed: creates a database with the 30 tables and fills it with sample data for the
// benchmarks.
#include "bench/seed/seeder.h"

#include <QCoreApplication>
#include <cstdio>

#ifndef VEMSOR_REFERENCE_DIR
// An empty default means no reference folder. Seeder::writeReferenceTables then returns at once
// and leaves Irsz, Orsz and Nevn empty.
#define VEMSOR_REFERENCE_DIR ""
#endif

// Reads the options into SeedOptions and runs a Seeder. Any std::exception thrown while building
// the options or seeding is printed to stderr and gives exit code 1; success gives 0.
int main(int argc, char** argv)
{
    // The application object must exist before parser.process(app) can read the arguments.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vemsor_seed"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a database and fills it with sample data for the benchmarks."));
    parser.addHelpOption();
    // Adds the shared connection options, which serverOptions(parser) reads back below.
    vem::bench::addServerOptions(parser, QStringLiteral("vemsor_bench"));
    // A default SeedSizes supplies both the numbers in the help texts and the option defaults, so
    // help and behaviour follow the struct's initialisers.
    const vem::bench::SeedSizes defaults;
    parser.addOptions({
        {QStringLiteral("products"), QStringLiteral("Products (default %1).").arg(defaults.products), QStringLiteral("n"),
         QString::number(defaults.products)},
        {QStringLiteral("pictures"), QStringLiteral("Products with a picture (default %1).").arg(defaults.pictures),
         QStringLiteral("n"), QString::number(defaults.pictures)},
        {QStringLiteral("movements"), QStringLiteral("Movement rows in each warehouse (default %1).").arg(defaults.movements),
         QStringLiteral("n"), QString::number(defaults.movements)},
        {QStringLiteral("warehouses"), QStringLiteral("Warehouses, 0 to 10 (default %1).").arg(defaults.warehouses),
         QStringLiteral("n"), QString::number(defaults.warehouses)},
        {QStringLiteral("picture-bytes"), QStringLiteral("Size of the picture (default 100000)."), QStringLiteral("n"),
         QStringLiteral("100000")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the sample data (default 1)."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("jobs"), QStringLiteral("Movement tables written at the same time (default 4)."), QStringLiteral("n"),
         QStringLiteral("4")},
        {QStringLiteral("drop-existing"), QStringLiteral("Drop the database first when it exists.")},
        {QStringLiteral("reference-dir"), QStringLiteral("Folder of irsz.csv, orsz.csv, nevn.csv (default the source tree's)."),
         QStringLiteral("dir"), QStringLiteral(VEMSOR_REFERENCE_DIR)},
        {QStringLiteral("copy-without-pictures"),
         QStringLiteral("Also create this database with the same products and no pictures."), QStringLiteral("name")},
    });
    // QCommandLineParser::process prints help or an error and exits on --help or on an unknown
    // option, before any seeding starts.
    parser.process(app);
    try {
        vem::bench::SeedOptions options;
        options.server = vem::bench::serverOptions(parser);
        options.sizes.products = vem::bench::intOption(parser, QStringLiteral("products"), 0);
        options.sizes.pictures = vem::bench::intOption(parser, QStringLiteral("pictures"), 0);
        options.sizes.movements = vem::bench::intOption(parser, QStringLiteral("movements"), 0);
        // A count above 10 passes here; the Seeder constructor rejects it.
        options.sizes.warehouses = vem::bench::intOption(parser, QStringLiteral("warehouses"), 0);
        options.pictureBytes = vem::bench::intOption(parser, QStringLiteral("picture-bytes"), 1000);
        // The seed is parsed as an int and then cast to quint32; SampleData and the pictures use
        // it.
        options.seed = quint32(vem::bench::intOption(parser, QStringLiteral("seed"), 0));
        options.jobs = vem::bench::intOption(parser, QStringLiteral("jobs"), 1);
        options.dropExisting = parser.isSet(QStringLiteral("drop-existing"));
        options.referenceDir = parser.value(QStringLiteral("reference-dir"));
        // Left empty when the option is not given, which Seeder::run reads as "make no copy".
        options.copyWithoutPictures = parser.value(QStringLiteral("copy-without-pictures"));
        vem::bench::Seeder(options).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vemsor_seed: %s\n", e.what());
        return 1;
    }
    return 0;
}
