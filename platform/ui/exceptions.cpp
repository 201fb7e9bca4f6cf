// Exception routing.
#include "platform/ui/exceptions.h"

#include "platform/ui/messages.h"

namespace vem::ui {

namespace {
ExceptionHandler& installed()
{
    static ExceptionHandler h;
    return h;
}

// The data layer's own signal handlers hand their errors to the same routing.
const bool routeInstalled = [] {
    vem::db::setErrorRoute(&handleException);
    return true;
}();
} // namespace

void setExceptionHandler(ExceptionHandler handler)
{
    installed() = std::move(handler);
}

namespace {
ErrorWording& wording()
{
    static ErrorWording w;
    return w;
}
} // namespace

void setErrorWording(ErrorWording wordingOfErrors)
{
    wording() = std::move(wordingOfErrors);
}

QString userErrorText(std::exception_ptr error)
{
    return wording() ? wording()(error) : errorText(error);
}

QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const vem::db::DbError& e) {
        return e.serverText();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Ismeretlen hiba");
    }
}

void handleException(QObject* sender, std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const SilentAbort&) {
            return;
        } catch (const vem::db::DbError& e) {
            // A lost connection is told once by the connection itself.
            if (e.lossTold())
                return;
        } catch (...) {
        }
        if (installed())
            installed()(sender, error);
        else
            ShowMessage(userErrorText(error));
    } catch (...) {
        // The handler itself must not raise; a failure here is dropped rather than crossing
        // the event loop.
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(receiver, std::current_exception());
        return false;
    }
}

} // namespace vem::ui
