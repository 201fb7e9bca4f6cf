// A data grid on the screen.
#include "bench/bench_table/grid_screen.h"

#include "bench/common/server_options.h"
#include "data/schema/schema.h"
#include "platform/db/data_source.h"
#include "platform/forms/db_grid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace vem::bench {

namespace {
// The size of a list dialog's grid: about twenty rows and ten columns in view.
constexpr int gridWidth = 900;
// Width and height in pixels of the grid, and the width given to each column.
constexpr int gridHeight = 420;
constexpr int columnWidth = 90;
} // namespace

// From here on, eventFilter counts every paint of the viewport; waitForPaint compares the count
// before and after work.
GridScreen::GridScreen()
    : m_grid(std::make_unique<vem::forms::DbGrid>())
{
    m_grid->resize(gridWidth, gridHeight);
    m_grid->setReadOnly(true);
    m_grid->viewport()->installEventFilter(this);
}

GridScreen::~GridScreen()
{
    // Removed here, before m_grid and its viewport are destroyed after this body, so their last
    // events do not reach a filter whose object is being destroyed.
    m_grid->viewport()->removeEventFilter(this);
}

// Blob columns are left out, as bareSelectList leaves them out, so the grid and the bare side read
// the same columns. Each column gets its name in both of its first two places and a width of 90.
void GridScreen::setColumnsOf(const vem::data::TableDef& def)
{
    QList<vem::forms::GridColumn> columns;
    for (const vem::db::Column& c : def.columns)
        if (c.type != vem::db::ColumnType::Blob)
            columns.append({c.name, c.name, columnWidth});
    m_grid->setColumns(columns);
}

void GridScreen::bind(vem::db::DataSource* source)
{
    m_grid->setDataSource(source);
}

// Returns false so the paint still goes on to the viewport; only the count changes.
bool GridScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_grid->viewport())
        ++m_paints;
    return false;
}

void GridScreen::waitForPaint(int paintsBefore)
{
    // Delivers the waiting events first, and any paint they trigger raises m_paints. If none did,
    // repaint() paints at once; a count that is still unchanged means the viewport paints nothing,
    // which throws.
    QCoreApplication::processEvents();
    if (m_paints == paintsBefore)
        m_grid->viewport()->repaint();
    if (m_paints == paintsBefore)
        throw BenchError(QStringLiteral("the grid painted nothing"));
}

void GridScreen::showAndPaint()
{
    const int before = m_paints;
    // show() is only called on a hidden grid; a grid already shown is just waited on.
    if (!m_grid->isVisible())
        m_grid->show();
    waitForPaint(before);
}

void GridScreen::paintChanges()
{
    waitForPaint(m_paints);
}

void GridScreen::scrollToLastAndPaint()
{
    const int before = m_paints;
    QScrollBar* bar = m_grid->verticalScrollBar();
    const int from = bar->value();
    // As the user goes there: Ctrl+End, which reads the rows still coming first.
    m_grid->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(m_grid.get(), &end);
    // The key press goes to the focused grid, and scrollToBottom then makes sure the view ends at
    // the bottom.
    m_grid->scrollToBottom();
    // Rows that fit on one screen: the last one is painted already, and nothing moves.
    if (bar->value() != from)
        waitForPaint(before);
}

void GridScreen::repaint()
{
    m_grid->viewport()->repaint();
}

void GridScreen::scrollToFirst()
{
    // Ctrl+Home: the table's cursor goes to the first row with the grid's.
    m_grid->setFocus();
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::sendEvent(m_grid.get(), &home);
    m_grid->scrollToTop();
    // Delivers the events from the move, so the next timing starts with nothing pending.
    QCoreApplication::processEvents();
}

void GridScreen::hide()
{
    m_grid->hide();
    QCoreApplication::processEvents();
}

int GridScreen::rowCount() const
{
    return m_grid->model()->rowCount();
}

std::pair<int, int> GridScreen::rowsOnScreen() const
{
    // rowAt(0) below 0 means no row is painted, and {0, -1} makes callers' first..last loops run
    // zero times. When the bottom pixel row lies past the last row, the last model row ends the
    // range.
    const int first = m_grid->rowAt(0);
    if (first < 0)
        return {0, -1};
    const int last = m_grid->rowAt(m_grid->viewport()->height() - 1);
    return {first, last < 0 ? rowCount() - 1 : last};
}

int GridScreen::screenRows() const
{
    const int rowHeight = std::max(1, m_grid->verticalHeader()->defaultSectionSize());
    // Rounded up, so a partly shown row counts: a 400 pixel viewport with 30 pixel rows gives (400
    // + 29) / 30 = 14. The max keeps a zero section size from dividing by zero.
    return (m_grid->viewport()->height() + rowHeight - 1) / rowHeight;
}

QStringList GridScreen::textsOnScreen(const QString& field) const
{
    QStringList texts;
    // A field with no grid column gives an empty list.
    const int column = m_grid->columnOf(field);
    if (column < 0)
        return texts;
    const auto [first, last] = rowsOnScreen();
    for (int row = first; row <= last; ++row)
        texts << m_grid->model()->index(row, column).data().toString();
    return texts;
}

} // namespace vem::bench
