// Handing over to programs outside the application: a local document opened with the desktop's
// program for it, a program started on its own. Neither goes through a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vem::ui {

//! Whether the hand-over succeeded, and why not when it did not.
struct ShellResult {
    bool ok = false;
    QString why;
};

//! A program started with its absolute path, its arguments as they are (no shell parses them) and
//! its working directory.
struct ProgramStart {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

class ShellOpen {
public:
    using DocumentOpener = std::function<ShellResult(const QString& absolutePath)>;
    using ProgramStarter = std::function<ShellResult(const ProgramStart& start)>;

    //! Opens the local file with the desktop's program for its type; not ok when the file is
    //! missing or the desktop has no program for it.
    static ShellResult openDocument(const QString& absolutePath);
    //! Starts the program detached; not ok when it is missing, not executable or fails to start.
    static ShellResult startProgram(const ProgramStart& start);

    //! Replace the real hand-overs (tests); an empty function puts the real one back.
    static void setDocumentOpener(DocumentOpener opener);
    static void setProgramStarter(ProgramStarter starter);
};

} // namespace vem::ui
