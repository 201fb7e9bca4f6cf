// Exception routing.
#include "platform/ui/exceptions.h"

#include "platform/ui/messages.h"

#include <QScopeGuard>
#include <QSet>
#include <QTimer>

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

namespace {

int stepDepth = 0;   // steps under way, events delivered included
int eventDepth = 0;  // events being delivered (more than one inside a box's loop)
bool clearPending = false;
// The failures told in the step under way, by what tells them apart for a user.
QSet<QString>& toldInStep()
{
    static QSet<QString> told;
    return told;
}

// The step is over once the event loop comes round outside it (not inside a box it shows, whose
// loop runs within the step), or at the user's next key or click.
void clearWhenStepEnds()
{
    if (clearPending || !QCoreApplication::instance())
        return;
    clearPending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        clearPending = false;
        // This very event is a step of its own: any other around it means the step goes on.
        if (stepDepth > eventDepth || eventDepth > 1 || Messages::isShowing()) {
            clearPending = true;
            QTimer::singleShot(100, QCoreApplication::instance(), [] {
                clearPending = false;
                clearWhenStepEnds();
            });
            return;
        }
        toldInStep().clear();
    });
}

// A database failure as a user is told of it; empty for any other error, each of which is told.
QString failureKey(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const vem::db::DbError& e) {
        return QStringLiteral("%1\t%2").arg(e.number()).arg(e.serverText());
    } catch (...) {
        return {};
    }
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

} // namespace

StepScope::StepScope() noexcept
{
    ++stepDepth;
}

StepScope::~StepScope()
{
    --stepDepth;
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
        // Every control that reads the rows a step failed to read meets the same failure: it is
        // told once.
        if (const QString key = failureKey(error); !key.isEmpty()) {
            if (toldInStep().contains(key))
                return;
            toldInStep().insert(key);
            clearWhenStepEnds();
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
    // What the user does next is a new step; what an event sets off (a deferred refresh, a
    // timer, a box's own loop) belongs to the step that set it off.
    if (isUserInput(event->type()) && !Messages::isShowing())
        toldInStep().clear();
    ++stepDepth;
    ++eventDepth;
    const auto leave = qScopeGuard([] {
        --stepDepth;
        --eventDepth;
    });
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(receiver, std::current_exception());
        return false;
    }
}

} // namespace vem::ui
