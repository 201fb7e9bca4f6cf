// Columns and roles of the grid models.
#include "platform/forms/grid_model.h"

#include "platform/forms/colors.h"

#include <QFont>

namespace vem::forms {

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    // Resetting around the change makes attached views query the columns and every cell again.
    beginResetModel();
    m_columns = columns;
    // Counts column changes; columnsChanged runs inside the reset so subclasses can adjust before
    // views ask again.
    ++m_columnsGeneration;
    columnsChanged();
    endResetModel();
}

int GridModel::columnOf(QStringView field) const
{
    // Case-insensitive and first match wins; -1 when no column has the field.
    for (int i = 0; i < m_columns.size(); ++i)
        if (field.compare(m_columns[i].field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GridModel::setColumnColor(int column, const QColor& color)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].color = color;
    const int rows = rowCount();
    // No signal for an empty model, since index(rows - 1, column) would be invalid.
    if (rows > 0)
        Q_EMIT dataChanged(index(0, column), index(rows - 1, column), {Qt::BackgroundRole});
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const GridColumn& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cellText(index.row(), index.column());
    // The column's horizontal alignment is always combined with vertical centering.
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    // An invalid color yields an empty value, so the view keeps its default background.
    case Qt::BackgroundRole: return column.color.isValid() ? QVariant(column.color) : QVariant();
    case FieldNameRole: return column.field;
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const GridColumn& column = m_columns[section];
    switch (role) {
    case Qt::DisplayRole: return column.title;
    case Qt::TextAlignmentRole: return QVariant::fromValue(column.titleAlignment | Qt::AlignVCenter);
    case Qt::ForegroundRole: return navy();
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    case FieldNameRole: return column.field;
    default: return {};
    }
}

} // namespace vem::forms
