// This process's memory as the kernel counts it.
#include "bench/common/process_memory.h"

#include "bench/common/server_options.h"

#include <QFile>

namespace vem::bench {

double processStatusMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        throw BenchError(QStringLiteral("no /proc/self/status"));
    // The colon is part of the prefix, so "VmHWM" cannot match another field that only starts with
    // those letters.
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    throw BenchError(QStringLiteral("no %1 in /proc/self/status").arg(QString::fromLatin1(field)));
}

} // namespace vem::bench
