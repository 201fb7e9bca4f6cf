// What the user sees while a step reads the rest of a long read (the last row, a count, a copy of
// every row): the data layer knows when such a read goes on, the user-interface layer how to show
// it (the wait cursor, the windows painted meanwhile).
#pragma once

#include <QElapsedTimer>

#include <functional>

namespace vem::db {

struct LongReadFeedback {
    std::function<void()> begin; //!< a read of the rest goes on past its first large step
    std::function<void()> tick;  //!< between its steps, at most every tickMs
    std::function<void()> end;   //!< it ended (or failed) after begin
};

//! Installed by the user-interface layer; empty hooks: nothing is shown.
void setLongReadFeedback(LongReadFeedback feedback);

//! One step's read of the rest: the feedback begins at the first step() (the rest did not come
//! in one step) and ends with the scope. A scope inside another (a tick whose paint reads) shows
//! nothing of its own.
class LongRead {
public:
    LongRead();
    ~LongRead();
    LongRead(const LongRead&) = delete;
    LongRead& operator=(const LongRead&) = delete;
    //! Called between the steps of the read.
    void step();
    //! True while a read of the rest shows its feedback: reads in idle time wait meanwhile.
    static bool inProgress();

    static constexpr int tickMs = 40;

private:
    bool m_outer = false;
    bool m_begun = false;
    QElapsedTimer m_sinceTick;
};

} // namespace vem::db
