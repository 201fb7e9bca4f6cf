// What the grids share: their columns (field, title, width, alignment, tint) and the roles that
// show them, over rows that a derived model supplies as texts.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

namespace vem::forms {

//! One column of a grid.
struct GridColumn {
    QString field;
    QString title;
    int width = 64; //!< pixels
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
    QColor color; //!< cell background; invalid: the grid's own
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    //! data() and headerData() answer the column's field name under this role, so that code
    //! and tests find columns by name, never by number.
    static constexpr int FieldNameRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    //! Changes whenever setColumns() replaces the columns: the titles stay as they are in between.
    quint64 columnsGeneration() const { return m_columnsGeneration; }
    //! The first column showing `field` (letter case ignored); -1 when none does.
    int columnOf(QStringView field) const;
    //! Tints one column's cells; an invalid colour takes the tint away. Out of range: ignored.
    void setColumnColor(int column, const QColor& color);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    //! Titles bold and navy, aligned as the column says.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    //! The text of a cell; row and column are in range.
    virtual QString cellText(int row, int column) const = 0;
    //! Called after the columns were replaced, to look up their fields again.
    virtual void columnsChanged() {}

private:
    QList<GridColumn> m_columns;
    quint64 m_columnsGeneration = 0;
};

} // namespace vem::forms
