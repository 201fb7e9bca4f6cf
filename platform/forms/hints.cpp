// Hints of the controls: a short one as the tooltip, a long one on the main window's status bar.
#include "platform/forms/hints.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace vem::forms {

namespace {
const char* const hintProperty = "vemHint";
const QString filterName = QStringLiteral("vemHintFilter");

StatusHintSink& sink()
{
    static StatusHintSink s;
    return s;
}

void toStatus(const QString& text)
{
    if (sink())
        sink()(text);
}

// Lives as a child of the control it watches, so it goes with the control.
class HintFilter : public QObject {
public:
    explicit HintFilter(QWidget* control)
        : QObject(control)
    {
        setObjectName(filterName);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::FocusIn:
            toStatus(splitHint(hintOf(control)).longHint);
            break;
        case QEvent::Leave:
            // The control with the focus, if it has a hint, says it again.
            if (!control->hasFocus()) {
                const QWidget* focused = QApplication::focusWidget();
                toStatus(focused ? splitHint(hintOf(focused)).longHint : QString());
            }
            break;
        case QEvent::FocusOut:
            // A control that gets the focus next says its own hint after this.
            if (!control->underMouse())
                toStatus(QString());
            break;
        default:
            break;
        }
        return false;
    }
};
} // namespace

Hint splitHint(const QString& text)
{
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return {text, text};
    return {text.left(bar), text.mid(bar + 1)};
}

void setHint(QWidget* control, const QString& text)
{
    control->setProperty(hintProperty, text);
    control->setToolTip(splitHint(text).shortHint);
    auto* filter = control->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly);
    if (text.isEmpty())
        delete filter;
    else if (!filter)
        new HintFilter(control);
}

QString hintOf(const QWidget* control)
{
    return control->property(hintProperty).toString();
}

void setStatusHintSink(StatusHintSink newSink)
{
    sink() = std::move(newSink);
}

} // namespace vem::forms
