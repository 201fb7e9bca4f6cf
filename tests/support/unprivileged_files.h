// File access checked as an unprivileged user's, for tests of refused writes run as root.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

namespace vem::test {

//! While alive, this thread's file access is checked as an unprivileged user's, so that a
//! read-only directory or file refuses writes even to a test run as root.
struct UnprivilegedFiles {
    const bool switched = geteuid() == 0;
    UnprivilegedFiles()
    {
        if (switched)
            setfsuid(65534);
    }
    ~UnprivilegedFiles()
    {
        if (switched)
            setfsuid(0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;
};

} // namespace vem::test
