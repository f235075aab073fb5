#include "core/backend/Perfis.h"

#include "core/backend/ChamadaApi.h"
#include "core/backend/EnderecoServico.h"
#include "core/backend/TelvioApi.h"
#include "core/settings/Preferencias.h"

#include <QJsonArray>

namespace telvio {

using namespace std::chrono_literals;
using backend::CampoJson;

namespace {

const QString kChavePerfil = QStringLiteral("telvio_perfil");
constexpr auto kLimite = 15s;
const QString kFalhaRemover = QStringLiteral("Não foi possível remover o perfil.");
const QString kFalhaRenomear = QStringLiteral("Não foi possível renomear o perfil.");

// A profile id in the path: encoded, it stays one segment whatever it holds.
// The calls refuse the ids no encoding keeps in place (net::segmentoAceito)
// with their own error before anything is sent.
QString sufixoDe(const QString& id)
{
    return QStringLiteral("/") + net::segmento(id);
}

// Built apart from the coroutines that send it, so no co_await ever stands in
// its braces (docs/ARCHITECTURE.md, GCC 12).
net::Pedido pedidoPerfil(const QByteArray& metodo, const QUrl& url, net::Cabecalhos cabecalhos)
{
    net::Pedido p;
    p.metodo = metodo;
    p.url = url;
    p.cabecalhos = std::move(cabecalhos);
    p.limite = kLimite;
    return p;
}

} // namespace

QCoro::Task<std::optional<QString>> Perfis::atual()
{
    co_return Preferencias::texto(kChavePerfil);
}

QCoro::Task<void> Perfis::escolher(QString id)
{
    Preferencias::definirTexto(kChavePerfil, id);
    co_await TelvioApi::esquecerSessaoMidia();
}

QCoro::Task<void> Perfis::esquecer()
{
    Preferencias::remover(kChavePerfil);
    co_await TelvioApi::esquecerSessaoMidia();
}

QUrl Perfis::uri(const QString& sufixo)
{
    return enderecoApi(QStringLiteral("profiles") + sufixo);
}

QCoro::Task<net::Cabecalhos> Perfis::headers()
{
    const QString token = co_await backend::tokenObrigatorio();
    co_return cabecalhosCom(token);
}

net::Cabecalhos Perfis::cabecalhosCom(const QString& token)
{
    return net::Cabecalhos{{"Authorization", backend::bearer(token)}, {"Content-Type", "application/json"}};
}

QCoro::Task<QList<Perfil>> Perfis::listar()
{
    const QString token = co_await backend::tokenObrigatorio();
    net::Pedido p = pedidoPerfil("GET", uri(), cabecalhosCom(token));
    const net::Resposta r = co_await net::enviar(std::move(p));
    // The backend no longer takes the sign-in: trying again with the same
    // token cannot help, so it goes as the media session's refusal does.
    // Only the token refused goes: one stored while the request was out (a
    // sign-out and a new sign-in) is not this reply's to end.
    if (r.status == 401) {
        const std::optional<QString> guardado = co_await TelvioApi::savedToken();
        if (guardado != token)
            throw RespostaSuperadaException();
        co_await TelvioApi::logout();
        throw TelvioApiException::sessaoExpirada();
    }
    if (r.status != 200)
        throw TelvioApiException(QStringLiteral("Não foi possível carregar os perfis."));
    const QJsonValue lista = backend::objetoDe(r).value(QLatin1String("perfis"));
    if (!lista.isArray())
        throw net::ErroFormato("the profiles reply has no list \"perfis\"");
    QList<Perfil> perfis;
    for (const QJsonValue& elemento : lista.toArray()) {
        if (!elemento.isObject())
            throw net::ErroFormato("a profile that is not an object");
        perfis.append(Perfil::fromJson(elemento.toObject()));
    }
    co_return perfis;
}

QCoro::Task<void> Perfis::criar(QString nome, int avatar)
{
    auto cabecalhos = co_await headers();
    net::Pedido p = pedidoPerfil("POST", uri(), std::move(cabecalhos));
    p.corpo = backend::jsonOrdenado({CampoJson{QStringLiteral("nome"), nome}, CampoJson{QStringLiteral("avatar"), avatar}});
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status == 201)
        co_return;
    if (r.status == 409)
        throw TelvioApiException(QStringLiteral("A conta já tem o máximo de 5 perfis."));
    throw TelvioApiException(QStringLiteral("Não foi possível criar o perfil."));
}

QCoro::Task<void> Perfis::remover(QString id)
{
    if (!net::segmentoAceito(id))
        throw TelvioApiException(kFalhaRemover);
    auto cabecalhos = co_await headers();
    net::Pedido p = pedidoPerfil("DELETE", uri(sufixoDe(id)), std::move(cabecalhos));
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status != 200)
        throw TelvioApiException(kFalhaRemover);
    const std::optional<QString> escolhido = co_await atual();
    if (escolhido == id)
        co_await esquecer();
}

QCoro::Task<void> Perfis::renomear(QString id, QString nome)
{
    if (!net::segmentoAceito(id))
        throw TelvioApiException(kFalhaRenomear);
    auto cabecalhos = co_await headers();
    net::Pedido p = pedidoPerfil("PATCH", uri(sufixoDe(id)), std::move(cabecalhos));
    p.corpo = backend::jsonOrdenado({CampoJson{QStringLiteral("nome"), nome}});
    const net::Resposta r = co_await net::enviar(std::move(p));
    if (r.status != 200)
        throw TelvioApiException(kFalhaRenomear);
}

} // namespace telvio
