// Takes the rows of reads the program has left unread for a moment into memory, on a thread of
// its own: while the program is busy elsewhere (a long statement, a report, a modal step), the
// server finishes sending and lets go of the table, so that no other workstation's emptying,
// index or booking waits on a list left open here. The thread touches nothing but the reads'
// own statements, each under its read's lock.
#pragma once

#include <QtGlobal>

#include <memory>

namespace vem::db {

//! A read the drainer looks after.
class DrainTarget {
public:
    virtual ~DrainTarget() = default;
    //! Takes a batch of rows ahead when they have waited long enough at `nowMs`; true when more
    //! remain to be taken now (the drainer comes back at once).
    virtual bool drainSome(qint64 nowMs) noexcept = 0;
};

class ReadDrainer {
public:
    //! Looks after `target` until it is destroyed (held weakly).
    static void watch(const std::shared_ptr<DrainTarget>& target);
    //! A target has work now: the drainer comes at once, not at its next round.
    static void wake();
    //! The clock the drainer and its targets share, in milliseconds.
    static qint64 nowMs();
};

} // namespace vem::db
