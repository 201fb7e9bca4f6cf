// UU encoding of one line.
#include "platform/text/uu_encode.h"

namespace vem::text {

namespace {
char uuChar(unsigned value)
{
    value &= 0x3F;
    // Zero is written as the backquote rather than a space, so a line never carries blanks that
    // could be trimmed away.
    return value == 0 ? '`' : char(32 + value);
}
} // namespace

QByteArray uuEncodeLine(const QByteArray& input)
{
    const QByteArray bytes = input.left(63);
    QByteArray out;
    out.reserve(1 + (bytes.size() + 2) / 3 * 4);
    // The length character counts input bytes, not groups: 63 bytes give 32 + 63, the underscore.
    out.append(uuChar(unsigned(bytes.size())));
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const auto at = [&](qsizetype k) -> unsigned {
            return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0u;
        };
        // Bytes past the end read as zero: the single byte 0x41 packs to 0x410000, whose six-bit
        // values are 16, 16, 0, 0.
        const unsigned group = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
        out.append(uuChar(group >> 18));
        out.append(uuChar(group >> 12));
        out.append(uuChar(group >> 6));
        out.append(uuChar(group));
    }
    return out;
}

} // namespace vem::text
