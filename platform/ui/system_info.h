// What the workstation tells about itself: its system, memory and processor, the processor's
// clock measured, and its desktop's system-information program.
#pragma once

#include <QString>
#include <chrono>

namespace vem::ui {

//! Each value is 0 or empty when the system does not give it.
struct SystemInfo {
    QString productName;     //!< the system's product name ("Debian GNU/Linux 12 (bookworm)")
    int kernelMajor = 0;     //!< kernel version major.minor.build
    int kernelMinor = 0;
    int kernelBuild = 0;
    quint64 totalMemory = 0; //!< physical memory in bytes
    quint64 availableMemory = 0;
    int processorFamily = 0;
    int processorModel = 0;
    int processorStepping = 0;
};

SystemInfo querySystem();

//! The processor's time-stamp counter ticks over a measured monotonic span.
struct ClockSample {
    quint64 ticks = 0;  //!< the full 64-bit difference; 0 where there is no counter
    qint64 elapsedNs = 0;
};

//! Reads the counter around a sleep of `span` on the calling thread (it blocks that long).
ClockSample measureClock(std::chrono::milliseconds span = std::chrono::milliseconds(500));

//! The first of a few fixed absolute paths of desktop system-information programs that exists;
//! empty when none does.
QString systemInformationProgram();

} // namespace vem::ui
