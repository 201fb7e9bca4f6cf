// Handing over to programs outside the application.
#include "platform/ui/shell_open.h"

#include "platform/ui/messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace vem::ui {

namespace {

// Each installed function is a function-local static that stays empty until a setter fills it;
// while it is empty, the public call uses the real hand-over below.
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

ShellOpen::UrlOpener& installedUrlOpener()
{
    static ShellOpen::UrlOpener opener;
    return opener;
}

// The file is checked before the desktop is asked, so a missing file and a file with no program
// give separate messages; a directory also counts as no such file.
ShellResult realOpen(const QString& absolutePath)
{
    if (!QFileInfo(absolutePath).isFile())
        return {false, QStringLiteral("%1: no such file").arg(absolutePath)};
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath)))
        return {false, QStringLiteral("%1: no program opens it").arg(absolutePath)};
    return {true, {}};
}

// The checks run in the order absolute, exists, executable, so the first one that fails names the
// reason; a relative path is refused before the disk is looked at.
ShellResult realStart(const ProgramStart& start)
{
    const QFileInfo file(start.program);
    if (!file.isAbsolute())
        return {false, QStringLiteral("%1: not an absolute path").arg(start.program)};
    if (!file.isFile())
        return {false, QStringLiteral("%1: no such file").arg(start.program)};
    if (!file.isExecutable())
        return {false, QStringLiteral("%1: not executable").arg(start.program)};
    // startDetached leaves the program running on its own after this local QProcess is destroyed
    // at return; when the start fails, errorString gives the reason.
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    process.setWorkingDirectory(start.workingDirectory);
    if (!process.startDetached())
        return {false, QStringLiteral("%1: %2").arg(start.program, process.errorString())};
    return {true, {}};
}

ShellResult realOpenUrl(const QUrl& url)
{
    const QString scheme = url.scheme();
    // An invalid URL is refused with the same message as a wrong scheme.
    if (!url.isValid()
        || (scheme != u"mailto" && scheme != u"http" && scheme != u"https"))
        return {false, QStringLiteral("%1: not an e-mail or web address").arg(url.toDisplayString())};
    if (!QDesktopServices::openUrl(url))
        return {false, QStringLiteral("%1: no program opens it").arg(url.toDisplayString())};
    return {true, {}};
}

// Any whitespace, control or format character makes the text unusable as an address; the format
// category also catches invisible marks such as zero-width characters.
bool hasBlankOrControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}

AddressUrl refused()
{
    return {AddressUrl::State::Refused, {}};
}

// Empty opens nothing and warns about nothing, and Refused warns with the caller's text. Ok goes
// through ShellOpen::openUrl, so an installed test opener sees it too, and any failure there shows
// the shared failure text.
bool openChecked(const AddressUrl& address, const QString& refusal)
{
    switch (address.state) {
    case AddressUrl::State::Empty:
        return false;
    case AddressUrl::State::Refused:
        ShowWarningBox(refusal);
        return false;
    case AddressUrl::State::Ok:
        break;
    }
    if (!ShellOpen::openUrl(address.url).ok) {
        ShowWarningBox(addressOpenFailedText);
        return false;
    }
    return true;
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

ShellResult ShellOpen::openUrl(const QUrl& url)
{
    return installedUrlOpener() ? installedUrlOpener()(url) : realOpenUrl(url);
}

void ShellOpen::setDocumentOpener(DocumentOpener opener)
{
    installedOpener() = std::move(opener);
}

void ShellOpen::setProgramStarter(ProgramStarter starter)
{
    installedStarter() = std::move(starter);
}

void ShellOpen::setUrlOpener(UrlOpener opener)
{
    installedUrlOpener() = std::move(opener);
}

AddressUrl mailAddressUrl(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    if (hasBlankOrControl(address) || !address.contains(u'@'))
        return refused();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded: every character is the address's own, and "?" or "#" is encoded on the way out.
    url.setPath(address, QUrl::DecodedMode);
    if (!url.isValid())
        return refused();
    return {AddressUrl::State::Ok, url};
}

AddressUrl webAddressUrl(const QString& text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return {};
    if (hasBlankOrControl(address))
        return refused();
    // A scheme is letters up to a colon not followed by a port number ("www.x.hu:8080" has none);
    // "c:\x.exe" thus has the scheme "c" and is refused with the other non-web schemes.
    static const QRegularExpression schemePrefix(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    const QString candidate = schemePrefix.match(address).hasMatch() ? address : QStringLiteral("http://") + address;
    // StrictMode leaves malformed percent-encodings and disallowed characters making the URL
    // invalid instead of having them repaired.
    const QUrl url(candidate, QUrl::StrictMode);
    const QString scheme = url.scheme(); // QUrl lower-cases it: "HTTPS:" is https
    // A user name before the host ("www.bank.hu@other.hu") would open another site than the one
    // the text seems to name.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return refused();
    return {AddressUrl::State::Ok, url};
}

bool openMailAddress(const QString& text)
{
    return openChecked(mailAddressUrl(text), badMailAddressText);
}

bool openWebAddress(const QString& text)
{
    return openChecked(webAddressUrl(text), badWebAddressText);
}

} // namespace vem::ui
