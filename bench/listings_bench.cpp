// The listings and inventory reports timed through the application on a seeded database, each
// figure beside bare SQL doing the same work. The figures live in bench/listings/, one file per
// group, each registering itself (FigureGroupRegistration).
#include "bench/common/listing_bench.h"

int main(int argc, char** argv)
{
    return vem::bench::runListingBench(
        argc, argv, "vemsor_listings_bench",
        QStringLiteral("Times the work-table runs and the listings on a database seeded by vemsor_seed, each figure beside bare "
                       "SQL doing the same work; a figure whose rows differ from the database's fails the run."));
}
