// A data grid on the (offscreen) screen, as a dialog shows a table: the table figures time what
// the user waits for, the rows of its first screen painted, and a scroll to its last row painted.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

namespace vem::data {
struct TableDef;
}
namespace vem::db {
class DataSource;
}
namespace vem::forms {
class DbGrid;
}

namespace vem::bench {

class GridScreen : public QObject {
public:
    GridScreen();
    ~GridScreen() override;

    vem::forms::DbGrid& grid() { return *m_grid; }
    //! A column for every column of `def` but the pictures, as a list dialog shows them.
    void setColumnsOf(const vem::data::TableDef& def);
    //! Binds the grid to `source` (null: to none). A shown grid shows its rows at once.
    void bind(vem::db::DataSource* source);

    //! Shows the grid when hidden and returns once a paint of its rows has ended. Throws
    //! BenchError when the grid paints nothing.
    void showAndPaint();
    //! Returns once the changes made to the shown rows (a refresh, a filter) are painted.
    void paintChanges();
    //! Scrolls to the last row, as the scroll bar dragged to its end, and returns once it is painted.
    void scrollToLastAndPaint();
    //! Paints the rows on the screen again, now.
    void repaint();
    //! Back to the first row, painted (not a figure: the state a run starts from).
    void scrollToFirst();
    void hide();

    //! Rows the model holds.
    int rowCount() const;
    //! Model rows painted in the viewport now, the last one partly shown included: [first, last].
    std::pair<int, int> rowsOnScreen() const;
    //! Rows a full screen shows; known once the grid was shown.
    int screenRows() const;
    //! The cell texts of `field` in the rows on the screen now.
    QStringList textsOnScreen(const QString& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    //! After work that asked for a paint (or not): delivers the events waiting, and paints when
    //! nothing did, so that the rows on screen are painted once the call returns.
    void waitForPaint(int paintsBefore);

    std::unique_ptr<vem::forms::DbGrid> m_grid;
    int m_paints = 0;
};

} // namespace vem::bench
