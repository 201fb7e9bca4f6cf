// The workstation's own description, read from the kernel's files.
#include "platform/ui/system_info.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace vem::ui {

namespace {

// "Key : value" lines of a /proc file; the first line of each key counts.
QString procValue(const QByteArray& content, const QByteArray& key)
{
    // The key must match exactly after trimming, so "model" never takes the "model name" line; a
    // line with no colon, or with a colon in first place, is skipped.
    for (const QByteArray& line : content.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            return QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return {};
}

QByteArray readProc(const char* path)
{
    QFile f(QString::fromLatin1(path));
    // /proc files report no size: read until the end.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "16318844 kB" in bytes.
quint64 kilobytes(const QString& value)
{
    // Only the number before the first space is used: "16318844 kB" gives 16318844 × 1024 =
    // 16710496256 bytes, and a missing key gives an empty string and so 0.
    return value.section(u' ', 0, 0).toULongLong() * 1024;
}

quint64 readCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

} // namespace

SystemInfo querySystem()
{
    SystemInfo info;
    info.productName = QSysInfo::prettyProductName();
    // "6.1.0-18-amd64": the first three numbers.
    const QRegularExpressionMatch version =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?")).match(QSysInfo::kernelVersion());
    // Minor or build groups that did not match capture empty strings, which toInt turns into 0:
    // "6.1" gives 6, 1 and 0.
    if (version.hasMatch()) {
        info.kernelMajor = version.captured(1).toInt();
        info.kernelMinor = version.captured(2).toInt();
        info.kernelBuild = version.captured(3).toInt();
    }
    const QByteArray memory = readProc("/proc/meminfo");
    info.totalMemory = kilobytes(procValue(memory, "MemTotal"));
    info.availableMemory = kilobytes(procValue(memory, "MemAvailable"));
    const QByteArray cpu = readProc("/proc/cpuinfo");
    // A key missing from cpuinfo leaves its value at 0. Only the first processor's block counts,
    // because procValue stops at the first line of each key.
    info.processorFamily = procValue(cpu, "cpu family").toInt();
    info.processorModel = procValue(cpu, "model").toInt();
    info.processorStepping = procValue(cpu, "stepping").toInt();
    return info;
}

ClockSample measureClock(std::chrono::milliseconds span)
{
    QElapsedTimer timer;
    // The two counter reads bracket about the same span as the timer, so ticks / elapsedNs × 1000
    // gives MHz: 1500000000 ticks over 500000000 ns is 3000 MHz.
    const quint64 t1 = readCounter();
    timer.start();
    QThread::msleep(static_cast<unsigned long>(span.count()));
    const quint64 t2 = readCounter();
    return {t2 - t1, timer.nsecsElapsed()};
}

QString systemInformationProgram()
{
    for (const char* path : {"/usr/bin/kinfocenter", "/usr/bin/hardinfo2", "/usr/bin/hardinfo"}) {
        const QFileInfo program(QString::fromLatin1(path));
        // A path that exists but is not executable is passed over for the next one.
        if (program.isFile() && program.isExecutable())
            return program.absoluteFilePath();
    }
    return {};
}

} // namespace vem::ui
