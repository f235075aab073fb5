#pragma once

#include <QJsonObject>
#include <QString>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The disk cache of the media server's JSON replies, so screens can paint the
// last known catalogue at once. One file per key in the "apicache" folder of
// the application data. Every failure is silent: a write is lost, a read
// gives none, the clean-up stops.
class ApiCache {
public:
    // Stores the object under the key. The file is written on a worker thread
    // and replaced whole, so a reader never sees half of it.
    static QCoro::Task<void> gravar(QString texto, QJsonObject objeto);
    // The stored object, or none when absent, unreadable, older than 72 h or
    // stored under another key that shares the file name.
    static QCoro::Task<std::optional<QJsonObject>> ler(QString texto);
    // Removes files older than 7 days and then the oldest ones until the
    // folder holds at most 50 MiB. Never fails.
    static QCoro::Task<void> limpar();

    // Tests point the cache elsewhere; an empty text goes back to the default.
    static void usarPasta(const QString& pasta);

    static constexpr std::chrono::hours validade{72};
    static constexpr std::chrono::hours idadeRemocao{24 * 7};
    static constexpr qint64 tamanhoMaximo = 52428800;

protected:
    // The file of a key (the folder is created when needed), the file's name
    // (32-bit FNV-1a over the UTF-16 code units, lowercase hexadecimal) and
    // the folder.
    static QString arquivo(const QString& texto);
    static QString chave(const QString& texto);
    static QString pasta();
};

} // namespace telvio
