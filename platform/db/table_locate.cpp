// Table object: the filter, locating a row, the master link, the controls.
#include "platform/db/table.h"

#include "platform/db/collation.h"
#include "platform/db/data_source.h"
#include "platform/db/filter.h"
#include "platform/db/long_read.h"
#include "platform/db/streamed_rows.h"
#include "platform/db/table_text.h"
#include "platform/db/unit_of_work.h"
#include "platform/text/number_text.h"
#include "platform/text/rounding.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace vem::db {

using table_text::numberOf;

// ---- filter ----

void Table::applyFilterText(const QString& text, bool on)
{
    std::shared_ptr<Filter> parsed;
    if (on && isOpen() && !text.trimmed().isEmpty())
        parsed = std::make_shared<Filter>(Filter::parse(text, m_columns, textOrder()));
    const bool sameFilter = filterInForce() && parsed && text == m_filterText;
    m_filterText = text;
    m_filtered = on;
    m_filter = parsed;
    if (!isOpen())
        return;
    if (m_loaded && !m_scope.filtered && !m_read.active()) {
        // Every row is held and current: the filter picks among them in memory.
        const int row = currentRow();
        rebuildView();
        const auto it = std::find(m_rows.view().begin(), m_rows.view().end(), row);
        m_bof = true;
        m_eof = m_rows.view().empty();
        setCurrent(it == m_rows.view().end() ? (m_rows.view().empty() ? -1 : 0) : int(it - m_rows.view().begin()), false);
    } else if (!(m_loaded && sameFilter)) {
        // The rows held were read through another filter, or none are held: they are read
        // through the new filter's WHERE (an index serves it), or all of them when it is off.
        invalidate(CursorAfterRead::SameValues);
        if (m_loaded) {
            m_bof = true;
            m_eof = m_rows.view().empty();
        }
    }
    notifyView();
    Q_EMIT afterScroll();
}

void Table::changeFilter(const QString& text, bool on)
{
    checkBrowseMode();
    try {
        applyFilterText(text, on);
    } catch (const FilterError&) {
        applyFilterText(text, false);
        throw;
    }
}

void Table::setFilter(const QString& text)
{
    const Step step(*this);
    changeFilter(text, m_filtered);
}

void Table::setFiltered(bool on)
{
    const Step step(*this);
    changeFilter(m_filterText, on);
}

// ---- locate ----

Table::ValueMatch Table::matchFor(int c, const QVariant& value, Qt::CaseSensitivity cs) const
{
    const Column& column = m_columns[c];
    ValueMatch m;
    m.column = c;
    m.kind = column.isText() ? ValueMatch::Text : column.type == ColumnType::Float ? ValueMatch::Float : ValueMatch::Number;
    m.wantNull = !value.isValid() || value.isNull();
    m.cs = cs;
    if (column.isText()) {
        m.text = value.toString();
    } else if (!m.wantNull && (column.isNumeric() || column.type == ColumnType::Boolean)) {
        m.number = value.typeId() == QMetaType::QString ? numberOf(Column{column.name, ColumnType::Text, 0}, value)
                                                        : value.toDouble();
    }
    m.single = float(m.number);
    return m;
}

bool Table::ValueMatch::hits(const RowStore& store, int row) const
{
    if (store.isNull(row, column))
        return wantNull;
    if (wantNull)
        return false;
    switch (kind) {
    case Text: return store.textView(row, column).compare(text, cs) == 0;
    case Float: return store.floatValue(row, column) == single;
    case Number: return store.number(row, column) == number;
    }
    return false;
}

std::pair<size_t, size_t> Table::textCandidates(const std::vector<int>& rows, int column, QStringView text) const
{
    const std::vector<int>& orderColumns = m_rows.orderColumns();
    if (orderColumns.empty() || orderColumns.front() != column || !m_columns[column].isText())
        return {0, rows.size()};
    const Collation& collation = collationOf(column);
    // NULL stands first in the order.
    const auto order = [&](int row) {
        return m_rows.store().isNull(row, column) ? -1 : collation.compare(m_rows.store().textView(row, column), text);
    };
    const auto first = std::partition_point(rows.begin(), rows.end(), [&](int row) { return order(row) < 0; });
    const auto last = std::partition_point(first, rows.end(), [&](int row) { return order(row) == 0; });
    return {size_t(first - rows.begin()), size_t(last - rows.begin())};
}

