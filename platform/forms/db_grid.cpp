// A grid over a table object or a query.
#include "platform/forms/db_grid.h"

#include "platform/db/data_source.h"
#include "platform/db/table.h"
#include "platform/forms/query_model.h"
#include "platform/forms/table_model.h"
#include "platform/ui/exceptions.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

namespace vem::forms {

using vem::db::TableState;

// Opens a cell's editor only once the row is locked, and keeps what the user typed when the
// row's values are shown again.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_grid->startCellEdit(index))
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            m_grid->editorOpened(edit);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->isModified())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Only what the user typed since the cell's text was last written goes into the row.
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (edit && !edit->isModified())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
        if (edit)
            edit->setModified(false);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        m_grid->editorClosed();
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    DbGrid* m_grid;
};

// The column titles' size hint, kept while the columns stay: every reset of the rows would
// otherwise measure all the titles again when the view lays itself out.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        connect(this, &QHeaderView::sectionCountChanged, this, [this] { m_hint.reset(); });
    }

    QSize sizeHint() const override
    {
        const auto* grid = qobject_cast<const GridModel*>(model());
        if (!grid)
            return QHeaderView::sizeHint();
        if (!m_hint || m_generation != grid->columnsGeneration()) {
            m_hint = QHeaderView::sizeHint();
            m_generation = grid->columnsGeneration();
        }
        return *m_hint;
    }

    void setModel(QAbstractItemModel* model) override
    {
        m_hint.reset();
        QHeaderView::setModel(model);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            m_hint.reset();
        return QHeaderView::event(e);
    }

    // Qt sets the title colour the model gives on a copy of the palette, a new palette at every
    // section painted, while the style keeps each section it draws under its palette: it would
    // draw every section again and fill its cache with them. One palette is kept per colour.
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QBrush& text = option->palette.brush(QPalette::ButtonText);
        if (m_sectionBase.cacheKey() != palette().cacheKey() || m_sectionPalette.brush(QPalette::ButtonText) != text) {
            m_sectionBase = palette();
            m_sectionPalette = m_sectionBase;
            m_sectionPalette.setBrush(QPalette::ButtonText, text);
        }
        if (option->palette == m_sectionPalette) {
            const QPalette::ColorGroup group = option->palette.currentColorGroup(); // an inactive window's
            option->palette = m_sectionPalette;
            option->palette.setCurrentColorGroup(group);
        }
    }

private:
    mutable std::optional<QSize> m_hint;
    mutable quint64 m_generation = 0;
    mutable QPalette m_sectionBase, m_sectionPalette;
};

DbGrid::DbGrid(QWidget* parent)
    : QTableView(parent), m_link(this), m_tableModel(new TableModel(this))
{
    m_tableModel->setErrorSender(this);
    m_tableModel->setPaused(true); // until the grid is shown
    setItemDelegate(new GridDelegate(this));
    setHorizontalHeader(new GridHeader(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(8);
    m_link.read = [this] { showCursor(); };
    m_link.write = [this] { writeEditor(); };
    setModel(m_tableModel);
    connect(m_tableModel, &TableModel::rowsReplaced, this, &DbGrid::rowsReplaced);
    updateEditing();
}

GridModel* DbGrid::gridModel() const
{
    return m_queryModel ? static_cast<GridModel*>(m_queryModel.data()) : m_tableModel;
}

void DbGrid::setDataSource(vem::db::DataSource* source)
{
    const bool fromQuery = m_queryModel;
    if (fromQuery) {
        disconnect(m_queryModel, nullptr, this, nullptr);
        m_queryModel = nullptr;
        setModel(m_tableModel);
    }
    // The model follows the table before the grid looks for the cursor's row in it.
    m_tableModel->setDataSource(source);
    m_link.setDataSource(source);
    // The table model keeps its columns across sources (it maps them to the new table itself),
    // and the header its sections: only a model newly set needs the columns.
    if (fromQuery)
        applyColumns();
    else
        showCursor();
}

void DbGrid::setQueryModel(QueryModel* model)
{
    m_tableModel->setDataSource(nullptr);
    m_link.setDataSource(nullptr);
    if (m_queryModel)
        disconnect(m_queryModel, nullptr, this, nullptr);
    m_queryModel = model;
    setModel(model ? static_cast<QAbstractItemModel*>(model) : m_tableModel);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, &DbGrid::queryReset);
    applyColumns();
    updateEditing();
    queryReset();
}

void DbGrid::setColumns(const QList<GridColumn>& columns)
{
    m_columns = columns;
    applyColumns();
}

void DbGrid::applyColumns()
{
    gridModel()->setColumns(m_columns);
    for (int i = 0; i < m_columns.size(); ++i) {
        setColumnWidth(i, m_columns[i].width);
        horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
    }
    showCursor();
}

int DbGrid::columnOf(QStringView field) const
{
    return gridModel()->columnOf(field);
}

void DbGrid::setColumnColor(int column, const QColor& color)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].color = color;
    gridModel()->setColumnColor(column, color);
}

