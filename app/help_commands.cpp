// The main window's hand-overs to programs outside the application: the user's guide, the
// updater with its parameter file; and the about box.
#include "app/command_families.h"
#include "app/main_window.h"
#include "data/module/data_module.h"
#include "platform/text/uu_encode.h"
#include "platform/ui/messages.h"
#include "platform/ui/shell_open.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace vem::app {

namespace {

const QString helpDocument = QStringLiteral("Leírás.pdf");
const QString updater = QStringLiteral("Update.exe");
const QString updateParameters = QStringLiteral("update.nfo");

// The updater's parameters: a key padded to 16 characters, ": ", the value. The type word is
// ours and at most 19 characters, so that no line passes 37.
const char* const updateLines[] = {
    "PROGRAM NAME    : Vemsor kezelo - SQL",
    "PROGRAM VERSION : 2.4.0.0",
    "PROGRAM TYPE    : VEMSOR-SQL",
    "SERVER DIR      : anon_ftp/updatesb",
    "SERVER INF FILE : 188swq-vemzdde.cfg",
    "AFTER RUN       : Vemsor.exe",
    "PROXY USING     : 0",
    "PROXY HOST      : Nil",
    "PROXY USER      : Nil",
    "PROXY PASSWORD  : Nil",
    "PROXY PORT      : Nil",
    "PROXY TYPE      : Nil",
};

// Each line UU-encoded and ended by CR LF; written whole or not at all, so a failure leaves
// the file that was there.
void writeUpdateParameters(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    for (const char* line : updateLines)
        file.write(vem::text::uuEncodeLine(QByteArray(line)) + "\r\n");
    if (!file.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}

} // namespace

// The program directory is named by absolute path, so a working directory that a file dialog
// moved does not matter.
void TForm1::Segtsg1Click()
{
    const QString path = QDir(data().workstation().v_prdir).absoluteFilePath(helpDocument);
    // A missing file is told without asking the desktop.
    if (!QFileInfo(path).isFile() || !vem::ui::ShellOpen::openDocument(path).ok)
        vem::ui::ShowErrorBox(QStringLiteral("Leírás.pdf állomány nem található vagy nincs telepítve Acrobat olvasó program !!!"));
}

void TForm1::SpeedButton3Click()
{
    Segtsg1Click();
}

void TForm1::Frissts1Click()
{
    const QDir directory(data().workstation().v_prdir);
    // A file error goes to the exception handler with its own text; nothing is started.
    writeUpdateParameters(directory.absoluteFilePath(updateParameters));
    const vem::ui::ShellResult started = vem::ui::ShellOpen::startProgram(
        {directory.absoluteFilePath(updater), {updateParameters}, directory.absolutePath()});
    if (!started.ok) {
        vem::ui::ShowErrorBox(QStringLiteral("Update.exe állomány nem található vagy nem indítható !!!"));
        return;
    }
    // The updater replaces the program's files: the application makes way at once.
    endApplication();
}

void TForm1::Nvjegy1Click()
{
    ShowForm(QStringLiteral("Form157"));
}

void TForm1::SpeedButton2Click()
{
    Nvjegy1Click();
}

} // namespace vem::app
