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

// The resident KiB of a process's anonymous executable mappings (code made
// at run time, such as a software rasteriser's compiled shaders), -1 when
// unreadable.
inline qint64 kibDeCodigoAnonimo(qint64 pid)
{
    QFile mapas(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!mapas.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = 0;
    bool contar = false;
    for (const QByteArray& linha : mapas.readAll().split('\n')) {
        const QList<QByteArray> partes = linha.simplified().split(' ');
        // A mapping's first line: "start-end perms offset dev inode [path]".
        if (partes.size() >= 5 && partes.at(0).contains('-') && partes.at(1).size() == 4) {
            contar = partes.at(1).at(2) == 'x' && (partes.size() == 5 || partes.at(5).startsWith('['));
        } else if (contar && partes.value(0) == "Rss:") {
            total += partes.value(1).toLongLong();
        }
    }
    return total;
}

} // namespace telvio::bench
