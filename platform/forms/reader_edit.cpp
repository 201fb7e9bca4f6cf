// The edit a barcode reader types into.
#include "platform/forms/reader_edit.h"

#include "platform/db/connection.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <exception>

namespace vem::forms {

namespace {

// A key event as it came, to be sent again later.
struct KeptKey {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 virtualKey;
    quint32 nativeModifiers;
    QString text;
    bool autoRepeat;
    ushort count;
};

// While alive, keeps every key press and release the application delivers, whatever the
// receiver, in the order they come. Installed last, it sees them before any other filter.
class KeyKeeper : public QObject {
public:
    KeyKeeper() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeyKeeper() override { QCoreApplication::instance()->removeEventFilter(this); }
    QList<KeptKey> take() { return std::exchange(m_keys, {}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken, so that no shortcut or mnemonic fires on a kept key.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(event);
            m_keys.append({k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                           k->nativeModifiers(), k->text(), k->isAutoRepeat(), ushort(k->count())});
            return true;
        }
        default:
            return false;
        }
    }

private:
    QList<KeptKey> m_keys;
};

} // namespace

ReaderEdit::ReaderEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

bool ReaderEdit::endsCode(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // A line feed (a reader's LF suffix) has no key name in Qt: it comes as its character.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab
           || key == '\n';
}

namespace {
// A character as a reader types it: printable text, without Ctrl, Alt or Meta. No standard
// key binding (copy, undo, cursor moves) is such a key.
bool isTypedCharacter(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return text.size() == 1 && text.front().isPrint();
}
} // namespace

bool ReaderEdit::event(QEvent* event)
{
    // Here rather than in keyPressEvent(): Tab would move the focus before that.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && endsCode(key->key(), key->modifiers())) {
            event->accept();
            if (!m_reading)
                readCodes();
            return true;
        }
        // A code's characters go straight in, each, as the line edit would take them, without
        // its comparisons with every standard key binding (two dozen of them a key, twice).
        if (isTypedCharacter(key) && !isReadOnly()) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                insert(key->text());
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && isTypedCharacter(static_cast<QKeyEvent*>(event))) {
        // Taken as any widget takes a release (ignored, for the parents), without the line
        // edit's restart of its cursor's blinking at each (a timer killed and started, the
        // cursor repainted): a reader types faster than a cursor blinks.
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void ReaderEdit::readOneCode(bool wasActive)
{
    std::exception_ptr failed;
    {
        vem::ui::CursorGuard wait(vem::ui::CursorShape::Wait);
        m_reading = true;
        try {
            if (m_handler)
                m_handler();
        } catch (...) {
            failed = std::current_exception();
        }
        m_reading = false;
    }
    if (failed)
        vem::ui::handleException(this, failed);
    // A lost connection the code met is told now, while the reader's keys are still kept.
    vem::db::Connection::tellPendingLosses();
    clear();
    // A box shown meanwhile took the activation; the window has it back, as from a window
    // manager that gives it to the box's parent.
    if (wasActive && !window()->isActiveWindow())
        window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void ReaderEdit::readCodes()
{
    // Activation comes back to the window only later, by the event loop.
    const bool wasActive = window()->isActiveWindow();
    QList<KeptKey> waiting;
    for (;;) {
        {
            KeyKeeper keeper;
            readOneCode(wasActive);
            // Kept during this code, so after every key kept before it.
            waiting += keeper.take();
        }
        bool nextCode = false;
        while (!waiting.isEmpty() && !nextCode) {
            if (!isVisible()) {
                waiting.clear();
                break;
            }
            const KeptKey k = waiting.takeFirst();
            if (k.type == QEvent::KeyPress && endsCode(k.key, k.modifiers)) {
                nextCode = true;
                continue;
            }
            QKeyEvent again(k.type, k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers, k.text,
                            k.autoRepeat, k.count);
            QCoreApplication::sendEvent(this, &again);
        }
        if (!nextCode)
            return;
    }
}

} // namespace vem::forms
