// A barcode reader that types as a keyboard does.
#include "tests/support/reader_feed.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

namespace vem::test {

using Clock = std::chrono::steady_clock;

QList<ReaderFeed::Key> ReaderFeed::keysOf(const QString& code)
{
    QList<Key> keys;
    for (QChar c : code) {
        // Qt's key codes are the upper-case characters; the text is what the key types.
        Key k{c.toUpper().unicode(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c)};
        keys << k;
    }
    return keys;
}

QList<ReaderFeed::Key> ReaderFeed::keysOf(const QString& code, Suffix suffix)
{
    QList<Key> keys = keysOf(code);
    switch (suffix) {
    case Suffix::Enter: keys << Key{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}; break;
    case Suffix::KeypadEnter: keys << Key{Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")}; break;
    // As X delivers the Linefeed keysym: no key name, the character instead.
    case Suffix::LineFeed: keys << Key{'\n', Qt::NoModifier, QStringLiteral("\n")}; break;
    case Suffix::Tab: keys << Key{Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")}; break;
    }
    return keys;
}

ReaderFeed::ReaderFeed(std::chrono::microseconds perKey, QObject* parent)
    : QObject(parent), m_perKey(perKey)
{
}

ReaderFeed::~ReaderFeed()
{
    m_stop = true;
    joinTyping();
}

void ReaderFeed::joinTyping()
{
    if (m_typing.joinable())
        m_typing.join();
}

void ReaderFeed::type(const QStringList& codes, Suffix suffix)
{
    QList<Key> keys;
    for (const QString& code : codes)
        keys += keysOf(code, suffix);
    type(keys);
}

void ReaderFeed::type(const QList<Key>& keys)
{
    // The earlier keys are all on their way before these start.
    joinTyping();
    m_sent += 2 * int(keys.size());
    m_typing = std::thread([this, keys, perKey = m_perKey] {
        const Clock::time_point start = Clock::now();
        for (qsizetype i = 0; i < keys.size() && !m_stop; ++i) {
            const Key key = keys[i];
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                if (perKey.count() > 0)
                    std::this_thread::sleep_until(start + perKey * i
                                                + (type == QEvent::KeyRelease ? perKey / 2 : std::chrono::microseconds(0)));
                // Queued to this object, which lives on the GUI thread: where the key goes is
                // decided when it is delivered there.
                QMetaObject::invokeMethod(this, [this, type, key] { deliver(type, key); }, Qt::QueuedConnection);
            }
        }
    });
}

void ReaderFeed::deliver(QEvent::Type type, const Key& key)
{
    if (!m_firstDelivery)
        m_firstDelivery = Clock::now();
    ++m_delivered;
    // The window system hands a key to the focus window, which gives it to its focus widget.
    QObject* target = QGuiApplication::focusWindow();
    if (!target)
        target = QGuiApplication::focusObject();
    if (!target) {
        ++m_lost;
        return;
    }
    QKeyEvent event(type, key.key, key.modifiers, key.text);
    QCoreApplication::sendEvent(target, &event);
}

bool ReaderFeed::waitDelivered(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    if (delivered())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (delivered() || Clock::now() >= deadline)
            loop.quit();
    });
    poll.start();
    loop.exec();
    return delivered();
}

} // namespace vem::test
