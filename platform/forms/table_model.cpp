// The rows of a table object as a grid model.
#include "platform/forms/table_model.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/ui/exceptions.h"

namespace vem::forms {

using vem::db::TableState;

TableModel::TableModel(QObject* parent)
    : GridModel(parent)
{
}

vem::db::Table* TableModel::table() const
{
    return m_source ? m_source->table() : nullptr;
}

void TableModel::setDataSource(vem::db::DataSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source) {
        connect(source, &vem::db::DataSource::tableChanged, this, &TableModel::connectTable);
        connect(source, &vem::db::DataSource::enabledChanged, this, &TableModel::resetRows);
    }
    connectTable();
}

void TableModel::connectTable()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (vem::db::Table* t = table()) {
        m_connections << connect(t, &vem::db::Table::viewChanged, this, &TableModel::rowsChanged)
                      << connect(t, &vem::db::Table::stateChanged, this, &TableModel::stateChanged)
                      << connect(t, &vem::db::Table::currentChanged, this, &TableModel::currentChanged)
                      << connect(t, &vem::db::Table::rowsAdded, this, &TableModel::rowsAdded)
                      << connect(t, &QObject::destroyed, this, &TableModel::resetRows);
    }
    resetRows();
}

void TableModel::setPaused(bool on)
{
    if (m_paused == on)
        return;
    m_paused = on;
    resetRows();
}

bool TableModel::isActive() const
{
    const vem::db::Table* t = table();
    return !m_paused && m_source && m_source->isEnabled() && t && t->isOpen();
}

bool TableModel::isInserting() const
{
    return isActive() && table()->state() == TableState::Insert;
}

int TableModel::insertRow() const
{
    return std::max(table()->recNo() - 1, 0);
}

void TableModel::columnsChanged()
{
    mapColumns();
    rememberCursorRow();
}

void TableModel::mapColumns()
{
    // A table learns its columns when it opens; the map is made again at every reset, which
    // every opening and closing goes through, and not at a replacement of the rows.
    m_tableColumns.assign(size_t(columns().size()), -1);
    if (!isActive())
        return;
    for (int i = 0; i < columns().size(); ++i)
        if (const auto c = table()->columnIndex(columns()[i].field))
            m_tableColumns[size_t(i)] = *c;
}

void TableModel::resetRows()
{
    beginResetModel();
    m_active = false;
    m_rows = 0;
    m_shownInsertRow = -1;
    vem::ui::runGuarded(m_errorSender ? m_errorSender : this, [this] {
        if (!isActive())
            return;
        // The grid shows the rows read so far, the first screen at least; the rest join the
        // end as they come (rowsAdded).
        m_rows = table()->rowsInViewRead();
        if (isInserting()) {
            m_shownInsertRow = insertRow();
            ++m_rows;
        }
        m_active = true;
    });
    columnsChanged();
    endResetModel();
}

void TableModel::showNoRows()
{
    beginResetModel();
    m_active = false;
    m_rows = 0;
    m_shownInsertRow = -1;
    endResetModel();
}

void TableModel::rowsChanged()
{
    // Reset unless rows of a browsing table are replaced by rows of the same table: no editor
    // is open then (a cell opens one only once the row is in edit), nor an insert shown.
    if (!m_active || !isActive() || m_shownInsertRow >= 0 || table()->state() != TableState::Browse) {
        resetRows();
        return;
    }
    int rows = 0;
    const bool read = vem::ui::runGuarded(m_errorSender ? m_errorSender : this, [&] {
        rows = table()->rowsInViewRead();
    });
    if (!read) {
        showNoRows(); // reported once: not read again here
        return;
    }
    m_replacing = true;
    if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    } else if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    m_replacing = false;
    rememberCursorRow();
    if (m_rows > 0 && !columns().isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, int(columns().size()) - 1));
    Q_EMIT rowsReplaced();
}

void TableModel::rowsAdded()
{
    if (!m_active || !isActive())
        return;
    const int rows = table()->rowsInViewRead() + (m_shownInsertRow >= 0 ? 1 : 0);
    if (rows <= m_rows)
        return;
    beginInsertRows({}, m_rows, rows - 1);
    m_rows = rows;
    endInsertRows();
}

bool TableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_active && isActive() && !table()->allRowsRead();
}

void TableModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        vem::ui::runGuarded(m_errorSender ? m_errorSender : this, [this] { table()->readMoreRows(); });
}

