// Busy loops on every core beside a test: the holds and their tests must keep their word on a
// machine whose every core is taken (a build beside, other tests in parallel).
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace vem::test {

class BusyCores {
public:
    //! One thread spinning on each core, from now until destruction.
    BusyCores();
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    //! Busy cores where the environment asks for them (VEMSOR_TEST_BUSY_CORES=1, as the suite's
    //! busy runs of the hold tests set it), else none.
    static std::unique_ptr<BusyCores> whenAsked();

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace vem::test
