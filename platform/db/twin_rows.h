// Rows read that are alike in every value a table object holds of them: rows only their pictures
// (which are not held) tell apart. They are found as the rows are read, for a hash of every value
// but the pictures a row (which twins share by definition, so that rows sharing only a key never
// share a probe chain), so that their pictures' identities can be asked for with the read, while
// the server still holds them as read. No SQL here: the table object asks.
#pragma once

#include <QHash>
#include <QSet>
#include <utility>
#include <vector>

namespace vem::db {

class RowStore;

class TwinRows {
public:
    //! Looks for twins among the rows noted from now on (none while `on` is false).
    void watch(bool on);
    //! Forgets the rows noted, keeping its memory for the next read of about as many rows.
    void reset();
    //! Forgets the rows noted and gives its memory back.
    void clear();
    //! The row `row` of `store` was read: it joins the rows read before it that hold every value
    //! it holds, if any.
    void noteRead(const RowStore& store, int row);
    //! The rows read alike with `row`, itself among them, in the order read; null where it had
    //! none when it was read.
    const std::vector<int>* twinsOf(int row) const;
    //! The groups of twins that grew since last asked, each by one of its rows.
    std::vector<int> takeGrown()
    {
        m_grownNamed.clear();
        return std::exchange(m_grown, {});
    }
    //! Whether the rows `a` and `b` of `store` hold the same value in every column but the
    //! pictures (Blob).
    static bool alike(const RowStore& store, int a, int b);
    //! Bytes it holds, about.
    qsizetype bytes() const;

private:
    // A row read holding values no row read before it holds, by the hash of those values.
    struct Slot {
        quint32 hash = 0;
        qint32 row = -1; // none
    };
    quint32 hashOf(const RowStore& store, int row) const;
    //! Twice the slots, every row in its place again.
    void grow();

    bool m_on = false;
    // Open addressing, a power of two in size and at most three quarters full: a row read costs
    // a hash and a probe, with no allocation of its own, and eight bytes or so of memory.
    std::vector<Slot> m_slots;
    size_t m_used = 0;
    QHash<int, int> m_groupOf;             // a twin -> the first row of its group
    QHash<int, std::vector<int>> m_groups; // the first row of a group -> its rows in the order read
    std::vector<int> m_grown;
    QSet<int> m_grownNamed; // the groups in m_grown
};

} // namespace vem::db
