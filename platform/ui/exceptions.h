// Exception routing: no exception crosses the event loop. Handlers are connected through
// guard(), controls route what their own event overrides raise, and GuardedApplication::notify
// catches the rest; everything ends in the one application-wide handler with its sender.
#pragma once

#include "platform/db/db_error.h"

#include <QApplication>
#include <QPointer>
#include <exception>
#include <functional>
#include <type_traits>

namespace vem::ui {

//! Ends the running command without any message.
using SilentAbort = vem::db::SilentAbort;

using ExceptionHandler = std::function<void(QObject* sender, std::exception_ptr error)>;

//! Installs the application-wide handler (the main window installs its own at creation).
//! Without one, errors are shown in the plain message window as userErrorText words them.
void setExceptionHandler(ExceptionHandler handler);

//! Routes an error: SilentAbort and a lost connection the connection tells itself
//! (DbError::lossTold) are swallowed, and so is a database failure told already in the same
//! step (the same error met again by another control reading the same rows; see StepScope);
//! anything else goes to the handler with `sender`. Never throws.
void handleException(QObject* sender, std::exception_ptr error) noexcept;

//! The span of a handler run, a guarded call or an event delivered: a failure told in it is not
//! told again until the event loop comes round outside it, or the user presses a key or a
//! button. Everything a step sets off before that (the controls it refreshes, deferred
//! refreshes, a box's own loop) belongs to it.
class StepScope {
public:
    StepScope() noexcept;
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;
};

//! The text an error carries: the server's text of a database error, what() of others.
QString errorText(std::exception_ptr error);

//! How errors are worded for a user (the data module installs its texts of database failures).
using ErrorWording = std::function<QString(std::exception_ptr error)>;
void setErrorWording(ErrorWording wording);
//! An error as a user is told of it: through the wording installed, else errorText.
QString userErrorText(std::exception_ptr error);

//! Wraps a handler so that whatever it raises is routed with `sender`; for connect().
template <typename F>
auto guard(QObject* sender, F handler)
{
    return [sender = QPointer<QObject>(sender), handler = std::move(handler)](auto&&... args) {
        const StepScope step;
        try {
            // Handlers may ignore the signal's arguments (clicked(bool) into a plain handler).
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            handleException(sender.data(), std::current_exception());
        }
    };
}

//! Runs `f` now and routes what it raises with `sender`; true when it ran to its end.
template <typename F>
bool runGuarded(QObject* sender, F&& f)
{
    const StepScope step;
    try {
        f();
        return true;
    } catch (...) {
        handleException(sender, std::current_exception());
        return false;
    }
}

//! The application object: its notify() is the last resort of the routing.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vem::ui
