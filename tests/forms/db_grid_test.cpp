// Grids over a table object and over a grouped count: the grid's row and the table's cursor
// follow each other, columns by field name with widths, titles and tints, cells edited into
// the row and posted on leaving it, a new row shown until it is posted.
#include "platform/forms/colors.h"
#include "platform/forms/long_read_feedback.h"
#include "platform/forms/row_count.h"
#include "platform/forms/table_model.h"
#include "platform/ui/exceptions.h"
#include "tests/forms/demo_dialog.h"
#include "tests/support/dialog_script.h"
#include "tests/support/read_step.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

using namespace vem::test;
using vem::db::TableState;
using vem::forms::DbGrid;
using vem::forms::DbNavigator;
using vem::forms::GridModel;
using vem::ui::Answer;

namespace {
QStringList columnTexts(const QAbstractItemModel* model, int column)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, column).data().toString();
    return out;
}

void clickCell(DbGrid* grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The cell editor open now (a closed one lingers until it is deleted later).
QLineEdit* openEditor(DbGrid* grid)
{
    for (QLineEdit* e : grid->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types into the current cell of the grid: the first key opens the editor, Enter closes it.
void typeIntoCell(DbGrid* grid, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, text.left(1), Qt::NoModifier);
    QLineEdit* editor = openEditor(grid);
    QVERIFY(editor);
    for (const QChar c : text.mid(1))
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits after the editor saw the key
}

// Rows "S0001" to "S0500", more than a few steps of reading.
const QString fiveHundredRows[] = {
    QStringLiteral("CREATE TABLE Sor (MEGN CHAR(30) NULL, DB INT NULL, INDEX MEGN (MEGN)) ENGINE = InnoDB"),
    QStringLiteral("INSERT INTO Sor SELECT CONCAT('S', LPAD(seq, 4, '0')), seq FROM seq_1_to_500"),
};

// The five hundred rows of Sor by name, read 20 at a time, as a workstation shows them.
struct RowsStillComing {
    const vem::test::ReadStep step{20};
    Workstation ws;
    std::unique_ptr<vem::db::Table> rows;
    vem::db::DataSource source;
    explicit RowsStillComing(const vem::test::TestDatabase& db)
        : ws(db), rows(ws.table(QStringLiteral("Sor"), QStringLiteral("MEGN"), QStringLiteral("MEGN"))), source(rows.get())
    {
    }
};
} // namespace

class DbGridTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gridAndCursorFollowEachOther()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbGrid* grid = d.DBGrid1;
        QCOMPARE(columnTexts(grid->model(), 0), (QStringList{QStringLiteral("Alma"), QStringLiteral("Barack"), QStringLiteral("Cékla")}));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);

        // The table moves: by the navigator, by code; the grid follows.
        d.DBNavigator1->button(DbNavigator::Action::Next)->click();
        QCOMPARE(grid->currentIndex().row(), 1);
        QVERIFY(bench.items->locate(u"MEGN", QStringLiteral("Cékla")));
        QCOMPARE(grid->currentIndex().row(), 2);

        // The grid moves: by a click, by the arrow keys; the table and its controls follow.
        clickCell(grid, 0, 1);
        QCOMPARE(bench.items->recNo(), 1);
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Alma"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(bench.items->recNo(), 2);
        QCOMPARE(d.DBText1->text(), QStringLiteral("Barack"));
        QCOMPARE(grid->currentIndex().column(), 1); // the column stays

        // Rows read again by a refresh (another workstation added one) keep the grid on its row.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cikk (MEGN, DB) VALUES ('Áfonya', 5)"));
        d.DBNavigator1->button(DbNavigator::Action::Refresh)->click();
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(d.Label2->text(), QStringLiteral("4"));
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), QStringLiteral("Barack"));
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("Barack"));
    }

    void columnsByFieldWithTitlesWidthsAndTints()
    {
        VEM_DEMO(bench);
        DbGrid* grid = bench.dialog.DBGrid1;
        QAbstractItemModel* model = grid->model();
        const int aktk = grid->columnOf(u"aktk");
        QCOMPARE(aktk, 1);
        QCOMPARE(model->headerData(aktk, Qt::Horizontal, GridModel::FieldNameRole).toString(), QStringLiteral("AKTK"));
        QCOMPARE(model->index(0, aktk).data(GridModel::FieldNameRole).toString(), QStringLiteral("AKTK"));
        QCOMPARE(grid->columnOf(u"FOTO"), -1);

        const struct {
            const char* field;
            const char* title;
            int width;
            QStringList texts;
        } columns[] = {
            {"MEGN", "Megnevezés", 200, {"Alma", "Barack", "Cékla"}},
            {"AKTK", "Akt. készlet", 90, {"1,5", "2,25", "0,1"}},
            {"DB", "Darab", 60, {"10", "20", "30"}},
            {"AKTIV", "Aktív", 60, {"True", "False", ""}},
        };
        for (const auto& c : columns) {
            const int i = grid->columnOf(QString::fromLatin1(c.field));
            QCOMPARE(model->headerData(i, Qt::Horizontal).toString(), QString::fromUtf8(c.title));
            QCOMPARE(grid->columnWidth(i), c.width);
            QCOMPARE(columnTexts(model, i), c.texts);
        }
        const QFont titleFont = model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
        QVERIFY(titleFont.bold());
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), vem::forms::navy());
        QCOMPARE(model->index(0, aktk).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(model->headerData(grid->columnOf(u"DB"), Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                 int(Qt::AlignHCenter));

        // The dialog's search by name tinted the name column, the type column plainly.
        QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), vem::forms::tooltipBackground());
        QCOMPARE(model->index(0, grid->columnOf(u"TIP")).data(Qt::BackgroundRole).value<QColor>(), vem::forms::windowColor());
        QVERIFY(!model->index(0, aktk).data(Qt::BackgroundRole).isValid());
        // Tints change at run time, and go away again.
        std::function<void(int, const QColor&)> tint = [grid](int column, const QColor& color) {
            grid->setColumnColor(column, color);
        };
        tint(0, QColor());
        QVERIFY(!model->index(0, 0).data(Qt::BackgroundRole).isValid());
        tint(0, vem::forms::tooltipBackground());
        for (int r = 0; r < model->rowCount(); ++r)
            QCOMPARE(model->index(r, 0).data(Qt::BackgroundRole).value<QColor>(), vem::forms::tooltipBackground());
        QCOMPARE(grid->columnColor(0), vem::forms::tooltipBackground());
        QVERIFY(!model->index(0, aktk).data(Qt::BackgroundRole).isValid());
        tint(0, vem::forms::windowColor());
        QCOMPARE(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), vem::forms::windowColor());
        tint(0, QColor());
        QVERIFY(!model->index(2, 0).data(Qt::BackgroundRole).isValid());
        tint(9, Qt::red); // out of range: nothing
        // The tint stays when the rows are read again.
        tint(aktk, vem::forms::moneyGreen());
        bench.items->refresh();
        QCOMPARE(model->index(1, aktk).data(Qt::BackgroundRole).value<QColor>(), vem::forms::moneyGreen());
    }

    // Titles painted navy, every section from one palette from paint to paint: a palette new at
    // each section has the style draw every section afresh and fill its cache with them.
    void headerSectionsPaintedFromOnePalette()
    {
        VEM_DEMO(bench);
        DbGrid* grid = bench.dialog.DBGrid1;
        struct Recorder : QProxyStyle {
            mutable QSet<qint64> palettes;
            mutable QList<QColor> titles;
            mutable int sections = 0;
            void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
            {
                if (e == CE_HeaderSection) {
                    palettes.insert(o->palette.cacheKey());
                    ++sections;
                }
                if (e == CE_HeaderLabel)
                    titles << o->palette.color(QPalette::ButtonText);
                QProxyStyle::drawControl(e, o, p, w);
            }
        };
        auto* recorder = new Recorder;
        recorder->setParent(grid);
        grid->horizontalHeader()->setStyle(recorder);
        grid->grab();
        grid->grab();
        QVERIFY2(recorder->sections >= 4, qPrintable(QString::number(recorder->sections)));
        QCOMPARE(recorder->palettes.size(), 1);
        QCOMPARE(recorder->titles.size(), recorder->sections);
        for (const QColor& c : std::as_const(recorder->titles))
            QCOMPARE(c, vem::forms::navy());
    }

    void columnSearchTintsItsColumnAndMovesTheGrid()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbGrid* grid = d.DBGrid1;
        const int tip = grid->columnOf(u"TIP");
        QVERIFY(d.RadioButton1->isChecked());
        QVERIFY(d.Edit1->isEnabled() && !d.Edit2->isEnabled());

        QTest::mouseClick(d.RadioButton2, Qt::LeftButton);
        QVERIFY(d.RadioButton2->isChecked());
        QCOMPARE(grid->columnColor(tip), vem::forms::tooltipBackground());
        QCOMPARE(grid->columnColor(0), vem::forms::windowColor());
        QCOMPARE(grid->model()->index(2, tip).data(Qt::BackgroundRole).value<QColor>(), vem::forms::tooltipBackground());
        QCOMPARE(bench.items->indexFieldNames(), QStringLiteral("TIP"));
        QCOMPARE(grid->currentIndex().row(), 0);

        // Typing searches; the grid and every control follow the cursor.
        d.Edit2->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.Edit2, "Z");
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("Cékla"));
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(grid->model()->index(2, 0).data().toString(), QStringLiteral("Cékla"));
        QCOMPARE(d.DBEdit1->text(), QStringLiteral("Cékla"));

        QTest::mouseClick(d.RadioButton1, Qt::LeftButton);
        QCOMPARE(grid->columnColor(tip), vem::forms::windowColor());
        QCOMPARE(grid->columnColor(0), vem::forms::tooltipBackground());
        QCOMPARE(bench.items->recNo(), 1);
        QTest::keyClicks(d.Edit1, "Ba");
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(d.DBText1->text(), QStringLiteral("Barack"));
    }

    void cellEditsTheRowAndLeavingTheRowPostsIt()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbGrid* grid = d.DBGrid1;
        grid->setFocus();
        clickCell(grid, 1, grid->columnOf(u"AKTK"));
        typeIntoCell(grid, QStringLiteral("7,5"));
        QCOMPARE(bench.items->state(), TableState::Edit);
        QCOMPARE(bench.items->asString(u"AKTK"), QStringLiteral("7,5"));
        QCOMPARE(d.DBEdit2->text(), QStringLiteral("7,5"));
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Cikk WHERE MEGN = 'Barack'")), QStringList{QStringLiteral("2.25")});
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(bench.items->state(), TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT AKTK FROM Cikk WHERE MEGN = 'Barack'")), QStringList{QStringLiteral("7.5")});
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("Cékla"));

        // A changed name moves its row in the order; the row clicked is still the one reached.
        clickCell(grid, 0, 0);
        typeIntoCell(grid, QStringLiteral("Zab"));
        clickCell(grid, 1, 0); // Barack
        QCOMPARE(columnTexts(grid->model(), 0), (QStringList{QStringLiteral("Barack"), QStringLiteral("Cékla"), QStringLiteral("Zab")}));
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("Barack"));
        QCOMPARE(grid->currentIndex().row(), 0);

        // Escape outside a cell gives up the row's changes.
        clickCell(grid, 1, grid->columnOf(u"DB"));
        typeIntoCell(grid, QStringLiteral("99"));
        QCOMPARE(bench.items->asString(u"DB"), QStringLiteral("99"));
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(bench.items->state(), TableState::Browse);
        QCOMPARE(grid->model()->index(1, grid->columnOf(u"DB")).data().toString(), QStringLiteral("30"));

        // A number the column cannot take is refused from the grid; the row keeps its value.
        RecordedErrors errors;
        typeIntoCell(grid, QStringLiteral("1,,5"));
        QCOMPARE(errors.senders, QList<QObject*>{grid});
        QCOMPARE(bench.items->asString(u"DB"), QStringLiteral("30"));
        bench.items->cancel();
    }

    void lockedRowOpensNoEditor()
    {
        VEM_DEMO(bench);
        DbGrid* grid = bench.dialog.DBGrid1;
        Workstation other(*db);
        auto theirs = other.table(QStringLiteral("Cikk"), QStringLiteral("MEGN"), QStringLiteral("MEGN"));
        theirs->edit(); // Alma
        askToRetryEdits(*bench.items);
        MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), retryEditQuestion, Answer::No);
        grid->setFocus();
        QTest::keyClicks(grid, "X");
        QVERIFY(!openEditor(grid));
        QCOMPARE(bench.items->state(), TableState::Browse);
        VEM_VERIFY_SCRIPT(script);
        theirs->cancel();
    }

    void newRowShowsWhereTheCursorStoodUntilPosted()
    {
        VEM_DEMO(bench);
        DemoDialog& d = bench.dialog;
        DbGrid* grid = d.DBGrid1;
        d.DBNavigator1->button(DbNavigator::Action::Next)->click(); // Barack
        d.DBNavigator1->button(DbNavigator::Action::Insert)->click();
        QCOMPARE(columnTexts(grid->model(), 0),
                 (QStringList{QStringLiteral("Alma"), QString(), QStringLiteral("Barack"), QStringLiteral("Cékla")}));
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(d.DBEdit1->text(), QString());

        // Typed into the new row, then the click on Cékla posts it and lands on Cékla.
        grid->setFocus();
        typeIntoCell(grid, QStringLiteral("Banán"));
        QCOMPARE(columnTexts(grid->model(), 0),
                 (QStringList{QStringLiteral("Alma"), QStringLiteral("Banán"), QStringLiteral("Barack"), QStringLiteral("Cékla")}));
        clickCell(grid, 3, 0);
        QCOMPARE(bench.items->state(), TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT MEGN FROM Cikk ORDER BY MEGN")),
                 (QStringList{QStringLiteral("Alma"), QStringLiteral("Banán"), QStringLiteral("Barack"), QStringLiteral("Cékla")}));
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("Cékla"));
        QCOMPARE(grid->currentIndex().row(), 3);
        QCOMPARE(d.Label2->text(), QStringLiteral("4"));

        // Insert from the grid; a new row left unchanged is dropped when the grid leaves it.
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(bench.items->state(), TableState::Insert);
        QCOMPARE(grid->model()->rowCount(), 5);
        clickCell(grid, 0, 0);
        QCOMPARE(bench.items->state(), TableState::Browse);
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(bench.items->asString(u"MEGN"), QStringLiteral("Alma"));
    }

    // A detail grid over the item rows: every move of the master replaces the rows shown,
    // and the grid keeps what the user made of its layout and its column; its row is the
    // detail's cursor, however many rows went or came.
    void masterMoveKeepsColumnWidthsAndTheCurrentColumn()
    {
        VEM_DEMO(bench);
        VEM_EXEC(db, QStringLiteral("CREATE TABLE Mozg (MEGN CHAR(30) NULL, TTSZ FLOAT NULL, BEVET FLOAT NULL, "
                                    "MEGJ CHAR(20) NULL, INDEX MEGN (MEGN, TTSZ)) ENGINE = InnoDB"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('Alma',1,10,'a1'),('Alma',2,20,'a2'),('Alma',3,30,'a3'),"
                                    "('Barack',1,5,'b1')"));
        auto moves = bench.station.table(QStringLiteral("Mozg"), QStringLiteral("MEGN;TTSZ"), QStringLiteral("MEGN;TTSZ"));
        vem::db::DataSource source(moves.get());
        moves->setMasterSource(bench.dialog.dsr_Cikk);
        moves->setMasterFields(QStringLiteral("MEGN"));
        moves->setDetailFields(QStringLiteral("MEGN"));
        vem::db::Table& items = *bench.items;
        items.first(); // Alma

        QWidget window;
        window.resize(500, 200);
        auto* grid = new DbGrid(&window);
        grid->setGeometry(0, 0, 500, 200);
        grid->setReadOnly(true);
        grid->setColumns({{QStringLiteral("TTSZ"), QStringLiteral("Tétel"), 40},
                          {QStringLiteral("BEVET"), QStringLiteral("Bevét"), 60},
                          {QStringLiteral("MEGJ"), QStringLiteral("Megjegyzés"), 90}});
        grid->setDataSource(&source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView* header = grid->horizontalHeader();
        header->resizeSection(1, 123); // as the user drags it
        clickCell(grid, 2, 2);
        QCOMPARE(moves->recNo(), 3);
        QCOMPARE(grid->currentIndex().column(), 2);
        const QSize headerHint = header->sizeHint();

        const auto check = [&](const QStringList& notes, int row) {
            QCOMPARE(columnTexts(grid->model(), 2), notes);
            QCOMPARE(grid->columnWidth(0), 40);
            QCOMPARE(grid->columnWidth(1), 123);
            QCOMPARE(grid->columnWidth(2), 90);
            QCOMPARE(header->sizeHint(), headerHint);
            QCOMPARE(moves->recNo(), row + 1);
            QCOMPARE(grid->currentRow(), row);
            if (row >= 0) {
                QCOMPARE(grid->currentIndex().row(), row);
                QCOMPARE(grid->currentIndex().column(), 2);
            }
        };
        // Fewer rows (the grid's row among those that went), none, more again.
        items.next(); // Barack
        check({QStringLiteral("b1")}, 0);
        items.next(); // Cékla: no rows
        check({}, -1);
        items.first();
        check({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}, 0);
        // The grid still moves the detail, in the column kept.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        check({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}, 1);

        // A refresh that brings another workstation's row, and another data source and back.
        VEM_EXEC(db, QStringLiteral("INSERT INTO Mozg VALUES ('Alma',4,40,'a4')"));
        moves->refresh();
        check({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4")}, 1);
        grid->setDataSource(nullptr);
        QCOMPARE(grid->model()->rowCount(), 0);
        grid->setDataSource(&source);
        check({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4")}, 1);
    }

    // A window closed after Ctrl+End took the grid to its last row and column opens again at the
    // first column, on the row it stood on.
    void reopenedWindowShowsTheFirstColumns()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, fiveHundredRows[0], fiveHundredRows[1]);
        RowsStillComing coming(*db);
        QWidget window;
        auto* grid = new DbGrid(&window);
        grid->setGeometry(0, 0, 300, 200);
        grid->setColumns({vem::forms::GridColumn{QStringLiteral("MEGN"), QStringLiteral("Név"), 200},
                          vem::forms::GridColumn{QStringLiteral("DB"), QStringLiteral("Db"), 200},
                          vem::forms::GridColumn{QStringLiteral("MEGN"), QStringLiteral("Név"), 200}});
        grid->setReadOnly(true);
        grid->setDataSource(&coming.source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), 499);
        QCOMPARE(grid->currentIndex().column(), 2);
        QVERIFY(grid->horizontalScrollBar()->value() > 0);

        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(grid->currentIndex().column(), 0);
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        QCOMPARE(grid->currentIndex().row(), 499);
        QCOMPARE(coming.rows->recNo(), 500);
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex()).topLeft()));
    }

    // A table whose rows still come: the grid shows those read, takes the rest as they come in
    // idle time, and Ctrl+End reaches the table's last row, not the last one read.
    void rowsStillComingJoinTheGrid()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, fiveHundredRows[0], fiveHundredRows[1]);
        RowsStillComing coming(*db);
        QWidget window;
        auto* grid = new DbGrid(&window);
        auto* navigator = new DbNavigator(&window);
        grid->setGeometry(0, 0, 300, 200);
        navigator->setGeometry(0, 210, 300, 25);
        grid->setColumns({vem::forms::GridColumn{QStringLiteral("MEGN"), QStringLiteral("Név"), 80}});
        grid->setReadOnly(true);
        grid->setDataSource(&coming.source);
        navigator->setDataSource(&coming.source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int shownFirst = grid->model()->rowCount();
        QVERIFY2(shownFirst >= 20 && shownFirst < 500, qPrintable(QString::number(shownFirst)));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("S0001"));
        QVERIFY(navigator->button(DbNavigator::Action::Last)->isEnabled());

        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->model()->rowCount(), 500);
        QCOMPARE(coming.rows->recNo(), 500);
        QCOMPARE(grid->currentIndex().row(), 499);
        QCOMPARE(grid->model()->index(499, 0).data().toString(), QStringLiteral("S0500"));
        QVERIFY(!navigator->button(DbNavigator::Action::Last)->isEnabled());

        // Read again from the first row: the rest joins while the user looks.
        navigator->button(DbNavigator::Action::First)->click();
        coming.rows->refresh();
        QVERIFY(grid->model()->rowCount() < 500);
        QVERIFY(navigator->button(DbNavigator::Action::Last)->isEnabled());
        QTRY_COMPARE(grid->model()->rowCount(), 500);
        QVERIFY(coming.rows->allRowsRead());
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(columnTexts(grid->model(), 0).last(), QStringLiteral("S0500"));
        // At the last row once every row has come, Next and Last go off.
        coming.rows->moveTo(500);
        QVERIFY(!navigator->button(DbNavigator::Action::Next)->isEnabled());
    }

    // Ctrl+End over a long rest: the wait cursor shows while the rows are read, the grid is
    // painted between the read's steps, and the cursor is back once the last row stands.
    void readingALongRestShowsTheWaitAndPaints()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, fiveHundredRows[0], QStringLiteral("INSERT INTO Sor SELECT CONCAT('S', LPAD(seq, 5, '0')), seq FROM seq_1_to_70000"));
        RowsStillComing coming(*db);
        struct Shown {
            Shown() { vem::forms::showLongReads(); }
            ~Shown() { vem::forms::hideLongReads(); }
        } shown;
        QWidget window;
        auto* grid = new DbGrid(&window);
        grid->setGeometry(0, 0, 300, 200);
        grid->setColumns({vem::forms::GridColumn{QStringLiteral("MEGN"), QStringLiteral("Név"), 80}});
        grid->setReadOnly(true);
        grid->setDataSource(&coming.source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!coming.rows->allRowsRead());

        struct PaintWatch : QObject {
            QWidget* window = nullptr;
            int paints = 0, waiting = 0;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                // The grid's scroll bar at least changes at every step.
                if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window) {
                    ++paints;
                    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor)
                        ++waiting;
                }
                return false;
            }
        } watch;
        watch.window = &window;
        QCoreApplication::processEvents();
        qApp->installEventFilter(&watch);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        qApp->removeEventFilter(&watch);
        QVERIFY2(watch.waiting > 0, qPrintable(QStringLiteral("%1 paints, none under the wait cursor").arg(watch.paints)));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(grid->model()->rowCount(), 70000);
        QCOMPARE(coming.rows->recNo(), 70000);
    }

    // Rows that come while a cell is typed into leave the editor and its text alone; the post
    // writes the typed row.
    void anOpenEditorStaysWhileRowsCome()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, fiveHundredRows[0], fiveHundredRows[1]);
        RowsStillComing coming(*db);
        DbGrid grid;
        grid.resize(300, 200);
        grid.setColumns({vem::forms::GridColumn{QStringLiteral("DB"), QStringLiteral("Db"), 80}});
        grid.setDataSource(&coming.source);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(!coming.rows->allRowsRead());
        clickCell(&grid, 1, 0);
        QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key_unknown, QStringLiteral("7"), Qt::NoModifier);
        QLineEdit* editor = openEditor(&grid);
        QVERIFY(editor);
        QCOMPARE(coming.rows->state(), TableState::Edit);
        QTRY_VERIFY(coming.rows->allRowsRead());
        QCOMPARE(grid.model()->rowCount(), 500);
        QCOMPARE(openEditor(&grid), editor);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("7"), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QTest::keyClick(&grid, Qt::Key_Down); // leaving the row posts it
        QCOMPARE(coming.rows->state(), TableState::Browse);
        QCOMPARE(serverColumn(*db, QStringLiteral("SELECT DB FROM Sor WHERE MEGN = 'S0002'")), QStringList{QStringLiteral("77")});
        QCOMPARE(grid.model()->rowCount(), 500);
    }

    // A count label over rows still coming: empty until their last is read in idle time; a
    // table not read is counted at once (on the server), one read whole at once too. Rows read
    // anew are counted at the end of that read, and another call for the label takes its place.
    void countOfRowsStillComing()
    {
        VEM_TEST_DATABASE(db);
        VEM_EXEC(db, fiveHundredRows[0], fiveHundredRows[1]);
        RowsStillComing coming(*db);
        vem::db::Table& rows = *coming.rows;
        QLabel label;
        label.show(); // a count is followed while it is in sight
        // The rows read anew from the first step, their count awaited.
        const auto awaitAnew = [&] {
            rows.refresh();
            rows.first();
            vem::forms::showRowCount(label, &rows);
            QVERIFY(!rows.allRowsRead());
            QCOMPARE(label.text(), QString());
        };
        vem::forms::showRowCount(label, &rows);
        QCOMPARE(label.text(), QStringLiteral("500"));
        QVERIFY(!rows.rowsRead());

        rows.first();
        QVERIFY(!rows.allRowsRead());
        vem::forms::showRowCount(label, &rows);
        QCOMPARE(label.text(), QString());
        QTRY_COMPARE(label.text(), QStringLiteral("500"));
        vem::forms::showRowCount(label, &rows);
        QCOMPARE(label.text(), QStringLiteral("500"));

        // Refreshed while awaited: the rows held are gone, the count waits for the next read.
        awaitAnew();
        VEM_EXEC(db, QStringLiteral("INSERT INTO Sor VALUES ('S0501', 501)"));
        rows.refresh();
        QTest::qWait(50);
        QCOMPARE(label.text(), QString());
        rows.first();
        QTRY_COMPARE(label.text(), QStringLiteral("501"));

        // Rows read anew whole in the first step (most of them deleted meanwhile): that read's
        // end is told too, within the load.
        awaitAnew();
        VEM_EXEC(db, QStringLiteral("DELETE FROM Sor WHERE DB > 10"));
        rows.refresh();
        rows.first();
        QVERIFY(rows.allRowsRead());
        QCOMPARE(label.text(), QStringLiteral("10"));
        VEM_EXEC(db, QStringLiteral("INSERT INTO Sor SELECT CONCAT('S', LPAD(seq, 4, '0')), seq FROM seq_11_to_501"));

        // Replaced: the first table's read no longer writes over the other's count.
        awaitAnew();
        vem::forms::showRowCount(label, nullptr);
        QCOMPARE(label.text(), QStringLiteral("0"));
        QTRY_VERIFY(rows.allRowsRead());
        QCOMPARE(label.text(), QStringLiteral("0"));

        // The table gone while awaited: the label keeps its text.
        awaitAnew();
        coming.source.setTable(nullptr);
        coming.rows.reset();
        QTest::qWait(50);
        QCOMPARE(label.text(), QString());
    }

    void groupedCountOverAQuery()
    {
        VEM_DEMO_DATABASE(db);
        VEM_EXEC(db, QStringLiteral("INSERT INTO Cikk (MEGN, TIP, AKTIV) VALUES ('Dió', NULL, 1), ('Eper', '', 1), ('Füge', 'Gyümölcs', 1)"));
        DemoBench bench(*db);
        DemoDialog& d = bench.dialog;
        // The NULL group (counted 0) and the empty type are filtered out.
        vem::forms::QueryModel* query = d.Query1;
        QCOMPARE(query->rowCount(), 2);
        QCOMPARE(columnTexts(query, 0), (QStringList{QStringLiteral("Gyümölcs"), QStringLiteral("Zöldség")}));
        QCOMPARE(columnTexts(query, 1), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
        QCOMPARE(d.DBGrid2->currentRow(), 0);
        int total = 0;
        for (int r = 0; r < query->rowCount(); ++r)
            total += query->text(r, u"CTIP").trimmed().toInt();
        QCOMPARE(total, 4);
        QCOMPARE(query->value(1, u"ctip").toInt(), 1);
        QVERIFY(!query->value(2, u"CTIP").isValid());
        QCOMPARE(query->headerData(1, Qt::Horizontal, GridModel::FieldNameRole).toString(), QStringLiteral("CTIP"));
        QVERIFY(!(query->flags(query->index(0, 0)) & Qt::ItemIsEditable));

        // A filter that does not parse keeps the rows.
        QVERIFY_THROWS_EXCEPTION(vem::db::FilterError, query->setFilter(QStringLiteral("NINCS > 0")));
        QCOMPARE(query->rowCount(), 2);
        query->setFilter(QString());
        QCOMPARE(query->rowCount(), 4);

        // Flags read as "True"/"False"; a double click names the chosen row.
        vem::forms::QueryModel flags;
        flags.setFilter(QStringLiteral("CAKTIV > 0"));
        flags.open(bench.station.connection, QStringLiteral("SELECT AKTIV, COUNT(AKTIV) as CAKTIV FROM Cikk GROUP BY AKTIV"));
        flags.setColumns({vem::forms::GridColumn{QStringLiteral("AKTIV"), QStringLiteral("Aktív termék"), 323},
                          vem::forms::GridColumn{QStringLiteral("CAKTIV"), QStringLiteral("Tárolva"), 89}});
        QCOMPARE(columnTexts(&flags, 0), (QStringList{QStringLiteral("False"), QStringLiteral("True")}));
        QCOMPARE(columnTexts(&flags, 1), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
        d.DBGrid2->setQueryModel(&flags);
        QSignalSpy doubleClicks(d.DBGrid2, &QAbstractItemView::doubleClicked);
        QSignalSpy anywhere(d.DBGrid2, &DbGrid::viewportDoubleClicked);
        QWidget* viewport = d.DBGrid2->viewport();
        const QRect second = d.DBGrid2->visualRect(flags.index(1, 0));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, second.center());
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(anywhere.count(), 1);
        QCOMPARE(d.DBGrid2->currentRow(), 1);
        QCOMPARE(flags.text(d.DBGrid2->currentRow(), u"AKTIV"), QStringLiteral("True"));
        QVERIFY(d.DBGrid2->showsRows());

        // Below the last row, and in a grid that shows no row, only the viewport's signal comes;
        // the right button gives neither.
        const QPoint below(second.center().x(), second.bottom() + second.height());
        QVERIFY(viewport->rect().contains(below));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, below);
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(anywhere.count(), 2);
        QTest::mouseDClick(viewport, Qt::RightButton, {}, below);
        QCOMPARE(anywhere.count(), 2);
        flags.setFilter(QStringLiteral("CAKTIV > 100"));
        QVERIFY(!d.DBGrid2->showsRows());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, second.center());
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(anywhere.count(), 3);
        d.DBGrid2->setQueryModel(nullptr);
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    DbGridTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "db_grid_test.moc"
