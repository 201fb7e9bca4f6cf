// This process's memory as the kernel counts it.
#pragma once

namespace vem::bench {

//! A figure of /proc/self/status in MB: "VmRSS" (resident now), "VmHWM" (resident at the peak).
//! Throws BenchError when the kernel gives none.
double processStatusMb(const char* field);

} // namespace vem::bench
