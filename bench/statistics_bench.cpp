// The statistics timed through the application on a seeded database, each figure beside bare
// SQL doing the same work. The figures live in bench/statistics/, each group registering itself.
#include "bench/common/listing_bench.h"

int main(int argc, char** argv)
{
    return vem::bench::runListingBench(
        argc, argv, "vemsor_statistics_bench",
        QStringLiteral("Times the distributions, the product-group count, the product summary and the receipt and issue "
                       "chart on a database seeded by vemsor_seed, each beside bare SQL doing the same work; a figure "
                       "whose figures differ from the database's fails the run."));
}
