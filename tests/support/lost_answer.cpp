// The clerk's part where a store's answer is lost.
#include "tests/support/lost_answer.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace vem::test {

using vem::ui::Answer;
using vem::ui::Message;

// The previous presenter is taken in the initializer list, before setPresenter replaces it, so
// that the destructor can put it back; while this object lives, every message goes through
// present().
ClerkAtLostAnswer::ClerkAtLostAnswer(bool retry, QStringList answeredYes)
    : m_retry(retry), m_answeredYes(std::move(answeredYes)), m_previous(vem::ui::Messages::presenter())
{
    vem::ui::Messages::setPresenter([this](const Message& m) { return present(m); });
}

ClerkAtLostAnswer::~ClerkAtLostAnswer()
{
    vem::ui::Messages::setPresenter(m_previous);
}

Answer ClerkAtLostAnswer::present(const Message& m)
{
    // Each box is recorded as "caption text", or "plain: text" for a plain message; problems()
    // relies on this shape when it looks for a confirmation ending in a space and its text.
    const QString shown = (m.plain ? QStringLiteral("plain:") : m.caption) + u' ' + m.text;
    // m_up counts the boxes still inside their event loop, so a box presented while another is up
    // is recorded as shown over it.
    if (m_up > 0)
        m_overlapping << shown;
    m_seen << shown;
    const bool retryQuestion = m.buttons == vem::ui::Buttons::YesNo && m.text.contains(QStringLiteral("Megpróbáljuk újra"));
    // With a relay armed, the first box whose text equals lossText sets m_lossSeen; the next box
    // starts the relay once, because std::exchange clears m_relay.
    if (m_relay && m_lossSeen)
        std::exchange(m_relay, nullptr)->start();
    else if (m_relay && m.text == lossText)
        m_lossSeen = true;
    // Up as a real box is: what the event loop brings meanwhile is shown over it.
    ++m_up;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    --m_up;
    if (m.buttons != vem::ui::Buttons::YesNo)
        return Answer::Ok;
    // retryQuestion is tested before m_answeredYes, so a retry question gets m_retry even when its
    // text is also listed as answered Yes.
    if (retryQuestion)
        return m_retry ? Answer::Yes : Answer::No;
    return m_answeredYes.contains(m.text) ? Answer::Yes : Answer::No;
}

int ClerkAtLostAnswer::count(const QString& text) const
{
    int n = 0;
    for (const QString& s : m_seen)
        n += s.contains(text) ? 1 : 0;
    return n;
}

QString ClerkAtLostAnswer::problems() const
{
    QStringList found;
    for (const QString& s : m_overlapping)
        found << QStringLiteral("shown over another box: ") + s;
    // count() matches substrings, so a box that quotes the loss inside a longer text counts too;
    // for example, two such boxes give "the loss told 2 times", and the order check is skipped.
    if (count(lossText) != 1) {
        found << QStringLiteral("the loss told %1 times").arg(count(lossText));
    } else {
        // Only the clerk's own confirmations of the store come before the loss's box.
        for (const QString& s : m_seen) {
            if (s.contains(lossText))
                break;
            // A box before the loss passes only if it ends with a space and one of the answeredYes
            // texts.
            if (std::none_of(m_answeredYes.begin(), m_answeredYes.end(), [&s](const QString& yes) { return s.endsWith(u' ' + yes); }))
                found << QStringLiteral("shown before the loss's box: ") + s;
        }
    }
    // The whole sequence of boxes is added only when something is wrong, so an empty result still
    // means no problems.
    if (!found.isEmpty())
        found << QStringLiteral("boxes: ") + m_seen.join(QStringLiteral(" | "));
    return found.join(u'\n');
}

} // namespace vem::test
