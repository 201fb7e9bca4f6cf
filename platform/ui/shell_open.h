// Handing over to programs outside the application: a local document opened with the desktop's
// program for it, a program started on its own, an e-mail or web address opened as a checked URL.
// None goes through a shell.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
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
    using UrlOpener = std::function<ShellResult(const QUrl& url)>;

    //! Opens the local file with the desktop's program for its type; not ok when the file is
    //! missing or the desktop has no program for it.
    static ShellResult openDocument(const QString& absolutePath);
    //! Starts the program detached; not ok when it is missing, not executable or fails to start.
    static ShellResult startProgram(const ProgramStart& start);
    //! Opens a mailto, http or https URL with the desktop's program for it; any other scheme is
    //! refused, so a local file or a script never runs through here.
    static ShellResult openUrl(const QUrl& url);

    //! Replace the real hand-overs (tests); an empty function puts the real one back.
    static void setDocumentOpener(DocumentOpener opener);
    static void setProgramStarter(ProgramStarter starter);
    static void setUrlOpener(UrlOpener opener);
};

//! An address field's text checked for opening: nothing typed, refused, or the URL to open.
struct AddressUrl {
    enum class State { Empty, Refused, Ok };
    State state = State::Empty;
    QUrl url; //!< set only when Ok
};

//! The trimmed address as the path of a mailto URL, so "?", "&" and "#" stay part of the address
//! and never add a query such as "attach=". Refused with a blank, a control character or no "@".
AddressUrl mailAddressUrl(const QString& text);
//! An http or https URL; a text without a scheme is read as http ("www.gyarto.hu"). Any other
//! scheme ("file:", "javascript:", "smb:"), a path, a drive letter or a user name before the host
//! ("www.bank.hu@other.hu") is refused.
AddressUrl webAddressUrl(const QString& text);

inline const QString badMailAddressText = QStringLiteral("Hibás az e-mail cím !!!");
inline const QString badWebAddressText = QStringLiteral("Hibás az internet cím !!!");
inline const QString addressOpenFailedText = QStringLiteral("A cím megnyitása nem sikerült !!!");

//! Checks the field's text and opens it; true when opened. An empty field opens nothing and shows
//! nothing; a refused address or a failing opener is told under "Figyelem:".
bool openMailAddress(const QString& text);
bool openWebAddress(const QString& text);

} // namespace vem::ui
