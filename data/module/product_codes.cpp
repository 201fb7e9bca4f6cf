// Ten-digit codes drawn at random.
#include "data/module/product_codes.h"

#include <QDateTime>
#include <random>

namespace vem::data {

QString productCodeText(qint64 n)
{
    // Width 10, base 10, padded with '0': 42 gives "0000000042", and productCodeBound - 1 fills
    // all ten digits.
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

qint64 drawProductCode()
{
    // The lambda runs only on the first call, so the generator is seeded once per run.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), unsigned(QDateTime::currentMSecsSinceEpoch()),
                           unsigned(QDateTime::currentMSecsSinceEpoch() >> 32)};
        return std::mt19937_64(seed);
    }();
    // The distribution's bounds are inclusive, hence the - 1 to keep draws below productCodeBound.
    std::uniform_int_distribution<qint64> codes(0, productCodeBound - 1);
    return codes(generator);
}

} // namespace vem::data
