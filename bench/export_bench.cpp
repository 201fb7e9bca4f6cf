// The exports timed through their dialogs on a seeded database, each figure beside bare SQL
// writing the same file. The figures live in bench/export/, each group registering itself.
#include "bench/common/listing_bench.h"

int main(int argc, char** argv)
{
    return vem::bench::runListingBench(
        argc, argv, "vemsor_export_bench",
        QStringLiteral("Times the product and movement exports on a database seeded by vemsor_seed, each figure beside bare SQL "
                       "writing the same file; a figure whose file differs from the bare one fails the run."));
}