QColor DbGrid::columnColor(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].color : QColor();
}

void DbGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    updateEditing();
}

void DbGrid::updateEditing()
{
    const bool editable = !m_readOnly && !m_queryModel;
    m_tableModel->setReadOnly(!editable);
    m_link.setReadOnly(!editable);
    setSelectionBehavior(editable ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
}

int DbGrid::currentRow() const
{
    if (!m_queryModel)
        return m_tableModel->cursorRow();
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

bool DbGrid::showsRows() const
{
    return gridModel()->rowCount() > 0;
}

void DbGrid::showCursor()
{
    if (m_queryModel)
        return;
    const int row = m_tableModel->cursorRow();
    m_followingTable = true;
    if (row < 0) {
        setCurrentIndex({});
    } else if (currentIndex().row() != row || !currentIndex().isValid()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : m_column;
        const QModelIndex index = m_tableModel->index(row, std::clamp(column, 0, std::max(m_tableModel->columnCount() - 1, 0)));
        setCurrentIndex(index);
        scrollTo(index);
    }
    m_followingTable = false;
}

void DbGrid::rowsReplaced()
{
    // Other rows stand where the old ones stood: the cursor's row is shown, as after a reset
    // (showCursor() scrolls to a row it moves to; a grid scrolled away from an unmoved current
    // row is brought back to it).
    showCursor();
    if (currentIndex().isValid() && verticalScrollBar()->value() > 0)
        scrollTo(currentIndex());
}

void DbGrid::queryReset()
{
    if (m_queryModel && m_queryModel->rowCount() > 0)
        setCurrentIndex(m_queryModel->index(0, 0));
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    if (m_followingTable || m_queryModel || m_tableModel->isReplacingRows() || !current.isValid()
        || current.row() == previous.row())
        return;
    if (current.row() == m_tableModel->cursorRow())
        return;
    if (!moveTableTo(current.row()))
        showCursor();
}

bool DbGrid::moveTableTo(int row)
{
    return vem::ui::runGuarded(this, [&] {
        if (!FieldLink::updateRecord(m_link.dataSource()))
            throw vem::db::SilentAbort();
        m_tableModel->moveCursorTo(row);
    });
}

bool DbGrid::startCellEdit(const QModelIndex& index)
{
    if (m_queryModel || m_readOnly)
        return false;
    if (index.row() != m_tableModel->cursorRow())
        return false;
    return m_link.startEdit();
}

void DbGrid::editorOpened(QLineEdit* editor)
{
    m_editor = editor;
    const int column = currentIndex().column();
    const vem::db::Table* table = m_tableModel->table();
    if (table && column >= 0 && column < m_columns.size()) {
        if (const auto c = table->columnIndex(m_columns[column].field)) {
            const vem::db::Column& col = table->columns()[*c];
            if (col.type == vem::db::ColumnType::Char && col.width > 0)
                editor->setMaxLength(col.width);
        }
    }
    connect(editor, &QLineEdit::textEdited, this, [this] { m_link.setModified(); });
}

void DbGrid::editorClosed()
{
    m_editor = nullptr;
    m_link.setModified(false);
}

void DbGrid::writeEditor()
{
    if (m_editor && currentIndex().isValid()) {
        m_tableModel->writeCell(currentIndex().row(), currentIndex().column(), m_editor->text());
        m_editor->setModified(false);
    }
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    vem::db::Table* table = m_tableModel->table();
    const bool editable = !m_readOnly && !m_queryModel && table && m_link.canModify();
    const bool editing = table && (table->state() == TableState::Edit || table->state() == TableState::Insert);
    if (editable && event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        vem::ui::runGuarded(this, [&] {
            if (FieldLink::updateRecord(m_link.dataSource()))
                table->insert();
        });
    } else if (editable && event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        vem::ui::runGuarded(this, [&] { table->deleteRow(); });
    } else if (editing && event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
        vem::ui::runGuarded(this, [&] { table->cancel(); });
    } else if (editable && !editing && state() != QAbstractItemView::EditingState && currentIndex().isValid()
               && FieldLink::changesText(event) && !event->text().isEmpty() && event->text().front().isPrint()
               && editTriggers().testFlag(QAbstractItemView::AnyKeyPressed)) {
        // The row is locked before the editor opens: a lock question, and the rows read again
        // after its "Igen", come between the key and the editor, which then still gets the key.
        if (startCellEdit(currentIndex()))
            QTableView::keyPressEvent(event);
        else
            event->accept();
        return;
    } else {
        QTableView::keyPressEvent(event);
        return;
    }
    event->accept();
}

QModelIndex DbGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+End: the last row is the table's last, also while its rows still come.
    if (cursorAction == MoveEnd && (modifiers & Qt::ControlModifier) && !m_queryModel)
        vem::ui::runGuarded(this, [this] { m_tableModel->readAllRows(); });
    return QTableView::moveCursor(cursorAction, modifiers);
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    // A control that could not write its value kept the focus: the click must not move rows.
    if (FieldLink::focusHeldByPendingEdit()) {
        event->accept();
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (m_queryModel || !pressed.isValid() || pressed.row() == m_tableModel->cursorRow()) {
        QTableView::mousePressEvent(event);
        return;
    }
    // Another row: move the table first. Posting the row being left may read the rows again
    // and move them about, so the press goes on at the row reached, not at the old position.
    const bool moved = moveTableTo(pressed.row());
    const int row = m_tableModel->cursorRow();
    if (!moved || row < 0) {
        showCursor();
        event->accept();
        return;
    }
    // The press selects the row itself, as a press on a row not yet selected (no editor).
    const QModelIndex reached = m_tableModel->index(row, pressed.column());
    m_followingTable = true;
    selectionModel()->clear();
    m_followingTable = false;
    const QPointF at(event->position().x(), visualRect(reached).center().y());
    QMouseEvent press(event->type(), at, event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QTableView::mousePressEvent(&press);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // As for a press: a control that could not write its value keeps the focus, and the click
    // does nothing.
    if (FieldLink::focusHeldByPendingEdit()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT viewportDoubleClicked();
}

void DbGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    m_tableModel->setPaused(false);
    showCursor();
}

void DbGrid::hideEvent(QHideEvent* event)
{
    QTableView::hideEvent(event);
    if (!isVisible())
        m_tableModel->setPaused(true);
    // Its window closed, not minimised (a spontaneous hide) nor another page of a tab shown: the
    // window opened again shows the list from its first column, wherever this opening left the
    // current column (Ctrl+End, End, a click) and the scroll bar. Set now, while nothing paints:
    // at the show it would cost the first screen a second painting.
    if (!event->spontaneous() && !window()->isVisible()) {
        m_column = 0;
        if (currentIndex().isValid() && currentIndex().column() != 0) {
            m_followingTable = true;
            setCurrentIndex(currentIndex().siblingAtColumn(0));
            m_followingTable = false;
        }
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    }
}

} // namespace vem::forms
