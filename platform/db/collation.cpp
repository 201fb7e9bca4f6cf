// Client-side comparison by the weights of a server collation.
#include "platform/db/collation.h"

#include "platform/text/codepages.h"

namespace vem::db {

namespace {
// Characters that latin2 cannot hold never reach the server; they sort after everything.
quint32 weightOf(const std::array<quint16, 256>& weights, QChar c)
{
    const int b = vem::text::latin2Byte(c.unicode());
    return b < 0 ? 0x10000u + c.unicode() : weights[size_t(b)];
}

QStringView trimTrailingBlanks(QStringView s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}
} // namespace

Collation::Collation()
{
    for (size_t i = 0; i < m_weights.size(); ++i)
        m_weights[i] = quint16(i);
}

Collation::Collation(const std::array<quint16, 256>& weights)
    : m_weights(weights), m_binary(false)
{
}

int Collation::compare(QStringView a, QStringView b) const
{
    a = trimTrailingBlanks(a);
    b = trimTrailingBlanks(b);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 wa = weightOf(m_weights, a[i]), wb = weightOf(m_weights, b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // PAD SPACE: the shorter text compares as if filled with blanks.
    const QStringView longer = a.size() > b.size() ? a : b;
    const int sign = a.size() > b.size() ? 1 : -1;
    const quint32 blank = m_weights[size_t(u' ')];
    for (qsizetype i = n; i < longer.size(); ++i) {
        const quint32 w = weightOf(m_weights, longer[i]);
        if (w != blank)
            return w < blank ? -sign : sign;
    }
    return 0;
}

} // namespace vem::db
