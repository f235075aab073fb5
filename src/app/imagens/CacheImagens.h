#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <list>
#include <optional>

namespace telvio {

// The decoded network images kept in memory, bounded by their bytes: adding
// past the limit drops the images used least recently. Safe to use from the
// image loading threads.
class CacheImagens {
public:
    // The limit the desktop presentation keeps; the TV sets its own at start-up.
    static constexpr qint64 limitePadrao = 100LL * 1024 * 1024;
    static constexpr qint64 limiteTv = 62914560;

    static CacheImagens& instancia();

    explicit CacheImagens(qint64 limiteBytes = limitePadrao) : m_limite(limiteBytes) {}

    std::optional<QImage> obter(const QString& chave);
    void guardar(const QString& chave, const QImage& imagem);
    void definirLimite(qint64 bytes);
    qint64 limite() const;
    qint64 bytesEmUso() const;
    int quantidade() const;
    void esvaziar();

private:
    void aparar();

    struct Entrada {
        QString chave;
        QImage imagem;
        qint64 bytes;
    };
    mutable QMutex m_mutex;
    std::list<Entrada> m_ordem;   // most recent first
    QHash<QString, std::list<Entrada>::iterator> m_indice;
    qint64 m_limite;
    qint64 m_bytes = 0;
};

} // namespace telvio
