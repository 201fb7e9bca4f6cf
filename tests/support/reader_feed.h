// A barcode reader that types as a keyboard does, for tests and benchmarks: a thread of its own
// sends each key's press and release at reader pace, and each reaches, on the GUI thread, the
// window that has the focus when it is delivered, and there the widget focused then, as a
// reader's keys come through the window system. Nothing waits for the application to take them.
#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace vem::test {

class ReaderFeed : public QObject {
    Q_OBJECT
public:
    //! The key a reader sends after each code.
    enum class Suffix { Enter, KeypadEnter, LineFeed, Tab };

    struct Key {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    //! The keys of `code` followed by `suffix`, each to be pressed and released.
    static QList<Key> keysOf(const QString& code, Suffix suffix);
    //! The keys of `code` alone: a code cut off before its suffix.
    static QList<Key> keysOf(const QString& code);

    //! A reader that takes `perKey` for each key, its release halfway; zero sends every key at
    //! once, as a queue of codes that the application takes at its own pace.
    explicit ReaderFeed(std::chrono::microseconds perKey = std::chrono::milliseconds(2), QObject* parent = nullptr);
    //! Stops typing; keys not yet delivered are dropped.
    ~ReaderFeed() override;
    ReaderFeed(const ReaderFeed&) = delete;
    ReaderFeed& operator=(const ReaderFeed&) = delete;

    //! Starts typing `keys` on the feed's thread and returns once the keys typed before have
    //! all been sent (not delivered), so that these follow them.
    void type(const QList<Key>& keys);
    //! Each code followed by `suffix`.
    void type(const QStringList& codes, Suffix suffix);

    //! Every key typed so far has been delivered (presses and releases).
    bool delivered() const { return m_delivered == m_sent; }
    //! Runs the event loop until every key typed so far is delivered; false when `timeout` ran out.
    bool waitDelivered(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    //! Key events delivered so far (a press and a release each), and those that found no window.
    int deliveredEvents() const { return m_delivered; }
    int lostEvents() const { return m_lost; }
    //! When the first key was delivered on the GUI thread.
    std::optional<std::chrono::steady_clock::time_point> firstDelivery() const { return m_firstDelivery; }

private:
    void deliver(QEvent::Type type, const Key& key);
    void joinTyping();

    std::chrono::microseconds m_perKey;
    std::thread m_typing;
    std::atomic<bool> m_stop{false};
    int m_sent = 0;      // GUI thread: events scheduled
    int m_delivered = 0; // GUI thread: events delivered (or lost)
    int m_lost = 0;
    std::optional<std::chrono::steady_clock::time_point> m_firstDelivery;
};

} // namespace vem::test