bool Table::locate(QStringView field, const QVariant& value, Qt::CaseSensitivity cs)
{
    const Step step(*this);
    checkBrowseMode();
    ensureLoaded();
    const ValueMatch match = matchFor(requireColumn(field), value, cs);
    // By the column the rows are ordered by (a code read by a barcode reader): only the rows the
    // collation takes as equal can hold the text exactly, and they are found by halving. Should
    // none hold it (an order from the server that the collation does not reproduce), every row
    // is searched as below. While rows still come, they are searched as they come instead.
    if (match.kind == ValueMatch::Text && !match.wantNull && cs == Qt::CaseSensitive && !m_read.active()) {
        const auto [first, last] = textCandidates(m_rows.view(), match.column, match.text);
        for (size_t i = first; i < last; ++i) {
            if (match.hits(m_rows.store(), m_rows.view()[i])) {
                m_bof = m_eof = false;
                setCurrent(int(i));
                return true;
            }
        }
        if (first == 0 && last == m_rows.view().size())
            return false;
    }
    const int found = firstInView([&](int row) { return match.hits(m_rows.store(), row); });
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(found);
    return true;
}

bool Table::locate(const QStringList& fields, const QVariantList& values, Qt::CaseSensitivity cs)
{
    const Step step(*this);
    if (fields.size() != values.size())
        throw UsageError(QStringLiteral("%1: %2 fields located by %3 values").arg(m_tableName).arg(fields.size()).arg(values.size()));
    checkBrowseMode();
    ensureLoaded();
    std::vector<ValueMatch> matches;
    for (qsizetype i = 0; i < fields.size(); ++i)
        matches.push_back(matchFor(requireColumn(fields[i]), values[i], cs));
    const int found = firstInView(
        [&](int r) { return std::all_of(matches.begin(), matches.end(), [&](const ValueMatch& m) { return m.hits(m_rows.store(), r); }); });
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(found);
    return true;
}

bool Table::locatePrefix(QStringView field, const QString& prefix, Qt::CaseSensitivity cs)
{
    const Step step(*this);
    checkBrowseMode();
    ensureLoaded();
    const int c = requireColumn(field);
    const int found = firstInView([&](int r) {
        const QString s = m_columns[c].isText() ? QString() : m_rows.store().isNull(r, c) ? QString() : textOf(m_columns[c], m_rows.store().value(r, c));
        const QStringView v = m_columns[c].isText() ? m_rows.store().textView(r, c) : QStringView(s);
        return v.startsWith(prefix, cs);
    });
    if (found < 0)
        return false;
    m_bof = m_eof = false;
    setCurrent(found);
    return true;
}

bool Table::findNearest(const QVariantList& values)
{
    const Step step(*this);
    checkBrowseMode();
    ensureLoaded();
    // The rows come in this order: read on until one at or after the values has come.
    while (m_read.active() && (m_rows.view().empty() || m_rows.compareToValues(m_rows.view().back(), values) < 0))
        readOn(readStep());
    if (m_rows.view().empty())
        return false;
    const auto it = std::lower_bound(m_rows.view().begin(), m_rows.view().end(), values,
                                     [this](int row, const QVariantList& v) { return m_rows.compareToValues(row, v) < 0; });
    const int index = it == m_rows.view().end() ? int(m_rows.view().size()) - 1 : int(it - m_rows.view().begin());
    m_bof = m_eof = false;
    setCurrent(index);
    return true;
}

// ---- master-detail ----

void Table::masterScrolled()
{
    const Step step(*this);
    // A slot: whatever goes wrong while following the master is routed, never thrown through
    // the master's signal.
    try {
        masterMoved();
    } catch (...) {
        routeError(this, std::current_exception());
    }
}

void Table::masterMoved()
{
    followMaster(false);
}