void TableModel::readAllRows()
{
    if (m_active && isActive())
        table()->readAllRows(); // they join through rowsAdded
}

void TableModel::stateChanged()
{
    if (isActive() != m_active) {
        resetRows();
        return;
    }
    if (!m_active)
        return;
    const bool inserting = isInserting();
    if (inserting && m_shownInsertRow < 0) {
        const int row = insertRow();
        beginInsertRows({}, row, row);
        m_shownInsertRow = row;
        ++m_rows;
        endInsertRows();
    } else if (!inserting && m_shownInsertRow >= 0) {
        resetRows(); // posted or cancelled: the rows are read again anyway
    } else {
        currentChanged();
    }
}

void TableModel::currentChanged()
{
    if (!m_active)
        return;
    rememberCursorRow();
    const int row = cursorRow();
    if (row >= 0 && row < m_rows && !columns().isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(columns().size()) - 1));
}

void TableModel::rememberCursorRow()
{
    // While a row is inserted, the table gives the new row's values for the current position;
    // the stored row shown under it is taken from here, as it was when the table last browsed.
    // Only from rows read: after a failed read (reported already) the table is not read again
    // here, where a failure would leave the signal of the table that called.
    if (!m_active || !isActive() || table()->state() != TableState::Browse)
        return;
    const int recNo = table()->recNo();
    m_cursorTexts.clear();
    for (int c : m_tableColumns)
        m_cursorTexts << (c >= 0 && recNo > 0 ? table()->stringAt(recNo, c) : QString());
}

int TableModel::cursorRow() const
{
    if (!m_active)
        return -1;
    if (m_shownInsertRow >= 0)
        return m_shownInsertRow;
    return table()->recNo() - 1;
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QString TableModel::cellText(int row, int column) const
{
    const int c = m_tableColumns[size_t(column)];
    if (!m_active || c < 0)
        return {};
    const vem::db::Table* t = table();
    if (m_shownInsertRow < 0)
        return t->stringAt(row + 1, c);
    if (row == m_shownInsertRow)
        return t->stringAt(t->recNo(), c); // the new row's values
    if (row < m_shownInsertRow)
        return t->stringAt(row + 1, c);
    return row == t->recNo() ? m_cursorTexts.value(column) : t->stringAt(row, c);
}

void TableModel::moveCursorTo(int row)
{
    vem::db::Table* t = table();
    if (!m_active || row == cursorRow() || row < 0 || row >= m_rows)
        return;
    if (t->state() == TableState::Browse) {
        t->moveTo(row + 1);
        return;
    }
    // Post (or drop) the edit first, then find the pointed row again: the posted row may have
    // joined the view, left it, or moved to its place in the order.
    const int before = t->recordCount();
    const bool inserting = t->state() == TableState::Insert;
    const int edited = inserting ? -1 : t->recNo() - 1;
    int target = inserting && row > m_shownInsertRow ? row - 1 : row;
    if (t->isModified())
        t->post();
    else
        t->cancel();
    const int after = t->recordCount();
    const int placed = t->recNo() - 1;
    if (inserting) {
        if (after == before + 1 && placed <= target)
            ++target;
    } else if (edited >= 0 && after <= before) {
        if (edited < target)
            --target;
        if (after == before && placed <= target)
            ++target;
    }
    t->moveTo(target + 1);
}

void TableModel::writeCell(int row, int column, const QString& text)
{
    vem::db::Table* t = table();
    const int c = column >= 0 && column < int(m_tableColumns.size()) ? m_tableColumns[size_t(column)] : -1;
    if (!m_active || c < 0)
        return;
    if (row != cursorRow())
        moveCursorTo(row);
    if (t->state() != TableState::Edit && t->state() != TableState::Insert)
        t->edit();
    const vem::db::Column& col = t->columns()[c];
    if (text.isEmpty() && !col.isText())
        t->setNull(col.name);
    else
        t->setValue(col.name, text);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = GridModel::flags(index);
    if (!index.isValid() || m_readOnly || !m_active)
        return f;
    const int c = m_tableColumns[size_t(index.column())];
    if (c >= 0 && table()->columns()[c].type != vem::db::ColumnType::Blob)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    return vem::ui::runGuarded(m_errorSender ? m_errorSender : this,
                               [&] { writeCell(index.row(), index.column(), value.toString()); });
}

} // namespace vem::forms
