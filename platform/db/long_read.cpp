// What the user sees while a step reads the rest of a long read.
#include "platform/db/long_read.h"

namespace vem::db {

namespace {
LongReadFeedback installed;
int depth = 0;
bool ticking = false;
} // namespace

void setLongReadFeedback(LongReadFeedback feedback)
{
    installed = std::move(feedback);
}

LongRead::LongRead() : m_outer(depth++ == 0)
{
}

LongRead::~LongRead()
{
    --depth;
    if (m_begun && installed.end)
        installed.end();
}

void LongRead::step()
{
    // A paint the tick lets in may read a little itself (a control showing the current row):
    // that shows nothing and ticks nothing of its own.
    if (!m_outer || ticking)
        return;
    if (!m_begun) {
        m_begun = true;
        if (installed.begin)
            installed.begin();
    }
    if (m_sinceTick.isValid() && m_sinceTick.elapsed() < tickMs)
        return;
    if (installed.tick) {
        ticking = true;
        try {
            installed.tick();
        } catch (...) {
            ticking = false;
            throw;
        }
        ticking = false;
    }
    m_sinceTick.start();
}

bool LongRead::inProgress()
{
    return depth > 0;
}

} // namespace vem::db
