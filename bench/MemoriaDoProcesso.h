#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace telvio::bench {

// A field of /proc/<pid>/status ("VmRSS:", "RssAnon:") in KiB, -1 when
// unreadable; the benchmark's own process when `pid` is 0.
inline qint64 kibDoStatus(const char* campo, qint64 pid = 0)
{
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status") : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : status.readAll().split('\n')) {
        if (linha.startsWith(campo))
            return linha.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace telvio::bench
