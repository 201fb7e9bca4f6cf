// The main window's menu bar and tool bar against the table of rows: every menu, submenu,
// separator and item in order, every button with its caption, tooltip and status text; the long
// hints in status panel 0; no shortcuts; the fixed client area; the printer setup.
#include "tests/app/app_fixture.h"
#include "tests/app/command_table.h"

#include "platform/forms/hints.h"
#include "platform/report/shared_printer.h"
#include "platform/ui/exceptions.h"

#include <QEnterEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;

namespace {

// Checks the main window's menu bar and tool bar against the command table by rendering each
// expected row and each built action or button into the same one-line text form, so the two
// listings compare as plain string lists and firstDifference names the first row where they part.
// walkMenu recurses through submenus carrying the path, walkToolBar reads the buttons, and both
// gather layout problems into a list instead of failing at the first. Further slots check the long
// hints in status panel 0, the fixed window geometry and the printer setup dialog's reuse. Any
// error reported while reading the table stops the whole run through qFatal.
QList<CommandRow> table()
{
    QString error;
    QList<CommandRow> rows = readCommandTable(QStringLiteral(VEM_MAIN_WINDOW_TABLE), &error);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    return rows;
}

// A row as one line of text: where it is, what it shows, what it runs.
QString render(const QStringList& path, const QString& caption, const QString& tooltip, const QString& hint, const QString& handler)
{
    QString line = path.join(QStringLiteral(" > "));
    // Only tool bar lines carry the caption in quotes; for menu rows the caption is already the
    // last path element.
    if (!caption.isEmpty() && path.first() == u"ToolBar1")
        line += QStringLiteral(" \"%1\"").arg(caption);
    // A separator line is its path ending in "-", with no tooltip, hint or handler, whatever is
    // passed.
    if (path.last() == u"-")
        return line;
    // A null field adds nothing, but an empty non-null one still adds " | ", so "no hint" and
    // "empty hint" render differently.
    for (const QString& field : {tooltip, hint, handler})
        if (!field.isNull())
            line += QStringLiteral(" | ") + field;
    return line;
}

QString render(const CommandRow& row)
{
    // Menu rows get a null tooltip to match walkMenu, and an empty handler becomes null so it adds
    // no field.
    return render(row.path, row.caption, row.toolBar ? row.tooltip : QString(), row.hint,
                  row.handler.isEmpty() ? QString() : row.handler);
}

// The menu as built, in the same form.
void walkMenu(const QList<QAction*>& actions, QStringList path, QStringList* out, QStringList* problems)
{
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            *out << render(path + QStringList{QStringLiteral("-")}, {}, {}, {}, {});
            continue;
        }
        // An accelerator would show as "&" in the text; captions are set escaped.
        const QString caption = QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        // Escaped text has exactly twice as many '&' as the unescaped caption: "A&&B" has 2
        // against 1 in "A&B" and passes, while "&Datei" has 1 against 1 and is flagged.
        if (a->text().count(u'&') != 2 * caption.count(u'&'))
            *problems << QStringLiteral("accelerator in ") + a->text();
        if (!a->shortcut().isEmpty())
            *problems << QStringLiteral("shortcut on ") + caption;
        const QStringList here = path + QStringList{caption};
        // A submenu renders without a handler, then its actions follow with the submenu's path as
        // prefix, which keeps the table's order.
        if (QMenu* sub = a->menu()) {
            *out << render(here, caption, {}, a->statusTip(), {});
            walkMenu(sub->actions(), here, out, problems);
        } else {
            *out << render(here, caption, {}, a->statusTip(), a->objectName() + QStringLiteral("Click"));
        }
    }
}

