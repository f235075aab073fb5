// Cached-then-fresh reads: the last stored reply at once, then the server's.
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/ApiCache.h"
#include "core/jellyfin/ClienteInterno.h"

#include <QTimer>
#include <algorithm>

#include <qcoro/qcorotimer.h>

namespace telvio {
namespace {

using detail::Estado;

QCoro::Task<void> buscarFresco(Estado estado, QString path, net::Consulta query, QString chave,
                               std::function<void(const QJsonObject&)> aoChegar,
                               std::optional<std::chrono::milliseconds> timeout, std::function<void()> aoFalhar)
{
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
        if (tentativa == 2)
            co_await esperar(JellyfinClient::esperaNovaTentativa);
        try {
            const QJsonObject fresco = co_await detail::getJson(estado, path, query, timeout);
            semEsperar(ApiCache::gravar(chave, fresco));
            aoChegar(fresco);
            co_return;
        } catch (const ObjetoEncerrado&) {
            co_return;   // the screen that wanted it has gone: no second try
        } catch (...) {
            // One more try after the pause.
        }
    }
    if (aoFalhar)
        aoFalhar();
}

QCoro::Task<std::optional<QJsonObject>> lerComCache(Estado estado, QString path, net::Consulta query, QString chave,
                                                    std::function<void(const QJsonObject&)> aoChegar,
                                                    std::optional<std::chrono::milliseconds> timeout,
                                                    std::function<void()> aoFalhar = {})
{
    std::optional<QJsonObject> guardado = co_await ApiCache::ler(chave);
    // The fresh fetch starts only once the disk has answered, so the cached
    // answer normally comes first.
    semEsperar(buscarFresco(std::move(estado), std::move(path), std::move(query), std::move(chave),
                            std::move(aoChegar), timeout, std::move(aoFalhar)));
    co_return guardado;
}

QCoro::Task<void> entregarCacheEFresco(Estado estado, QString path, net::Consulta query, QString chave,
                                       std::function<void(const QJsonObject&)> entregar,
                                       std::optional<std::chrono::milliseconds> timeout, std::function<void()> aoFalhar)
{
    // The caller has returned before anything is delivered, even when the
    // disk answers at once.
    QTimer volta;
    volta.setSingleShot(true);
    volta.start(0);
    co_await volta;

    auto frescoEntregue = std::make_shared<bool>(false);
    // A named function, not a temporary of the awaited call: g++ 12 destroys
    // such temporaries twice.
    std::function<void(const QJsonObject&)> aoChegar = [frescoEntregue, entregar](const QJsonObject& fresco) {
        *frescoEntregue = true;
        entregar(fresco);
    };
    const std::optional<QJsonObject> guardado =
        co_await lerComCache(std::move(estado), std::move(path), std::move(query), std::move(chave), std::move(aoChegar), timeout,
                    std::move(aoFalhar));
    if (!guardado || *frescoEntregue)
        co_return;
    try {
        entregar(*guardado);
    } catch (const ObjetoEncerrado&) {
    } catch (...) {
        // A stored reply the screen cannot take is reported, and the fresh
        // answer still comes.
        relatarErroAssincrono(std::current_exception());
    }
}

} // namespace

QString JellyfinClient::chaveCache(const QString& path, const net::Consulta& query) const
{
    net::Consulta ordenada = query;
    std::stable_sort(ordenada.begin(), ordenada.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList partes;
    partes.reserve(ordenada.size());
    for (const auto& [nome, valor] : ordenada)
        partes.append(nome + QLatin1Char('=') + valor);
    return m_estado->session.userId + QLatin1Char('|') + path + QLatin1Char('|') + partes.join(QLatin1Char('&'));
}

QCoro::Task<std::optional<QJsonObject>> JellyfinClient::getJsonCache(QString path, net::Consulta query,
                                                                     std::function<void(const QJsonObject&)> aoChegar,
                                                                     std::optional<std::chrono::milliseconds> timeout)
{
    QString chave = chaveCache(path, query);
    return lerComCache(m_estado, std::move(path), std::move(query), std::move(chave), std::move(aoChegar), timeout);
}

void JellyfinClient::cachedEntregando(QString path, net::Consulta query, std::function<void(const QJsonObject&)> entregar,
                                      std::optional<std::chrono::milliseconds> timeout, std::function<void()> aoFalhar)
{
    QString chave = chaveCache(path, query);
    semEsperar(entregarCacheEFresco(m_estado, std::move(path), std::move(query), std::move(chave), std::move(entregar),
                                    timeout, std::move(aoFalhar)));
}

} // namespace telvio
