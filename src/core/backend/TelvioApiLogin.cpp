// Sign-in by e-mail code and by device activation, and the stored token.
#include "core/backend/ChamadaApi.h"
#include "core/backend/TelvioApi.h"
#include "core/secrets/Cofre.h"

#include <cmath>
#include <limits>

namespace telvio {

using namespace std::chrono_literals;
using backend::CampoJson;

namespace {

const QString kEntradaToken = QStringLiteral("telvio_app_token");

// Whole seconds towards zero; an absent or null interval is 3 s.
int intervaloDe(const QJsonValue& valor)
{
    if (valor.isUndefined() || valor.isNull())
        return 3;
    if (!valor.isDouble())
        throw net::ErroFormato("the activation reply has no numeric \"pollIntervalSec\"");
    const double segundos = std::trunc(valor.toDouble());
    // Out-of-range doubles do not convert to int; keep them at the ends.
    if (segundos >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (segundos <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(segundos);
}

// The sign-in token of a reply. It goes into the "Authorization" header of
// every later call, and an empty one would pass for a sign-in at the next
// start: a reply carrying either is as malformed as one without a token.
QString tokenDe(const QJsonObject& corpo)
{
    const QString token = backend::textoObrigatorio(corpo, QStringLiteral("token"));
    if (token.isEmpty() || !net::valorDeCabecalhoAceito(token))
        throw net::ErroFormato("the backend reply has no usable \"token\"");
    return token;
}

} // namespace

QCoro::Task<void> TelvioApi::loginStart(QString email)
{
    auto p = backend::pedido("POST", QStringLiteral("login/start"), 15s);
    backend::comCorpoJson(p, {CampoJson{QStringLiteral("email"), email}});
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status == 200)
        co_return;
    if (r.status == 503)
        throw TelvioApiException(QStringLiteral("Serviço de e-mail indisponível. Tente mais tarde."));
    throw TelvioApiException(QStringLiteral("Não foi possível enviar o código. Tente novamente."));
}

QCoro::Task<void> TelvioApi::loginVerify(QString email, QString code)
{
    auto p = backend::pedido("POST", QStringLiteral("login/verify"), 15s);
    backend::comCorpoJson(p, {CampoJson{QStringLiteral("email"), email}, CampoJson{QStringLiteral("code"), code}});
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status != 200)
        throw TelvioApiException(QStringLiteral("Código inválido ou expirado."));
    const QString token = tokenDe(backend::objetoDe(r));
    co_await saveToken(token);
}

QCoro::Task<CodigoAtivacao> TelvioApi::deviceStart()
{
    auto p = backend::pedido("POST", QStringLiteral("device/start"), 15s);
    p.cabecalhos = co_await cabecalhoHw();
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status != 200)
        throw TelvioApiException(QStringLiteral("Não foi possível gerar o código. Tente de novo."));
    const QJsonObject corpo = backend::objetoDe(r);
    co_return CodigoAtivacao{backend::textoObrigatorio(corpo, QStringLiteral("code")),
                             intervaloDe(corpo.value(QLatin1String("pollIntervalSec")))};
}

QCoro::Task<bool> TelvioApi::devicePoll(QString codigo)
{
    auto p = backend::pedido("GET", QStringLiteral("device/poll"), 10s);
    // The code came from a server: encoded, it cannot add parameters of its own.
    p.url = net::comConsulta(p.url, {{QStringLiteral("code"), codigo}});
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status != 200)
        co_return false;
    const QJsonObject corpo = backend::objetoDe(r);
    const QJsonValue estado = corpo.value(QLatin1String("status"));
    if (estado == QJsonValue(QStringLiteral("ok"))) {
        const QString token = tokenDe(corpo);
        co_await saveToken(token);
        co_return true;
    }
    if (estado == QJsonValue(QStringLiteral("expired")))
        throw TelvioApiException(QStringLiteral("expirado"));
    co_return false;
}

QCoro::Task<std::optional<QString>> TelvioApi::savedToken()
{
    co_return co_await Cofre::ler(kEntradaToken);
}

QCoro::Task<void> TelvioApi::saveToken(QString token)
{
    co_await Cofre::gravar(kEntradaToken, token);
}

QCoro::Task<void> TelvioApi::logout()
{
    co_await Cofre::apagar(kEntradaToken);
    co_await esquecerSessaoMidia();
}

} // namespace telvio
