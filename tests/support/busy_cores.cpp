// Busy loops on every core beside a test.
#include "tests/support/busy_cores.h"

#include <QtGlobal>

namespace vem::test {

BusyCores::BusyCores()
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i)
        m_threads.emplace_back([this] {
            while (!m_stop.load(std::memory_order_relaxed)) {
                // Spins: the core is taken as a compiler or another test's process takes it.
            }
        });
}

BusyCores::~BusyCores()
{
    m_stop = true;
    for (std::thread& t : m_threads)
        t.join();
}

std::unique_ptr<BusyCores> BusyCores::whenAsked()
{
    if (qEnvironmentVariableIntValue("VEMSOR_TEST_BUSY_CORES") != 1)
        return nullptr;
    return std::make_unique<BusyCores>();
}

} // namespace vem::test
