// The valued inventory lists timed through the application on a seeded database, each figure
// beside bare SQL giving the same figures. The figures live in bench/valuation/, one file per
// group, each registering itself (FigureGroupRegistration).
#include "bench/common/listing_bench.h"

int main(int argc, char** argv)
{
    return vem::bench::runListingBench(
        argc, argv, "vemsor_valuation_bench",
        QStringLiteral("Times the valued inventory lists on a database seeded by vemsor_seed, each figure beside bare SQL "
                       "giving the same figures; a figure whose rows differ from the bare SQL's fails the run."));
}
