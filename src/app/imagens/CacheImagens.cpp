/*
 * Keeps decoded pictures in a list ordered by use, with a hash from key to list position. Looking
 * one up moves it to the front; storing one adds it there and trims from the back until the byte
 * total fits the limit. List, hash and total change together under one mutex.
 */
#include "app/imagens/CacheImagens.h"

#include <QLoggingCategory>

namespace telvio {

namespace {
// Off unless a logging rule turns it on: a long run's memory is read beside
// what the cache holds (bench/home/bench_soak).
Q_LOGGING_CATEGORY(lcCacheImagens, "telvio.imagens.memoria", QtWarningMsg)
} // namespace

CacheImagens& CacheImagens::instancia()
{
    static CacheImagens cache;
    return cache;
}

std::optional<QImage> CacheImagens::obter(const QString& chave)
{
    QMutexLocker trava(&m_mutex);
    const auto it = m_indice.constFind(chave);
    if (it == m_indice.cend())
        return std::nullopt;
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    m_ordem.splice(m_ordem.begin(), m_ordem, *it);
    return m_ordem.front().imagem;
}

void CacheImagens::guardar(const QString& chave, const QImage& imagem)
{
    QMutexLocker trava(&m_mutex);
    const qint64 bytes = imagem.sizeInBytes();
    // A repeated key gives up its old entry and bytes first, even when the new picture then proves
    // too large to keep.
    if (const auto it = m_indice.constFind(chave); it != m_indice.cend()) {
        m_bytes -= (*it)->bytes;
        m_ordem.erase(*it);
        m_indice.remove(chave);
    }
    // An image larger than the whole cache is shown but not kept.
    if (bytes > m_limite)
        return;
    m_ordem.push_front({chave, imagem, bytes});
    m_indice.insert(chave, m_ordem.begin());
    m_bytes += bytes;
    aparar();
    qCInfo(lcCacheImagens, "memory cache holds %lld bytes in %lld pictures", static_cast<long long>(m_bytes),
           static_cast<long long>(m_ordem.size()));
}

void CacheImagens::definirLimite(qint64 bytes)
{
    QMutexLocker trava(&m_mutex);
    m_limite = bytes;
    aparar();
}

qint64 CacheImagens::limite() const
{
    QMutexLocker trava(&m_mutex);
    return m_limite;
}

qint64 CacheImagens::bytesEmUso() const
{
    QMutexLocker trava(&m_mutex);
    return m_bytes;
}

int CacheImagens::quantidade() const
{
    QMutexLocker trava(&m_mutex);
    return int(m_ordem.size());
}

void CacheImagens::esvaziar()
{
    QMutexLocker trava(&m_mutex);
    m_ordem.clear();
    m_indice.clear();
    m_bytes = 0;
}

// Expects the caller to hold the mutex, which is not recursive. With a limit of 100, an oldest
// entry of 60, one of 30 and a new 40 total 130; dropping the 60 leaves 70.
void CacheImagens::aparar()
{
    while (m_bytes > m_limite && !m_ordem.empty()) {
        m_bytes -= m_ordem.back().bytes;
        m_indice.remove(m_ordem.back().chave);
        m_ordem.pop_back();
    }
}

} // namespace telvio
