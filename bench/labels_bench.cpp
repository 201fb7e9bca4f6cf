// The barcode labels timed through the application on a seeded database, each figure beside bare
// code doing the same work. The figures live in bench/labels/, one file per group, each
// registering itself (FigureGroupRegistration).
#include "bench/common/listing_bench.h"

int main(int argc, char** argv)
{
    return vem::bench::runListingBench(
        argc, argv, "vemsor_labels_bench",
        QStringLiteral("Times the label series, the label sheet and the label picker on a database seeded by vemsor_seed, "
                       "each figure beside bare code doing the same work; a figure whose rows differ from the database's "
                       "fails the run."));
}