void Table::followMaster(bool linkChanged)
{
    if (!isOpen())
        return;
    // An edit that cannot be posted and is given up (cancelled) does not stop the detail from
    // following: its rows belong to the master's previous row. The error is thrown afterwards.
    std::exception_ptr notEnded;
    try {
        checkBrowseMode();
    } catch (...) {
        if (m_state != TableState::Browse)
            throw; // still editing: the rows stay for the edit
        notEnded = std::current_exception();
    }
    const auto rethrowNotEnded = [&] {
        if (notEnded)
            std::rethrow_exception(notEnded);
    };
    const bool linked = linkInForce();
    if (m_loaded && !m_scope.linked && !linked) {
        // No link, now or for the rows held (read through the filter alone): they stay.
        rebuildView();
        readThrough(0);
        m_bof = true;
        m_eof = m_rows.view().empty();
        setCurrent(m_rows.view().empty() ? -1 : 0, false);
        notifyView();
        Q_EMIT afterScroll();
        rethrowNotEnded();
        return;
    }
    if (!linked) {
        if (!m_loaded && !linkChanged) {
            rethrowNotEnded();
            return; // nothing read, nothing to follow
        }
        // The link ended: every row is read at next use.
        markStale(CursorAfterRead::SameValues);
    } else {
        // Only the master's rows, read now.
        markStale(CursorAfterRead::First);
        try {
            ensureLoaded();
        } catch (...) {
            // The detail shows nothing rather than another master's rows (unless a slot run
            // while the read failed has read the master's rows meanwhile).
            if (!m_loaded)
                showNoRows();
            notifyView();
            Q_EMIT afterScroll();
            throw;
        }
        m_bof = true;
        m_eof = m_rows.view().empty();
    }
    notifyView();
    Q_EMIT afterScroll();
    rethrowNotEnded();
}

void Table::connectMaster()
{
    if (m_masterLink)
        disconnect(m_masterLink);
    if (m_masterSource && m_masterSource->table())
        m_masterLink = connect(m_masterSource->table(), &Table::afterScroll, this, &Table::masterScrolled);
}

void Table::setMasterSource(DataSource* source)
{
    const Step step(*this);
    checkBrowseMode();
    m_masterSource = source;
    connectMaster();
    followMaster(true);
}

void Table::setMasterFields(const QString& names)
{
    const Step step(*this);
    checkBrowseMode();
    m_masterFields = names;
    followMaster(true);
}

void Table::setDetailFields(const QString& names)
{
    const Step step(*this);
    checkBrowseMode();
    m_detailFields = names;
    followMaster(true);
}

TableView Table::view() const
{
    return TableView{m_indexFieldNames, m_filterText, m_filtered, m_masterSource, m_masterFields, m_detailFields};
}

void Table::setView(const TableView& view)
{
    const Step step(*this);
    checkBrowseMode();
    const bool linkChanged = view.masterSource != m_masterSource || view.masterFields != m_masterFields
                             || view.detailFields != m_detailFields;
    const bool filterChanged = view.filter != m_filterText || view.filtered != m_filtered;
    if (linkChanged) {
        // Set without following, so that the rows are read once below, not at each step.
        m_masterSource = view.masterSource;
        m_masterFields = view.masterFields;
        m_detailFields = view.detailFields;
        connectMaster();
        // Rows read through the previous link are one master's rows: no new filter or link
        // can pick among them in memory. A link coming into force reads its master's rows only
        // (by the detail's index), however many rows were held before: no sorting, no keeping
        // of every master's rows.
        if (m_loaded && (m_scope.linked || linkInForce()))
            markStale(CursorAfterRead::SameValues);
    }
    setIndexFieldNames(view.indexFieldNames);
    if (filterChanged) {
        changeFilter(view.filter, view.filtered); // reads through the link as it stands now
    } else if (linkChanged) {
        followMaster(true);
    }
}

// ---- controls ----

void Table::disableControls()
{
    ++m_disabledControls;
}

void Table::enableControls()
{
    const Step step(*this);
    if (m_disabledControls > 0 && --m_disabledControls == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        tellControls(&Table::viewChanged);
        tellControls(&Table::stateChanged);
    }
}

void Table::tellControls(void (Table::*signal)()) const
{
    ++m_controlSignals;
    Q_EMIT(const_cast<Table*>(this)->*signal)();
}

void Table::notifyView()
{
    if (m_disabledControls > 0)
        m_pendingNotify = true;
    else
        tellControls(&Table::viewChanged);
}

void Table::notifyCurrent()
{
    if (m_disabledControls > 0)
        m_pendingNotify = true;
    else
        tellControls(&Table::currentChanged);
}

void Table::setState(TableState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_disabledControls > 0)
        m_pendingNotify = true;
    else
        tellControls(&Table::stateChanged);
}

} // namespace vem::db
