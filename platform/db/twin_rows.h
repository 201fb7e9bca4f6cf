// Rows read that are alike in every value a table object holds of them: rows only their pictures
// (which are not held) tell apart. They are found as the rows are read, for a hash of a few
// columns a row, so that their pictures' identities can be asked for with the read, while the
// server still holds them as read. No SQL here: the table object asks.
#pragma once

#include <QHash>
#include <utility>
#include <vector>

namespace vem::db {

class RowStore;

class TwinRows {
public:
    //! Looks for twins among the rows noted from now on (none while `on` is false). A row is
    //! compared only with the rows holding the same values of `picked` (the key, say; every
    //! column when empty).
    void watch(bool on, std::vector<int> picked);
    //! Forgets the rows noted.
    void clear();
    //! The row `row` of `store` was read: it joins the rows read before it that hold every value
    //! it holds, if any.
    void noteRead(const RowStore& store, int row);
    //! The rows read alike with `row`, itself among them, in the order read; null where it had
    //! none when it was read.
    const std::vector<int>* twinsOf(int row) const;
    //! The groups of twins that grew since last asked, each by one of its rows.
    std::vector<int> takeGrown() { return std::exchange(m_grown, {}); }
    //! Bytes it holds, about.
    qsizetype bytes() const;

private:
    size_t hashOf(const RowStore& store, int row) const;

    bool m_on = false;
    std::vector<int> m_picked;
    QHash<size_t, int> m_firstOfHash; // the first row read of a hash
    QHash<int, int> m_nextOfHash;     // a row -> the next one of its hash holding other values
    QHash<int, int> m_groupOf;        // a twin -> the first row of its group
    QHash<int, std::vector<int>> m_groups; // the first row of a group -> its rows in the order read
    std::vector<int> m_grown;
};

} // namespace vem::db
