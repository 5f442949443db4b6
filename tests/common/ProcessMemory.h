#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

// Resident memory of this process, in MiB; -1 where the system does not say.
inline double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : -1;
}

// A field of /proc/self/status ("VmRSS", "VmHWM") in MiB; -1 where the
// system does not say.
inline double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The peak of resident memory (VmHWM) in MiB, since the start or the last
// restartPeak().
inline double peakMiB()
{
    return statusMiB("VmHWM");
}

// Starts the peak of resident memory again from what is resident now; false
// where the system does not allow it.
inline bool restartPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
