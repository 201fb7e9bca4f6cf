// What one program has seen of other programs' lock-row tokens: when a free token is a dead
// holder's rather than one on its way back.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>

namespace vem::data {

//! A token is taken for dead only once this program has seen it free twice, `grace` apart, by
//! the clock of its own; seen held in between, the count starts over. The time counts from a
//! look that the server answered, never from the server's start: a server may spend longer than
//! the grace before its first answer (crash recovery), and its holders need the grace from then.
//! Both looks must be vouched for by one `witness`, a mark of this program's own holder session:
//! a session that lived from the first look to the second saw the server answer throughout,
//! whereas a new one may follow a restart that let every token go meanwhile.
class TokenSightings {
public:
    using Clock = std::chrono::steady_clock;

    explicit TokenSightings(std::chrono::milliseconds grace) : m_grace(grace) {}

    //! The token was seen free at `now`: true when it is a dead holder's.
    bool seenFree(const QString& token, Clock::time_point now, quint64 witness);
    //! The token was seen held: a later free one starts the count again.
    void seenHeld(const QString& token) { m_firstFree.remove(token); }
    //! Tokens no row carries any more are forgotten.
    void keepOnly(const QSet<QString>& tokens);

private:
    struct FirstFree {
        Clock::time_point at;
        quint64 witness;
    };
    std::chrono::milliseconds m_grace;
    QHash<QString, FirstFree> m_firstFree;
};

} // namespace vem::data
