// The media session of the chosen profile and its cached copy.
#include "core/async/SemEsperar.h"
#include "core/backend/ChamadaApi.h"
#include "core/backend/EnderecoServico.h"
#include "core/backend/Perfis.h"
#include "core/backend/TelvioApi.h"
#include "core/secrets/Cofre.h"

#include <QJsonDocument>

namespace telvio {

using namespace std::chrono_literals;

namespace {

const QString kEntradaSessao = QStringLiteral("telvio_media_session");

// Bumped whenever the cached session is dropped (sign-out, a profile chosen or
// forgotten). A reply to a request made before the bump belongs to the old
// account or profile and is not kept.
quint64& geracaoSessao()
{
    static quint64 geracao = 0;
    return geracao;
}

// The media token travels to this address in headers, in stream addresses
// and on the remote-control socket: the backend's own rule for credentials
// holds for it too, whether the session is fresh or the cached copy.
MediaSession sessaoSegura(const QJsonObject& json)
{
    MediaSession sessao = MediaSession::fromJson(json);
    if (!enderecoSeguro(QUrl(sessao.serverUrl, QUrl::StrictMode)))
        throw net::ErroFormato("media session refused: its server address is neither https nor http to this machine");
    return sessao;
}

} // namespace

QCoro::Task<void> TelvioApi::esquecerSessaoMidia()
{
    ++geracaoSessao();
    co_await Cofre::apagar(kEntradaSessao);
}

QCoro::Task<MediaSession> TelvioApi::mediaSession()
{
    const quint64 geracao = geracaoSessao();
    const QString token = co_await backend::tokenObrigatorio();
    const std::optional<QString> perfil = co_await Perfis::atual();

    auto p = backend::pedido("GET", QStringLiteral("media"), 15s);
    if (perfil)
        p.url = net::comConsulta(p.url, {{QStringLiteral("perfil"), *perfil}});
    p.cabecalhos.emplaceBack("Authorization", backend::bearer(token));
    const QString dispositivo = co_await deviceId();
    p.cabecalhos.emplaceBack("X-Telvio-Device", dispositivo.toUtf8());
    const Cabecalhos hw = co_await cabecalhoHw();
    p.cabecalhos.append(hw);

    const net::Resposta r = co_await net::enviar(std::move(p));
    // A reply that arrives after the session was dropped answers for another
    // account or profile: it changes nothing stored now, and its caller must
    // not take it for the session in use (a 401 would send the user to sign
    // in again although the newer sign-in is valid).
    if (geracao != geracaoSessao())
        throw RespostaSuperadaException();
    switch (r.status) {
    case 200: {
        const QJsonObject corpo = backend::objetoDe(r);
        // Only a reply that makes a session may replace the cached one.
        MediaSession sessao = sessaoSegura(corpo);
        semEsperar(Cofre::gravar(kEntradaSessao, QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact))));
        co_return sessao;
    }
    case 401:
        co_await logout();
        throw TelvioApiException::sessaoExpirada();
    case 404:
        co_await Perfis::esquecer();
        throw PerfilInexistenteException();
    default:
        throw TelvioApiException(QStringLiteral("Servidor de mídia indisponível. Tente mais tarde."));
    }
}

QCoro::Task<std::optional<MediaSession>> TelvioApi::cachedMediaSession()
{
    const std::optional<QString> texto = co_await Cofre::ler(kEntradaSessao);
    if (!texto)
        co_return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(texto->toUtf8());
    if (!doc.isObject())
        co_return std::nullopt;
    try {
        co_return sessaoSegura(doc.object());
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace telvio
