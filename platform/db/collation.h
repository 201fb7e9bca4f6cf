// The order of a server collation on the client, so that rows added or changed here take the
// place in a table object that the server's ORDER BY would give them.
#pragma once

#include <QStringView>
#include <array>

namespace vem::db {

class Collation {
public:
    //! Binary order of the latin2 bytes (latin2_bin); also the fallback for collations that
    //! cannot be reproduced byte by byte.
    Collation();
    //! An eight-bit collation from the weight of each latin2 byte (WEIGHT_STRING on the server).
    explicit Collation(const std::array<quint16, 256>& weights);

    //! <0, 0, >0 as the server compares the two texts (trailing blanks do not count).
    int compare(QStringView a, QStringView b) const;

    //! True for the binary order: the default, the one a collation falls back to.
    bool isBinary() const { return m_binary; }

private:
    std::array<quint16, 256> m_weights;
    bool m_binary = true;
};

} // namespace vem::db
