#pragma once

// For programs that report their own peak memory (the web probe, the start-up benchmark's
// children): header-only, so that a program linking Qt Core alone can use it.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace webprobe {

// The process's peak resident memory (VmHWM), in kB; -1 when it cannot be read.
inline long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace webprobe
