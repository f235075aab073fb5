// The account data, the service notice and signed-in links to the web panel.
#include "core/backend/ChamadaApi.h"
#include "core/backend/TelvioApi.h"

namespace telvio {

using namespace std::chrono_literals;
using backend::CampoJson;

// The stored token is fetched before the request is built and signs it. A 401 gets an exception of
// its own, so a caller can tell an expired sign-in from the other failures, which share one
// message.
QCoro::Task<AccountInfo> TelvioApi::account()
{
    const QString token = co_await backend::tokenObrigatorio();
    auto p = backend::pedido("GET", QStringLiteral("account"), 20s);
    p.cabecalhos.emplaceBack("Authorization", backend::bearer(token));
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status == 200)
        co_return AccountInfo::fromJson(backend::objetoDe(r));
    if (r.status == 401)
        throw TelvioApiException::sessaoExpirada();
    throw TelvioApiException(QStringLiteral("Não foi possível carregar sua conta. Tente mais tarde."));
}

// Sent without a token, so it also works before sign-in. Failures of the request, a status other
// than 200 and a malformed reply all end as "no notice" instead of reaching the caller.
QCoro::Task<std::optional<Aviso>> TelvioApi::aviso()
{
    try {
        const net::Resposta r = co_await net::enviar(backend::pedido("GET", QStringLiteral("aviso"), 8s));
        if (r.status != 200)
            co_return std::nullopt;
        const QJsonValue aviso = backend::objetoDe(r).value(QLatin1String("aviso"));
        // Absent, or of the wrong type: no notice either way.
        if (!aviso.isObject())
            co_return std::nullopt;
        const QJsonObject objeto = aviso.toObject();
        const QJsonValue mensagem = objeto.value(QLatin1String("mensagem"));
        if (!mensagem.isString() || mensagem.toString().isEmpty())
            co_return std::nullopt;
        // Only the exact text "info" lowers the notice; a missing or unknown level counts as an
        // alert, so {"mensagem":"x"} gives alerta = true.
        const bool alerta = objeto.value(QLatin1String("nivel")) != QJsonValue(QStringLiteral("info"));
        co_return Aviso{alerta, mensagem.toString()};
    } catch (...) {
        co_return std::nullopt;
    }
}

// `destino` is taken by value because the coroutine still needs it after waiting for the token. It
// travels in the JSON body, and the address to open is the reply's "url".
QCoro::Task<QString> TelvioApi::webLink(QString destino)
{
    const QString token = co_await backend::tokenObrigatorio();
    auto p = backend::pedido("POST", QStringLiteral("web-link"), 15s);
    p.cabecalhos.emplaceBack("Authorization", backend::bearer(token));
    backend::comCorpoJson(p, {CampoJson{QStringLiteral("destino"), destino}});
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status == 200)
        co_return backend::textoObrigatorio(backend::objetoDe(r), QStringLiteral("url"));
    if (r.status == 401)
        throw TelvioApiException::sessaoExpirada();
    throw TelvioApiException(QStringLiteral("Não foi possível abrir o painel. Tente mais tarde."));
}

} // namespace telvio
