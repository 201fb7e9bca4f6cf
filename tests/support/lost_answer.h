// A store whose answer the relay loses after the server acted, as the clerk meets it: the ways the
// answer is lost, and the clerk's part: every box recorded in the order shown, each up as a real
// box is (the event loop runs under it, so that a box the program shows meanwhile is caught as
// shown over it), the question whether to try again answered as the case says.
#pragma once

#include "platform/ui/messages.h"
#include "tests/support/fault_proxy.h"

#include <QString>
#include <QStringList>

namespace vem::test {

//! How long a held answer is held back: past the time a step waits for a silent server.
constexpr int heldAnswerMs = 8000;

struct AnswerFate {
    const char* name;
    LostAnswer fate;
};
//! The answer lost by a reset, by a path gone quiet, and held back heldAnswerMs.
inline constexpr AnswerFate answerFates[] = {
    {"reset", LostAnswer::Reset}, {"quiet", LostAnswer::Quiet}, {"held 8 s", LostAnswer::Held}};

//! The loss's box, as every workstation shows it.
inline const QString lossText = QStringLiteral("Megszakadt az adatbázissal a kapcsolat !");

class ClerkAtLostAnswer {
public:
    //! `retry`: the answer to every question whether to write again ("… Megpróbáljuk újra ?");
    //! every other question is answered "Nem", but those whose text is in `answeredYes`.
    explicit ClerkAtLostAnswer(bool retry, QStringList answeredYes = {});
    ~ClerkAtLostAnswer();
    ClerkAtLostAnswer(const ClerkAtLostAnswer&) = delete;
    ClerkAtLostAnswer& operator=(const ClerkAtLostAnswer&) = delete;

    //! Every box shown so far, "caption text".
    const QStringList& seen() const { return m_seen; }
    //! Boxes shown so far whose text contains `text`.
    int count(const QString& text) const;
    //! Questions whether to write again asked so far.
    int retryQuestions() const { return count(QStringLiteral("Megpróbáljuk újra")); }
    //! What was wrong with the boxes (empty: nothing): one shown over another, the loss told
    //! other than once, or after another box than the clerk's confirmations (`answeredYes`).
    QString problems() const;
    //! The server out of reach from the answer's loss (`relay` armed to refuse new connections
    //! then, FaultProxy::loseAnswerTo) until the box that follows the loss's (the question whether
    //! to write again, or what is told instead): `relay` starts again there.
    void awayUntilAsked(FaultProxy& relay) { m_relay = &relay; }

private:
    vem::ui::Answer present(const vem::ui::Message& m);

    bool m_retry;
    QStringList m_answeredYes;
    QStringList m_seen;
    QStringList m_overlapping;
    int m_up = 0;
    FaultProxy* m_relay = nullptr;
    bool m_lossSeen = false;
    vem::ui::Messages::Presenter m_previous;
};

} // namespace vem::test
