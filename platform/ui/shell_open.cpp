// Handing over to programs outside the application.
#include "platform/ui/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace vem::ui {

namespace {

ShellOpen::DocumentOpener& installedOpener()
{
    static ShellOpen::DocumentOpener opener;
    return opener;
}

ShellOpen::ProgramStarter& installedStarter()
{
    static ShellOpen::ProgramStarter starter;
    return starter;
}

ShellResult realOpen(const QString& absolutePath)
{
    if (!QFileInfo(absolutePath).isFile())
        return {false, QStringLiteral("%1: no such file").arg(absolutePath)};
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath)))
        return {false, QStringLiteral("%1: no program opens it").arg(absolutePath)};
    return {true, {}};
}

ShellResult realStart(const ProgramStart& start)
{
    const QFileInfo file(start.program);
    if (!file.isAbsolute())
        return {false, QStringLiteral("%1: not an absolute path").arg(start.program)};
    if (!file.isFile())
        return {false, QStringLiteral("%1: no such file").arg(start.program)};
    if (!file.isExecutable())
        return {false, QStringLiteral("%1: not executable").arg(start.program)};
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(start.workingDirectory);
    if (!process.startDetached())
        return {false, QStringLiteral("%1: %2").arg(start.program, process.errorString())};
    return {true, {}};
}

} // namespace

ShellResult ShellOpen::openDocument(const QString& absolutePath)
{
    return installedOpener() ? installedOpener()(absolutePath) : realOpen(absolutePath);
}

ShellResult ShellOpen::startProgram(const ProgramStart& start)
{
    return installedStarter() ? installedStarter()(start) : realStart(start);
}

void ShellOpen::setDocumentOpener(DocumentOpener opener)
{
    installedOpener() = std::move(opener);
}

void ShellOpen::setProgramStarter(ProgramStarter starter)
{
    installedStarter() = std::move(starter);
}

} // namespace vem::ui
