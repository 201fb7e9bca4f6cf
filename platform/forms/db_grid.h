// A grid over the rows of a table object, or over a query's result.
#pragma once

#include "platform/forms/field_link.h"
#include "platform/forms/grid_model.h"
#include "platform/forms/query_model.h"

#include <QPointer>
#include <QTableView>

class QLineEdit;

namespace vem::forms {

class TableModel;

//! Over a data source, the grid shows the table's rows (TableModel) and its current row is the
//! table's cursor, both ways: choosing a row (click, arrow keys) moves the cursor (a pending
//! edit is posted first), and every move of the cursor, from any control or code, moves the
//! grid. A move that the table refuses leaves the grid on the cursor's row.
//!
//! Editable (not read-only), a key or a double click on a cell puts the table into edit state
//! (a refused row lock opens no editor); the cell's text is written into the row when the cell
//! is left, and the row is posted when the grid leaves it. Insert starts a new row, Ctrl+Delete
//! deletes the current row (the table's BeforeDelete asks), Escape outside a cell cancels the
//! row's edit. Errors are routed through vem::ui with the grid as sender.
//!
//! Over a QueryModel, the grid shows its rows read-only; currentRow() is the chosen row (the
//! first one after the rows were read).
//!
//! Columns: field, title, width in pixels, alignment of cells and title, tint; titles bold
//! navy. The layout stays while the rows change (a master move, a refresh, a filter, another
//! data source): widths as the user left them, the titles not measured again, and the current
//! column. A window closed and opened again shows the first column (the horizontal scroll bar at
//! its start), the current row staying. The inherited doubleClicked() signal comes after the row it names became current; it
//! needs a row under the mouse, viewportDoubleClicked() does not.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSource(vem::db::DataSource* source);
    vem::db::DataSource* dataSource() const { return m_link.dataSource(); }
    //! Shows a query's rows instead of a table's; the grid does not own the model.
    void setQueryModel(QueryModel* model);
    QueryModel* queryModel() const { return m_queryModel; }
    TableModel* tableModel() const { return m_tableModel; }
    //! The model shown, either kind.
    GridModel* gridModel() const;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    //! The first column showing `field` (letter case ignored); -1 when none does.
    int columnOf(QStringView field) const;
    //! Tints a column at run time (the column searches tint the chosen one); an invalid colour
    //! takes the tint away. Fits std::function<void(int gridColumn, const QColor&)>.
    void setColumnColor(int column, const QColor& color);
    QColor columnColor(int column) const;

    //! Read-only grids select whole rows and open no editor.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

    //! The row shown as current; -1 when there is none.
    int currentRow() const;
    //! Whether the grid shows any row: a bound table or a query with rows.
    bool showsRows() const;
    FieldLink& link() { return m_link; }

Q_SIGNALS:
    //! Every double click of the left button in the viewport: on a row (after doubleClicked()),
    //! below the last row, or in a grid that shows no row. A handler that acts on the current
    //! row asks showsRows() first.
    void viewportDoubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class GridDelegate;
    //! Writes the controls' pending values, then moves the table; errors routed, false on any.
    bool moveTableTo(int row);
    bool startCellEdit(const QModelIndex& index);
    void editorOpened(QLineEdit* editor);
    void editorClosed();
    void writeEditor();
    void showCursor();
    void queryReset();
    void applyColumns();
    void updateEditing();
    void rowsReplaced();

    FieldLink m_link;
    TableModel* m_tableModel;
    QPointer<QueryModel> m_queryModel;
    QList<GridColumn> m_columns;
    QPointer<QLineEdit> m_editor;
    bool m_readOnly = false;
    bool m_followingTable = false;
    int m_column = 0; // the current column, kept while a reset leaves no current index
};

} // namespace vem::forms
