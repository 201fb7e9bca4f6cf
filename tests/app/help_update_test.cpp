// The hand-overs to programs outside the application: the user's guide opened by absolute path,
// the updater's parameter file against its golden bytes, the updater started without a shell,
// and what each failure leaves.
#include "tests/app/app_fixture.h"
#include "tests/support/unprivileged_files.h"

#include "platform/ui/exceptions.h"
#include "platform/ui/shell_open.h"

#include <QFile>
#include <QToolButton>
#include <QtTest>

using namespace vem::test;
using vem::ui::ShellOpen;
using vem::ui::ShellResult;

namespace {

// The caption that both expected failure messages carry; each MessageScript below is scripted with
// this caption and the exact text, so the test catches any change in wording.
const QString errorCaption = QStringLiteral("Hiba történt:");
const QString helpMissing = QStringLiteral("Leírás.pdf állomány nem található vagy nincs telepítve Acrobat olvasó program !!!");
const QString updaterMissing = QStringLiteral("Update.exe állomány nem található vagy nem indítható !!!");

// Returns "<missing>" rather than empty bytes when the file cannot be opened, so a missing file
// never compares equal to an empty golden file or to the "old\r\n" contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fails on an open error or a short write. Permissions are set only when some are given; the
// default empty set leaves whatever the new file got on creation. The file is closed before its
// permissions change.
bool writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return permissions == QFile::Permissions() || f.setPermissions(permissions);
}

//! The desktop's document opener replaced while alive: records the paths, answers `ok`.
struct RecordingOpener {
    QStringList opened;
    bool ok = true;
    // Installs a lambda that captures this, so the object must outlive every call to the opener.
    // With ok false, the lambda records the path and answers ShellResult{false, "no program"}.
    RecordingOpener()
    {
        ShellOpen::setDocumentOpener([this](const QString& path) {
            opened << path;
            return ShellResult{ok, ok ? QString() : QStringLiteral("no program")};
        });
    }
    // Clears the opener with an empty function, so later tests never call into a destroyed
    // recorder.
    ~RecordingOpener() { ShellOpen::setDocumentOpener({}); }
};

//! The application started in `directory` (the working directory while it runs).
struct RunningIn {
    // Member initialisers run before the constructor body, so this captures the working directory
    // before the constructor changes it; the destructor restores it.
    QString previous = QDir::currentPath();
    vem::app::VemsorApplication* app = nullptr;
    explicit RunningIn(const QString& directory) { QDir::setCurrent(directory); }
    ~RunningIn() { QDir::setCurrent(previous); }
};

} // namespace

class HelpUpdateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Four cases: menu and tool button with a working desktop, the menu with no PDF program, and
    // the tool button with the guide absent.
    void helpOpensTheGuideOfTheProgramDirectory_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("desktopOpensIt");
        QTest::addColumn<bool>("toolButton");
        QTest::newRow("menu, opened") << true << true << false;
        QTest::newRow("tool button, opened") << true << true << true;
        QTest::newRow("no program for PDF") << true << false << false;
        QTest::newRow("file missing") << false << true << true;
    }
    void helpOpensTheGuideOfTheProgramDirectory()
    {
        QFETCH(bool, fileThere);
        QFETCH(bool, desktopOpensIt);
        QFETCH(bool, toolButton);
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        ProgramDirectory dir;
        // The exact absolute path that the opener must receive; the guide is searched for in the
        // program directory only.
        const QString guide = QDir(dir.path()).absoluteFilePath(QStringLiteral("Leírás.pdf"));
        if (fileThere)
            QVERIFY(writeFile(guide, "%PDF-1.4\n"));
        vem::app::VemsorApplication app;
        QVERIFY(startRoad(app, *db));
        // A file dialog elsewhere moved the working directory, and a guide of the same name
        // lies there.
        QTemporaryDir elsewhere;
        // A decoy guide in the new working directory: a relative lookup would hand this path to
        // the opener, or find a guide in the "file missing" row.
        QVERIFY(writeFile(QDir(elsewhere.path()).absoluteFilePath(QStringLiteral("Leírás.pdf")), "%PDF-1.4\n"));
        QDir::setCurrent(elsewhere.path());

        RecordingOpener opener;
        opener.ok = desktopOpensIt;
        MessageScript messages;
        // A message is expected only when the file is absent or the desktop refuses; otherwise the
        // empty script allows none.
        if (!fileThere || !desktopOpensIt)
            messages.expect(errorCaption, helpMissing);
        if (toolButton)
            app.mainWindow()->ToolBar1->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();
        else
            app.mainWindow()->MainMenu1->findChild<QAction*>(QStringLiteral("Segtsg1"))->trigger();
        VEM_VERIFY_SCRIPT(messages);
        // A missing file is told without asking the desktop.
        QCOMPARE(opener.opened, fileThere ? QStringList{guide} : QStringList{});
        QVERIFY(!app.mainWindow()->ending());
    }

    void updateWritesTheSameTwelveLinesEveryTime()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        ProgramDirectory dir;
        const QString nfo = QDir(dir.path()).absoluteFilePath(QStringLiteral("update.nfo"));
        // A longer file of an earlier run is replaced, not written over.
        QVERIFY(writeFile(nfo, QByteArray(4000, 'x')));
        vem::app::VemsorApplication app;
        QVERIFY(startRoad(app, *db));
        const QByteArray golden = readAll(QFINDTESTDATA("golden/update.nfo"));
        // Checks the golden data itself, so a damaged test file cannot make the comparison pass
        // trivially.
        QCOMPARE(golden.count("\r\n"), 12);
        // Two runs prove the output is the same each time and never appended to.
        for (int run = 0; run < 2; ++run) {
            // No updater in the program directory: the message, and the application runs on.
            MessageScript messages;
            messages.expect(errorCaption, updaterMissing);
            app.mainWindow()->MainMenu1->findChild<QAction*>(QStringLiteral("Frissts1"))->trigger();
            VEM_VERIFY_SCRIPT(messages);
            QCOMPARE(readAll(nfo), golden);
            QVERIFY(!app.mainWindow()->ending());
            QVERIFY(app.dataModule()->UniConnection1->isOpen());
        }
    }

    void readOnlyDirectoryKeepsTheOldFileAndTheApplication()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        ProgramDirectory dir;
        const QString nfo = QDir(dir.path()).absoluteFilePath(QStringLiteral("update.nfo"));
        QVERIFY(writeFile(nfo, "old\r\n"));
        // An updater that would record a start: it must not be started.
        const QString updater = QDir(dir.path()).absoluteFilePath(QStringLiteral("Update.exe"));
        // An executable script that leaves a "started" file if it ever runs; its absence is
        // checked after the wait.
        QVERIFY(writeFile(updater, "#!/bin/sh\ntouch started\n", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        vem::app::VemsorApplication app;
        QVERIFY(startRoad(app, *db));
        // The directory is made read-only only after startup, so startup can still write.
        // Afterwards update.nfo can neither be created anew nor renamed into place.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        QList<vem::ui::Message> shown;
        const auto previous = vem::ui::Messages::presenter();
        // Captures every message and answers Ok; the previous presenter is restored right after
        // the trigger.
        vem::ui::Messages::setPresenter([&](const vem::ui::Message& m) {
            shown << m;
            return vem::ui::Answer::Ok;
        });
        {
            UnprivilegedFiles unprivileged;
            app.mainWindow()->MainMenu1->findChild<QAction*>(QStringLiteral("Frissts1"))->trigger();
        }
        vem::ui::Messages::setPresenter(previous);
        // Gives the owner write access again before the checks and before dir is destroyed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The file error's own text, through the application's handler.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].plain);
        QVERIFY2(shown[0].text.contains(QStringLiteral("update.nfo")), qPrintable(shown[0].text));
        QCOMPARE(readAll(nfo), QByteArray("old\r\n"));
        // Gives a wrongly started updater time to create its file before its absence is checked.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(QDir(dir.path()).absoluteFilePath(QStringLiteral("started"))));
        QVERIFY(!app.mainWindow()->ending());
        QVERIFY(app.dataModule()->UniConnection1->isOpen());
    }

    void startedUpdaterGetsItsParameterAndEndsTheApplication()
    {
        VEM_TEST_DATABASE(db);
        QString error;
        QVERIFY2(createSchema(*db, &error), qPrintable(error));
        QTemporaryDir base;
        // A name that a shell would split, unquote and run a command from.
        const QString program = QDir(base.path()).absoluteFilePath(QStringLiteral("Vemsor program \"idézett\" 'x' $(touch betört) `touch is`"));
        QVERIFY(QDir().mkpath(program));
        const QString updater = QDir(program).absoluteFilePath(QStringLiteral("Update.exe"));
        // The script writes the argument count, the first argument and the physical working
        // directory to a temporary file, then moves it. Once "recorded" exists, its contents are
        // complete.
        QVERIFY(writeFile(updater,
                          "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$#\" \"$1\" \"$(pwd -P)\" > recorded.tmp && mv recorded.tmp recorded\n",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Declared before app, so app is destroyed first and the working directory is restored
        // afterwards.
        RunningIn running(program);
        vem::app::VemsorApplication app;
        QVERIFY(startRoad(app, *db));
        app.mainWindow()->show();
        {
            MessageScript messages; // neither a message nor the exit question
            app.mainWindow()->MainMenu1->findChild<QAction*>(QStringLiteral("Frissts1"))->trigger();
            VEM_VERIFY_SCRIPT(messages);
        }
        const QString recorded = QDir(program).absoluteFilePath(QStringLiteral("recorded"));
        // Polls for up to ten seconds, since the updater runs on its own.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded), 10000);
        const QString canonical = QFileInfo(program).canonicalFilePath();
        // Expects exactly one argument, the relative name update.nfo, and the program directory as
        // the working directory. canonicalFilePath matches pwd -P, which resolves symbolic links
        // in the temporary path.
        QCOMPARE(QString::fromUtf8(readAll(recorded)), QStringLiteral("1\nupdate.nfo\n%1\n").arg(canonical));
        // Only the program directory lies in base, so no split fragment of the name became a file
        // or directory.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(program).fileName()});
        QVERIFY(!QFile::exists(QDir(program).absoluteFilePath(QStringLiteral("betört"))));
        QVERIFY(!QFile::exists(QDir(program).absoluteFilePath(QStringLiteral("is"))));
        // The application ends: tables and connection closed, the window closes without asking.
        QVERIFY(app.mainWindow()->ending());
        QVERIFY(!app.dataModule()->UniConnection1->isOpen());
        QVERIFY(!app.dataModule()->tbl_T_Termek->isOpen());
        // Empty: once the application is ending, closing the window must not ask the exit
        // question.
        MessageScript none;
        app.mainWindow()->close();
        VEM_VERIFY_SCRIPT(none);
        QVERIFY(!app.mainWindow()->isVisible());
    }
};

int main(int argc, char** argv)
{
    // Created before the test object; unscripted dialogs are made failures before any test slot
    // runs.
    vem::ui::GuardedApplication app(argc, argv);
    vem::test::failOnUnscriptedDialogs();
    HelpUpdateTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "help_update_test.moc"
