// A hash of a row's values, for the rows alike in every value but their pictures.
#pragma once

#include <QHash>
#include <QStringView>
#include <cstring>

namespace vem::db {

//! Takes a row's values one by one, each as its column's kind holds it, and gives a hash alike for
//! rows alike in them: FLOAT values as floats (-0 as 0), NULL apart from every value.
class ValuesHash {
public:
    void addNull() { mix(0x6e756c6cULL); }
    void addFloat(float value)
    {
        quint32 bits = 0; // -0 and 0 are one value
        if (value != 0)
            std::memcpy(&bits, &value, sizeof bits);
        mix(bits);
    }
    void addInt(qint64 value) { mix(quint64(value)); }
    void addText(QStringView value) { mix(quint64(qHash(value))); }
    //! Every bit of every value reaches every bit of the result (the low bits pick a slot).
    quint64 result() const
    {
        quint64 h = m_seed;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return h;
    }

private:
    void mix(quint64 value) { m_seed ^= value + 0x9e3779b97f4a7c15ULL + (m_seed << 6) + (m_seed >> 2); }
    quint64 m_seed = 0;
};

} // namespace vem::db
