// The rows of a table object as read: order, view, detail index, placing a row.
#include "platform/db/held_rows.h"

#include "platform/db/collation.h"
#include "platform/text/number_text.h"

#include <algorithm>

namespace vem::db {

void HeldRows::setColumns(const QList<Column>& columns, TextOrder lookup)
{
    m_columns = columns;
    m_lookup = std::move(lookup);
    // Every cached collation is dropped, so collation() asks the lookup again for each column at
    // first use after a new set of columns.
    m_collations.assign(size_t(m_columns.size()), nullptr);
}

const Collation& HeldRows::collation(int column) const
{
    // The const method fills the mutable cache through this reference. The collation the lookup
    // returns is kept by address, so it must outlive these columns.
    const Collation*& c = m_collations[size_t(column)];
    if (!c)
        c = &m_lookup(column);
    return *c;
}

void HeldRows::clear()
{
    // The link key, the order columns and the collation cache stay. The stale detail index is only
    // marked dirty, so rebuildView builds it anew before it is used.
    m_store.reset(m_columns);
    m_deleted.clear();
    m_order.clear();
    m_view.clear();
    m_twins.reset();
    m_detailIndexDirty = true;
}

namespace {
template <class T>
void giveBack(std::vector<T>& v)
{
    // Swapping with an empty vector gives the capacity back, which clear() would keep.
    std::vector<T>().swap(v);
}
} // namespace

void HeldRows::release()
{
    // A store reset keeps its columns' capacity: a new one takes its place.
    RowStore empty;
    empty.reset(m_columns);
    m_store = std::move(empty);
    giveBack(m_deleted);
    giveBack(m_order);
    giveBack(m_view);
    // The index's keys and row lists are given back too, not just emptied.
    std::unordered_map<QString, std::vector<int>>().swap(m_detailIndex);
    m_twins.clear();
    m_detailIndexDirty = true;
}

void HeldRows::adopt(RowStore store, LinkKey key)
{
    m_store = std::move(store);
    m_linkKey = std::move(key);
    // Every adopted row is live, and the order is the read order as it stands, not sorted here.
    // m_view still lists the old rows until rebuildView runs.
    m_deleted.assign(size_t(m_store.rowCount()), 0);
    m_order.resize(size_t(m_store.rowCount()));
    // Twin groups are reset first, so they come only from the rows of this read.
    m_twins.reset();
    for (int i = 0; i < m_store.rowCount(); ++i) {
        m_order[size_t(i)] = i;
        m_twins.noteRead(m_store, i);
    }
    m_detailIndexDirty = true;
}

int HeldRows::appendRow()
{
    // The row lands in neither the order nor the view, and the detail index stays as it was: the
    // caller places it (place) or follows the read (appendRead).
    const int row = m_store.appendRow();
    m_deleted.push_back(0);
    return row;
}

void HeldRows::appendRead(int row, bool inView)
{
    m_twins.noteRead(m_store, row);
    // Pushed at the end without comparing: the read is expected to come in index order already.
    m_order.push_back(row);
    if (inView)
        m_view.push_back(row);
    m_detailIndexDirty = true;
}

void HeldRows::markDeleted(int row)
{
    m_deleted[size_t(row)] = 1;
    m_detailIndexDirty = true;
    // Each removal is a linear scan. The deleted flag keeps rebuildOrder from bringing the row
    // back.
    m_order.erase(std::remove(m_order.begin(), m_order.end(), row), m_order.end());
    m_view.erase(std::remove(m_view.begin(), m_view.end(), row), m_view.end());
}

int HeldRows::takeOut(int row, int viewIndex)
{
    // One pass at most over the rows: a post into a large table stays cheap.
    if (viewIndex < 0) {
        const auto inView = std::find(m_view.begin(), m_view.end(), row);
        viewIndex = inView == m_view.end() ? -1 : int(inView - m_view.begin());
    }
    if (viewIndex >= 0)
        m_view.erase(m_view.begin() + viewIndex);
    // The row stays in the store and is not marked deleted, so place can put it back once its
    // values change.
    if (const auto inOrder = std::find(m_order.begin(), m_order.end(), row); inOrder != m_order.end())
        m_order.erase(inOrder);
    return viewIndex;
}

int HeldRows::place(int row, bool inView)
{
    m_detailIndexDirty = true;
    // upper_bound needs the order already sorted and the row absent (takeOut first). It puts the
    // row after its equals: with keys [1,2,2,3], a row keyed 2 goes in at index 3, as the stable
    // sort would leave it.
    auto less = [this](int a, int b) { return compareRows(a, b) < 0; };
    // With no order columns every row compares equal, so the end is where upper_bound would put it
    // anyway, without the comparisons.
    if (m_orderColumns.empty())
        m_order.push_back(row);
    else
        m_order.insert(std::upper_bound(m_order.begin(), m_order.end(), row, less), row);
    if (!inView)
        return -1;
    if (m_orderColumns.empty()) {
        m_view.push_back(row);
        return int(m_view.size()) - 1;
    }
    const auto at = m_view.insert(std::upper_bound(m_view.begin(), m_view.end(), row, less), row);
    return int(at - m_view.begin());
}

void HeldRows::rebuildOrder()
{
    m_detailIndexDirty = true;
    m_order.clear();
    // Rows only appended and never placed are taken in as well: any row not marked deleted.
    for (int r = 0; r < m_store.rowCount(); ++r)
        if (!m_deleted[size_t(r)])
            m_order.push_back(r);
    if (!m_orderColumns.empty())
        std::stable_sort(m_order.begin(), m_order.end(), [this](int a, int b) { return compareRows(a, b) < 0; });
}

bool HeldRows::passes(int row, const ViewRule& rule) const
{
    if (rule.filter && !rule.filter->matches(StoredRow(m_store, row)))
        return false;
    // Rows are held under a link only as read for the master's key, and they are picked by
    // that key, not by the master's edit buffer.
    return !rule.linked || (!rule.linkShut && holdsLinkKey(row));
}

void HeldRows::rebuildView(const ViewRule& rule)
{
    m_view.clear();
    m_view.reserve(m_order.size());
    const Filter* filter = rule.filter;
    if (!rule.linked && !filter) {
        m_view = m_order;
        return;
    }
    if (!rule.linked) {
        for (int r : m_order)
            if (filter->matches(StoredRow(m_store, r)))
                m_view.push_back(r);
        return;
    }
    // The key the rows were read for, as passes() picks them.
    if (m_linkKey.none || rule.linkShut)
        return;
    const std::vector<int>& columns = m_linkKey.columns;
    QVariantList values;
    for (int c : columns)
        values << m_linkKey.values[c];
    // The rows of each master value are kept in an index built once per change of the rows, so
    // that following the master costs the rows shown, not the whole table.
    if (m_detailIndexDirty || m_detailIndexFields != rule.linkFields) {
        m_detailIndex.clear();
        // Rows go in following the order, so each index list, and so the view built from it, keeps
        // index order.
        for (int r : m_order) {
            bool complete = true;
            QString key;
            for (int c : columns) {
                if (m_store.isNull(r, c)) {
                    complete = false;
                    break;
                }
                // The 0x1f separator keeps parts apart: "AB" then "C" and "A" then "BC" give
                // different keys. A NULL in any link column leaves the row out, as holdsLinkKey
                // would refuse it.
                key += detailKeyPart(m_columns[c], m_store.value(r, c)) + QChar(0x1f);
            }
            if (complete)
                m_detailIndex[key].push_back(r);
        }
        m_detailIndexFields = rule.linkFields;
        m_detailIndexDirty = false;
    }
    QString key;
    for (qsizetype i = 0; i < values.size(); ++i)
        key += detailKeyPart(m_columns[columns[size_t(i)]], values[i]) + QChar(0x1f);
    const auto it = m_detailIndex.find(key);
    if (it == m_detailIndex.end())
        return;
    for (int r : it->second)
        if (!filter || filter->matches(StoredRow(m_store, r)))
            m_view.push_back(r);
}

QString HeldRows::detailKeyPart(const Column& column, const QVariant& value)
{
    if (column.isText())
        return value.toString();
    // 17 significant digits reproduce any double, and equal values give equal text: an int 5 and a
    // double 5.0 both give "5".
    return QString::number(value.toDouble(), 'g', 17);
}

bool HeldRows::holdsLinkKey(int row) const
{
    if (m_linkKey.none)
        return false;
    for (int c : m_linkKey.columns) {
        const QVariant dv = m_store.value(row, c);
        const QVariant& mv = m_linkKey.values[c];
        if (!dv.isValid())
            return false;
        // Texts compare exactly here, not by the column's collation as the order does.
        if (m_columns[c].isText() ? dv.toString() != mv.toString() : dv.toDouble() != mv.toDouble())
            return false;
    }
    return true;
}

int HeldRows::compareRows(int a, int b) const
{
    for (int c : m_orderColumns) {
        // NULL sorts first: a NULL against a value gives -1. Two NULLs are equal and leave it to
        // the next column.
        const bool na = m_store.isNull(a, c), nb = m_store.isNull(b, c);
        if (na || nb) {
            if (na != nb)
                return na ? -1 : 1;
            continue;
        }
        int r = 0;
        switch (m_columns[c].type) {
        case ColumnType::Float: {
            // Compared as floats, as stored, so two values read alike compare equal.
            const float fa = m_store.floatValue(a, c), fb = m_store.floatValue(b, c);
            r = fa < fb ? -1 : (fb < fa ? 1 : 0);
            break;
        }
        case ColumnType::Int:
        case ColumnType::Boolean: {
            const double da = m_store.number(a, c), db = m_store.number(b, c);
            r = da < db ? -1 : (db < da ? 1 : 0);
            break;
        }
        case ColumnType::Char:
        case ColumnType::Text: r = collation(c).compare(m_store.textView(a, c), m_store.textView(b, c)); break;
        // Blobs never decide: the next order column does.
        case ColumnType::Blob: break;
        }
        if (r != 0)
            return r;
    }
    return 0;
}

int HeldRows::compareToValues(int row, const QVariantList& values) const
{
    // Only as many columns as values are given are compared, so a shorter list matches on a prefix
    // and gives 0 when that prefix is equal.
    for (size_t i = 0; i < m_orderColumns.size() && qsizetype(i) < values.size(); ++i)
        if (const int r = compareToValue(row, m_orderColumns[i], values[qsizetype(i)]); r != 0)
            return r;
    return 0;
}

int HeldRows::compareToValue(int row, int c, const QVariant& v) const
{
    const bool nr = m_store.isNull(row, c), nv = !v.isValid() || v.isNull();
    if (nr || nv)
        return nr == nv ? 0 : (nr ? -1 : 1);
    if (m_columns[c].isText())
        return collation(c).compare(m_store.textView(row, c), v.toString());
    double dv = v.toDouble();
    // A text value is read as a decimal; one that does not parse counts as 0.
    if (v.typeId() == QMetaType::QString)
        dv = vem::text::parseDecimal(v.toString()).value_or(0.0);
    if (m_columns[c].type == ColumnType::Float) {
        // Narrowed to float, the text "0.1" equals a stored 0.1f, which as a double
        // (0.100000001490116) would compare greater.
        const float fr = m_store.floatValue(row, c), fv = float(dv);
        return fr < fv ? -1 : (fv < fr ? 1 : 0);
    }
    const double dr = m_store.number(row, c);
    return dr < dv ? -1 : (dv < dr ? 1 : 0);
}

qsizetype HeldRows::bytes() const
{
    qsizetype index = 0;
    for (const auto& [key, rows] : m_detailIndex)
        index += qsizetype(key.capacity() * sizeof(QChar) + rows.capacity() * sizeof(int));
    // m_deleted holds chars, so its capacity is already in bytes. The index counts key characters
    // and row lists by capacity, an estimate of what is held.
    return m_store.bytes() + qsizetype(m_deleted.capacity() + (m_order.capacity() + m_view.capacity()) * sizeof(int)) + index
           + m_twins.bytes();
}

} // namespace vem::db
