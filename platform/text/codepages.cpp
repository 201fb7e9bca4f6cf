// Single-byte code pages from tables of our own: Qt's converters know these only where Qt was
// built with ICU, and they differ in what they write for characters outside the code page.
#include "platform/text/codepages.h"

#include <array>

namespace vem::text {

namespace {

constexpr char16_t unassigned = 0xFFFD;
using UpperHalf = std::array<char16_t, 128>;

// Unicode of the Windows-1250 bytes 0x80 to 0xFF.
constexpr UpperHalf windows1250 = {
    0x20AC, unassigned, 0x201A, unassigned, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    unassigned, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,     // 88
    unassigned, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,     // 90
    unassigned, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,     // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,         // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,         // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,         // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,         // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,         // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,         // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,         // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,         // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,         // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,         // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,         // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,         // F8
};

// Unicode of the latin2 bytes 0x80 to 0xFF (0x80 to 0x9F are the C1 controls).
constexpr UpperHalf latin2 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087,         // 80
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,         // 88
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,         // 90
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,         // 98
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,         // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,         // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,         // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,         // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,         // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,         // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,         // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,         // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,         // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,         // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,         // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,         // F8
};

// A byte for every character of the basic plane, -1 where the code page has none.
class Encoder {
public:
    explicit constexpr Encoder(const UpperHalf& table)
    {
        for (auto& b : m_bytes)
            b = -1;
        for (int i = 0; i < 0x80; ++i)
            m_bytes[size_t(i)] = short(i);
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i] != unassigned)
                m_bytes[table[i]] = short(0x80 + i);
    }
    int byte(char32_t c) const { return c < 0x10000 ? m_bytes[c] : -1; }

private:
    std::array<short, 0x10000> m_bytes{};
};

const Encoder& windows1250Encoder()
{
    static const Encoder encoder(windows1250);
    return encoder;
}

const Encoder& latin2Encoder()
{
    static const Encoder encoder(latin2);
    return encoder;
}

// Walks the text by character (a surrogate pair is one character).
template <typename F>
void forEachCharacter(QStringView text, F f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = i;
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!f(c, at))
            return;
    }
}

QByteArray encode(QStringView text, const Encoder& encoder)
{
    QByteArray out;
    out.reserve(text.size());
    forEachCharacter(text, [&](char32_t c, qsizetype) {
        const int b = QChar::isSurrogate(c) ? -1 : encoder.byte(c);
        out.append(b < 0 ? '?' : char(b));
        return true;
    });
    return out;
}

} // namespace

QByteArray toWindows1250(QStringView text)
{
    return encode(text, windows1250Encoder());
}

char16_t fromWindows1250(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : windows1250[byte - 0x80];
}

int latin2Byte(char32_t c)
{
    return QChar::isSurrogate(c) ? -1 : latin2Encoder().byte(c);
}

char16_t fromLatin2(unsigned char byte)
{
    return byte < 0x80 ? char16_t(byte) : latin2[byte - 0x80];
}

qsizetype firstNonLatin2(QStringView text)
{
    qsizetype found = -1;
    forEachCharacter(text, [&](char32_t c, qsizetype at) {
        if (latin2Byte(c) >= 0)
            return true;
        found = at;
        return false;
    });
    return found;
}

QByteArray toLatin2(QStringView text)
{
    return encode(text, latin2Encoder());
}

} // namespace vem::text
