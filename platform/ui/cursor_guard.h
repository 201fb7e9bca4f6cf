// The mouse cursor during database work and long loops, put back on every way out.
#pragma once

namespace vem::ui {

enum class CursorShape {
    Wait,    //!< the hourglass of long loops and data collection
    SqlWait, //!< the data-access wait shape
    Default, //!< the normal arrow, for a step inside a waiting one (a question asked mid-way)
};

class CursorGuard {
public:
    explicit CursorGuard(CursorShape shape);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;
};

} // namespace vem::ui
