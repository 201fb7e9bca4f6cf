// The main window and the message boxes as the window system shows them: titles read back from
// the platform, where the windows stand on the screen, and the status panel while the exit
// question is open. Runs offscreen and on a virtual X display without a window manager.
#include "tests/app/app_fixture.h"

#include "platform/ui/exceptions.h"
#include "tests/support/offscreen_screens.h"

#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <xcb/xcb.h>

using namespace vem::test;
using vem::ui::Answer;

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

//! The title the window system holds for the window: on X the window's _NET_WM_NAME as the
//! server has it, elsewhere what the platform window was given.
QString shownTitle(QWidget* window)
{
    window->winId();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11)
        return window->windowHandle()->title();
    xcb_connection_t* c = x11->connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 1024), nullptr);
    QString title;
    if (reply)
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return title;
}

//! The frame lies within the area with its centre on the area's, give or take a pixel of rounding.
bool centredOn(const QRect& frame, const QRect& area)
{
    return area.contains(frame) && qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.center().y() - area.center().y()) <= 1;
}

QWidget* form(const char* name)
{
    return qobject_cast<QWidget*>(vem::ui::formByName(QString::fromLatin1(name)));
}

} // namespace

class ShellWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titlesAreTheCaptionsAlone()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        const struct {
            QWidget* window;
            QString title;
        } windows[] = {
            {app.mainWindow(), QStringLiteral("Vemsor kezelő V2.4.0.0")},
            {form("Form3"), QStringLiteral("Ártípus törzs karbantartása:")},
            {form("Form19"), QStringLiteral("Vemsor adatok felvétele /vemsor létrehozása/:")},
            {form("Form24"), QStringLiteral("Termék adatok felvétele:")},
            {form("Form30"), QStringLiteral("Vemsori termékek bevételezése:")},
            {form("Form125"), QStringLiteral("Belépés:")},
        };
        // Qt appends a display name to every title it hands the window system; none is set.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        for (const auto& w : windows) {
            QVERIFY(w.window);
            QCOMPARE(w.window->windowTitle(), w.title);
            QCOMPARE(shownTitle(w.window), w.title);
        }

        // A message box under its caption, and the plain window under the program's name.
        QStringList seen;
        auto record = [&](QMessageBox* box) { seen << box->windowTitle() << shownTitle(box); };
        MessageScript script;
        script.expect(QStringLiteral("Hiba történt:"), QStringLiteral("Hibás a magasság adat !!!")).whileShown(record);
        script.expect(QStringLiteral("Config állomány:"), QStringLiteral("Hiba történt !!!")).whileShown(record);
        script.expectPlain(QStringLiteral("Table 'Config' doesn't exist")).whileShown(record);
        vem::ui::ShowErrorBox(QStringLiteral("Hibás a magasság adat !!!"));
        vem::ui::ShowDatabaseErrorBox(QStringLiteral("Config állomány:"));
        vem::ui::ShowMessage(QStringLiteral("Table 'Config' doesn't exist"));
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(seen, (QStringList{QStringLiteral("Hiba történt:"), QStringLiteral("Hiba történt:"), QStringLiteral("Config állomány:"),
                                    QStringLiteral("Config állomány:"), QStringLiteral("Vemsor"), QStringLiteral("Vemsor")}));
    }

    void mainWindowStartsInTheMiddleOfTheScreen()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* main = app.mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        const QRect area = main->screen()->availableGeometry();
        QVERIFY2(centredOn(main->frameGeometry(), area),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(main->frameGeometry().x()).arg(main->frameGeometry().y())
                                .arg(main->frameGeometry().width()).arg(main->frameGeometry().height())
                                .arg(area.width()).arg(area.height())));
        QCOMPARE(main->size().width(), 864);
        main->hide();
    }

    void unhandledErrorStandsInTheMiddleOfTheScreen()
    {
        ProgramDirectory dir;
        vem::app::VemsorApplication app; // its main window handles the errors
        const QRect area = app.mainWindow()->screen()->availableGeometry();
        // A dialog near the screen's corner is active when one of its fields fails.
        QDialog productAdd;
        productAdd.setObjectName(QStringLiteral("Form24"));
        QLineEdit height(&productAdd);
        height.setObjectName(QStringLiteral("DBEdit13"));
        productAdd.setGeometry(QRect(area.topLeft() + QPoint(40, 60), QSize(420, 300)));
        productAdd.show();
        productAdd.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&productAdd));

        QRect plain;
        MessageScript script;
        script.expectPlain(QStringLiteral("'1,,5' is not a valid floating point value")).whileShown([&](QMessageBox* box) {
            plain = box->frameGeometry();
        });
        vem::ui::runGuarded(&height, [] { throw std::runtime_error("'1,,5' is not a valid floating point value"); });
        VEM_VERIFY_SCRIPT(script);
        QVERIFY2(centredOn(plain, area), qPrintable(QStringLiteral("plain window at %1,%2").arg(plain.x()).arg(plain.y())));
    }

    // The pointer rests on a tool button, on the exit button itself when that is clicked: showing
    // the question takes the pointer off it, and its empty status tip must not clear the panel.
    void exitQuestionKeepsItsTextInPanel0_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("menu") << QStringLiteral("Programvge1");
        QTest::newRow("tool button") << QStringLiteral("SpeedButton1");
        QTest::newRow("close box") << QStringLiteral("close");
    }

    void exitQuestionKeepsItsTextInPanel0()
    {
        QFETCH(QString, road);
        ProgramDirectory dir;
        vem::app::VemsorApplication app;
        auto* main = app.mainWindow();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        auto* exitButton = main->ToolBar1->findChild<QToolButton*>(QStringLiteral("SpeedButton1"));
        auto* resting = road == exitButton->objectName() ? exitButton : main->ToolBar1->findChild<QToolButton*>(QStringLiteral("SpeedButton31"));
        QCursor::setPos(resting->mapToGlobal(resting->rect().center()));
        QTRY_VERIFY(resting->underMouse());

        QString whileOpen;
        MessageScript script;
        script.expect(QStringLiteral("Figyelem:"), QStringLiteral("Biztosan be kívánja fejezni a program használatát ?"), Answer::No)
            .whileShown([&](QMessageBox*) { whileOpen = main->panel(0)->text(); });
        if (road == u"close")
            main->close();
        else if (road == exitButton->objectName())
            QTest::mouseClick(exitButton, Qt::LeftButton);
        else
            main->findChild<QAction*>(road)->trigger();
        VEM_VERIFY_SCRIPT(script);
        QCOMPARE(whileOpen, QStringLiteral("Program használatának befejezése !"));
        QVERIFY(main->isVisible());
        main->hide();
    }
};

int main(int argc, char** argv)
{
    // Offscreen, a screen of a workstation's size rather than the plugin's 800 x 800.
    QTemporaryDir screens;
    if (!vem::test::useOffscreenScreens(screens, {QRect(0, 0, 1280, 1024)}))
        return 2;
    vem::ui::GuardedApplication app(argc, argv);
    vem::app::setUpApplication(app);
    vem::test::failOnUnscriptedDialogs();
    ShellWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "shell_window_test.moc"
