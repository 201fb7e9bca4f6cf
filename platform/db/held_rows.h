// The rows of a table object as read: the store, their index order, the view (the rows of the
// order that the filter and the master link let through), the index that picks a master's rows,
// and the placing of a row that was changed, added or deleted.
// It owns no statement and no cursor, and sends no signal: the table object says what was read,
// what passes, and where its cursor goes.
#pragma once

#include "platform/db/column.h"
#include "platform/db/filter.h"
#include "platform/db/row_store.h"
#include "platform/db/twin_rows.h"

#include <QString>
#include <QVector>
#include <unordered_map>
#include <vector>

namespace vem::db {

class Collation;

//! The master's values a detail's rows are read for, by detail column.
struct LinkKey {
    std::vector<int> columns;
    QVector<QVariant> values; // indexed by column
    bool none = true;         // no row can pass: the master closed or empty, a value NULL
};

//! What the view lets through of the order.
struct ViewRule {
    const Filter* filter = nullptr; //!< rows must pass it; null: every row
    bool linked = false;            //!< only the rows holding the link key they were read for
    bool linkShut = false;          //!< linked, and the master closed: no row
    QString linkFields;             //!< the detail fields the link key names (for its index)
};

class HeldRows {
public:
    //! The table's columns (at open), and where a text column's collation is learnt, once.
    void setColumns(const QList<Column>& columns, TextOrder lookup);
    //! The columns of the index order (ascending, NULL first). The rows are not sorted here.
    void setOrderColumns(std::vector<int> columns) { m_orderColumns = std::move(columns); }
    const std::vector<int>& orderColumns() const { return m_orderColumns; }
    const Collation& collation(int column) const;

    const RowStore& store() const { return m_store; }
    //! For values written into a held row; the caller places it again (place) when its order
    //! columns changed.
    RowStore& store() { return m_store; }
    //! Live rows in index order.
    const std::vector<int>& order() const { return m_order; }
    //! The rows of the order that pass the view rule.
    const std::vector<int>& view() const { return m_view; }

    //! No rows.
    void clear();
    //! No rows, and the memory given back (the store replaced, not reset).
    void release();
    //! The rows of a read's first step, in the order read; the view is built by rebuildView.
    void adopt(RowStore store, LinkKey key);
    //! A new live row at the end of the store, in neither order nor view yet.
    int appendRow();
    //! A row of the read in progress: it follows the order (and the view, when `inView`).
    void appendRead(int row, bool inView);
    //! The row deleted: out of the order and the view for good.
    void markDeleted(int row);
    bool isDeleted(int row) const { return m_deleted[size_t(row)] != 0; }

    //! Rows read alike in every value held (TwinRows) are looked for from the next read on while
    //! `on`.
    void findTwins(bool on) { m_twins.watch(on); }
    //! The rows read alike with `row` in every value held, itself among them, in the order read;
    //! null where it had none when read. Rows deleted or changed since stay among them.
    const std::vector<int>* twinsOf(int row) const { return m_twins.twinsOf(row); }
    //! The groups of twins that grew since last asked, each by one of its rows.
    std::vector<int> takeGrownTwins() { return m_twins.takeGrown(); }
    //! Takes `row` out of the view and the order; gives its view index, -1 when it was not in
    //! view. `viewIndex`: where it is known to stand in view, -1 when unknown.
    int takeOut(int row, int viewIndex);
    //! Puts `row` into the order where it belongs and, when `inView`, into the view; gives its
    //! view index, -1 when it is not in view.
    int place(int row, bool inView);
    //! The values of held rows changed where they stand: the detail index is built anew.
    void valuesChanged() { m_detailIndexDirty = true; }
    //! Sorts every live row anew (stable).
    void rebuildOrder();
    void rebuildView(const ViewRule& rule);
    //! Whether the row passes `rule` (as rebuildView picks rows).
    bool passes(int row, const ViewRule& rule) const;

    //! What the rows held were read for, while read through a link.
    const LinkKey& linkKey() const { return m_linkKey; }
    void setLinkKey(LinkKey key) { m_linkKey = std::move(key); }
    //! Whether the row holds the link key (texts exactly, numbers by value).
    bool holdsLinkKey(int row) const;

    //! Rows `a` and `b` in the index order's terms.
    int compareRows(int a, int b) const;
    //! The row against the leading values of the index order.
    int compareToValues(int row, const QVariantList& values) const;
    //! The row's value of column `c` against `v` in the order's terms (NULL first).
    int compareToValue(int row, int c, const QVariant& v) const;

    //! Bytes held by the store, the order, the view, the detail index and the search for twins.
    qsizetype bytes() const;

private:
    static QString detailKeyPart(const Column& column, const QVariant& value);

    QList<Column> m_columns;
    TextOrder m_lookup;
    mutable std::vector<const Collation*> m_collations;
    std::vector<int> m_orderColumns;

    RowStore m_store;
    std::vector<char> m_deleted;
    std::vector<int> m_order;
    std::vector<int> m_view;
    LinkKey m_linkKey;
    TwinRows m_twins;

    // rows of each master value, for following a master link
    std::unordered_map<QString, std::vector<int>> m_detailIndex;
    QString m_detailIndexFields;
    bool m_detailIndexDirty = true;
};

} // namespace vem::db