void walkToolBar(QToolBar* bar, QStringList* out, QStringList* problems)
{
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            *out << QStringLiteral("ToolBar1 > -");
            continue;
        }
        // Null when the bar shows the action with another widget type; such an action is reported
        // and left out of the listing.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        if (!button) {
            *problems << QStringLiteral("not a tool button: ") + a->text();
            continue;
        }
        const QString name = button->objectName();
        // A button shows either its glyph or its caption.
        if (button->text().isEmpty() == button->icon().isNull())
            *problems << name + QStringLiteral(": glyph and caption");
        if (!button->text().isEmpty() && button->toolButtonStyle() != Qt::ToolButtonTextOnly)
            *problems << name + QStringLiteral(": caption not shown");
        *out << render({QStringLiteral("ToolBar1"), name}, button->text(), button->toolTip(), button->statusTip(),
                       name + QStringLiteral("Click"));
    }
}

// The first line where two listings part, with its neighbours.
QString firstDifference(const QStringList& built, const QStringList& expected)
{
    // Walks to the longer length and pads the shorter side with "(nothing)", so rows missing at
    // the end are reported too; the row number is 1-based.
    const qsizetype n = std::max(built.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString b = i < built.size() ? built[i] : QStringLiteral("(nothing)");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("(nothing)");
        if (b != e)
            return QStringLiteral("row %1\n  built:    %2\n  expected: %3").arg(i + 1).arg(b, e);
    }
    return {};
}

} // namespace

class MainMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuAndToolBarAsInTheTable()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* main = app.mainWindow();
        QCOMPARE(main->menuBar(), main->MainMenu1);
        QCOMPARE(main->MainMenu1->objectName(), QStringLiteral("MainMenu1"));

        QStringList expectedMenu, expectedTools;
        // Rows keep their table order within each of the two listings.
        for (const CommandRow& row : table())
            (row.toolBar ? expectedTools : expectedMenu) << render(row);
        QStringList builtMenu, builtTools, problems;
        walkMenu(main->MainMenu1->actions(), {}, &builtMenu, &problems);
        walkToolBar(main->ToolBar1, &builtTools, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY2(builtMenu == expectedMenu, qPrintable(firstDifference(builtMenu, expectedMenu)));
        QVERIFY2(builtTools == expectedTools, qPrintable(firstDifference(builtTools, expectedTools)));
        // Ten top-level menus and 28 buttons named SpeedButton...
        QCOMPARE(main->MainMenu1->actions().size(), 10);
        QCOMPARE(main->ToolBar1->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^SpeedButton"))).size(), 28);
        // Nothing in the window answers a key combination.
        QVERIFY(main->findChildren<QShortcut*>().isEmpty());
        // Covers every action in the window, menu or not.
        for (QAction* a : main->findChildren<QAction*>())
            QVERIFY2(a->shortcuts().isEmpty(), qPrintable(a->text()));
        for (QToolButton* b : main->ToolBar1->findChildren<QToolButton*>())
            QVERIFY2(b->shortcut().isEmpty(), qPrintable(b->objectName()));
    }

    void longHintsGoToTheFirstPanel()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* main = app.mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QLabel* panel = main->panel(0);
        // Highlighting a menu, a submenu or an item, as the menus report it.
        int checked = 0;
        // findChildren is recursive, so submenu actions are checked as well.
        for (QAction* a : main->MainMenu1->findChildren<QAction*>()) {
            if (a->isSeparator() || a->statusTip().isEmpty())
                continue;
            // Cleared first so text left by the previous action cannot make the comparison pass.
            panel->clear();
            a->showStatusText(main->MainMenu1);
            QCOMPARE(panel->text(), a->statusTip());
            ++checked;
        }
        // Guards against the loop passing because it checked almost nothing.
        QVERIFY(checked > 150);
        // The mouse over a button shows its long hint, and leaving it takes the hint back.
        const QList<QToolButton*> buttons =
            main->ToolBar1->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^SpeedButton")));
        QCOMPARE(buttons.size(), 28);
        for (QToolButton* b : buttons) {
            const QPointF inside(b->rect().center());
            // Local, window-relative and global positions, as a real mouse entry would carry them.
            QEnterEvent enter(inside, inside, b->mapToGlobal(inside));
            QApplication::sendEvent(b, &enter);
            QCOMPARE(panel->text(), b->statusTip());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(b, &leave);
            // The leave event must empty the panel, not leave the last hint behind.
            QVERIFY2(panel->text().isEmpty(), qPrintable(b->objectName()));
        }
        // The other panels are not touched by hints.
        QCOMPARE(main->panel(1)->text(), QStringLiteral("Vemsor nincs kiválasztva."));
    }

    void dialogControlHintsGoToTheFirstPanelWhileTheWindowLives()
    {
        // The dialog outlives the application created below, so its hint handling can be tried
        // both with and without a main window.
        QDialog dialog;
        QLineEdit edit(&dialog);
        vem::forms::setHint(&edit, QStringLiteral("Keresés|Keresés a megnevezés szerint !"));
        dialog.show();
        const QPointF inside(edit.rect().center());
        {
            ProgramDirectory dir;
            vem::app::VemsorApplication app;
            QEnterEvent enter(inside, inside, edit.mapToGlobal(inside));
            QApplication::sendEvent(&edit, &enter);
            // Only the part after '|' in the hint reaches the panel.
            QCOMPARE(app.mainWindow()->panel(0)->text(), QStringLiteral("Keresés a megnevezés szerint !"));
        }
        // With the main window gone, hints go nowhere.
        QEnterEvent enter(inside, inside, edit.mapToGlobal(inside));
        // Nothing is compared here; the test only needs this send to finish with no main window
        // left.
        QApplication::sendEvent(&edit, &enter);
    }

    void clientAreaStaysFixedUnderTheMenu()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* main = app.mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(main->minimumSize(), main->maximumSize());
        QCOMPARE(main->width(), 864);
        // The menu bar takes one line at this width, and the client area is what is below it.
        QCOMPARE(main->MainMenu1->height(), main->MainMenu1->sizeHint().height());
        // With the menu bar on one line, 614 pixels remain for the tool bar, client area and
        // status bar.
        QCOMPARE(main->height() - main->MainMenu1->height(), 614);
        // geometry().bottom() is the last row inside the menu bar, so the tool bar starts one row
        // lower.
        QCOMPARE(main->ToolBar1->geometry().top(), main->MainMenu1->geometry().bottom() + 1);
        QCOMPARE(main->ToolBar1->height(), 29);
        // The status bar reaches the window's last pixel row, again an inclusive bottom.
        QCOMPARE(main->StatusBar1->geometry().bottom(), main->height() - 1);
    }

    void printerSetupWorksOnTheSharedPrinter()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* main = app.mainWindow();
        QAction* item = main->MainMenu1->findChild<QAction*>(QStringLiteral("Nyomtat1"));
        QVERIFY(item);
        // Each opening records the dialog it got, so the two can be compared for identity
        // afterwards.
        QDialog* shown[2] = {nullptr, nullptr};
        ModalScript modal;
        modal.expect(QStringLiteral("PrinterSetupDialog1"), [&](QDialog* d) { shown[0] = d; })
            .expect(QStringLiteral("PrinterSetupDialog1"), [&](QDialog* d) {
                shown[1] = d;
                // Only the second opening accepts the dialog.
                d->accept();
            });
        item->trigger();
        item->trigger();
        VEM_VERIFY_SCRIPT(modal);
        auto* dialog = qobject_cast<QPrintDialog*>(shown[0]);
        QVERIFY(dialog);
        QCOMPARE(dialog, main->PrinterSetupDialog1);
        // Settings chosen in the dialog go to the printer that sharedPrinter returns.
        QCOMPARE(dialog->printer(), &vem::report::sharedPrinter());
        // The same dialog each time, so it opens with the last choice.
        QCOMPARE(shown[1], shown[0]);
        // Page range selection is switched off in the dialog.
        QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    }
};

int main(int argc, char** argv)
{
    vem::ui::GuardedApplication app(argc, argv);
    // Set before any test runs, so a dialog that no script expects fails the test.
    vem::test::failOnUnscriptedDialogs();
    MainMenuTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_menu_test.moc"
