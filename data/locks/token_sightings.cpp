// When a free lock-row token is a dead holder's.
#include "data/locks/token_sightings.h"

namespace vem::data {

// A first look, or one vouched for by another witness, records now and answers false; a later look
// answers true once grace has passed, e.g. grace 25 s: free at 0 and 30 with one witness.
bool TokenSightings::seenFree(const QString& token, Clock::time_point now, quint64 witness)
{
    const auto it = m_firstFree.constFind(token);
    if (it == m_firstFree.constEnd() || it->witness != witness) {
        m_firstFree.insert(token, {now, witness});
        return false;
    }
    return now - it->at >= m_grace;
}

void TokenSightings::keepOnly(const QSet<QString>& tokens)
{
    // erase hands back the next entry, so the loop advances whether the token is kept or dropped.
    for (auto it = m_firstFree.begin(); it != m_firstFree.end();)
        it = tokens.contains(it.key()) ? std::next(it) : m_firstFree.erase(it);
}

} // namespace vem::data
