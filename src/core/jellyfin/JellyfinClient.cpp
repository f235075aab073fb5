#include "core/jellyfin/JellyfinClient.h"

#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Erros.h"
#include "core/jellyfin/ClienteInterno.h"
#include "core/jellyfin/DecodificarJson.h"
#include "core/jellyfin/Semaforo.h"
#include "core/media/LeituraJson.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace telvio {
namespace detail {
namespace {

// Shared by every client of the run.
struct Global {
    std::optional<qint64> loteDesligadoAte;   // on the monotonic clock
    quint64 proximoIdLote = 0;
    RenovacaoSessao renovacao;
};

Global& global()
{
    static Global valor;
    return valor;
}

Semaforo& vagas()
{
    static Semaforo semaforo(JellyfinClient::leiturasDiretasSimultaneas);
    return semaforo;
}

bool caminhoDeLote(const QString& path)
{
    static const QRegularExpression caminhos(
        QStringLiteral("^/(Users/[^/]+/(Views|Items|Items/Resume|Items/Latest)|Shows/NextUp)$"));
    return caminhos.match(path).hasMatch();
}

RenovacaoSessao renovacaoEmUso()
{
    return global().renovacao ? global().renovacao : renovacaoPadrao();
}

void limparRenovacao(EstadoCliente& estado, const Promessa<bool>& minha)
{
    if (estado.renovando && *estado.renovando == minha)
        estado.renovando.reset();
}

// Runs the one renewal that every expired read of this client waits for.
// Only a sign-out of the backend, a removed profile and a superseded reply
// pass through: the screens then send the user to sign in, to the profiles or
// show nothing, instead of a catalogue error.
QCoro::Task<void> conduzirRenovacao(Estado estado, Promessa<bool> promessa)
{
    try {
        const RenovacaoSessao renovacao = renovacaoEmUso();
        MediaSession nova = co_await renovacao();
        estado->session = std::move(nova);
        limparRenovacao(*estado, promessa);
        promessa.cumprir(true);
    } catch (const TelvioApiException& erro) {
        limparRenovacao(*estado, promessa);
        if (erro.tipo() == TipoFalha::sessaoExpirada)
            promessa.falhar(std::current_exception());
        else
            promessa.cumprir(false);
    } catch (const PerfilInexistenteException&) {
        limparRenovacao(*estado, promessa);
        promessa.falhar(std::current_exception());
    } catch (const RespostaSuperadaException&) {
        // A newer sign-in or profile took over while this one renewed.
        limparRenovacao(*estado, promessa);
        promessa.falhar(std::current_exception());
    } catch (...) {
        limparRenovacao(*estado, promessa);
        promessa.cumprir(false);
    }
}

QUrl endereco(const MediaSession& session, const QString& path, const net::Consulta& query = {})
{
    return net::comConsulta(QUrl(session.serverUrl + path), query);
}

} // namespace

QString mensagemCatalogo(int status)
{
    return QStringLiteral("Falha ao carregar o catálogo (%1).").arg(status);
}

net::Cabecalhos cabecalhos(const MediaSession& session)
{
    const ValoresGlobais& g = globais();
    const QString valor = QStringLiteral("MediaBrowser Client=\"TelvioApp\", Device=\"") + g.plataformaApp
        + QStringLiteral("\", DeviceId=\"") + g.cachedDeviceId.value_or(QStringLiteral("telvio-win"))
        + QStringLiteral("\", Version=\"") + g.versaoApp + QStringLiteral("\", Token=\"") + session.accessToken
        + QStringLiteral("\"");
    return {{QByteArrayLiteral("Authorization"), valor.toUtf8()}};
}

bool loteLigado()
{
    const auto& ate = global().loteDesligadoAte;
    return !ate || relogio().agoraMs() >= *ate;
}

void desligarLote()
{
    global().loteDesligadoAte = relogio().agoraMs() + JellyfinClient::pausaLote.count();
}

QCoro::Task<QJsonValue> getRaw(Estado estado, QString path, net::Consulta query,
                               std::optional<std::chrono::milliseconds> timeout)
{
    if (!loteLigado() || !caminhoDeLote(path))
        co_return co_await getDireto(std::move(estado), std::move(path), std::move(query), timeout, true);

    PedidoLote pedido{QString::number(global().proximoIdLote++), std::move(path), std::move(query), timeout, {}};
    const Promessa<QJsonValue> resposta = pedido.completer;
    estado->filaLote.append(std::move(pedido));
    if (estado->filaLote.size() >= JellyfinClient::maximoLote) {
        enviarLote(estado);
    } else if (!estado->timerLote) {
        // The wait counts from the first request queued since the last flush;
        // later requests do not restart it.
        auto alarme = relogio().criarAlarme();
        Alarme* bruto = alarme.get();
        // The client's state owns the alarm: a strong hold from here would keep
        // both alive for ever once the alarm can no longer fire.
        const std::weak_ptr<detail::EstadoCliente> fraco = estado;
        QObject::connect(bruto, &Alarme::disparou, bruto, [fraco] {
            if (const Estado e = fraco.lock())
                enviarLote(e);
        });
        // Its clock has gone, so the queue would never be sent: the queued
        // reads end as every wait on that clock does, and the next read arms
        // an alarm on the clock in use.
        QObject::connect(bruto, &Alarme::encerrou, bruto, [fraco, bruto] {
            const Estado e = fraco.lock();
            if (!e || e->timerLote.get() != bruto)
                return;
            QList<PedidoLote> fila = std::move(e->filaLote);
            e->filaLote.clear();
            e->timerLote.release()->deleteLater();
            for (PedidoLote& p : fila)
                p.completer.falhar(std::make_exception_ptr(ObjetoEncerrado()));
        });
        estado->timerLote = std::move(alarme);
        bruto->iniciar(JellyfinClient::esperaLote, false);
    }
    co_return co_await resposta.resultado(timeout.value_or(JellyfinClient::limitePadrao));
}

QCoro::Task<QJsonObject> getJson(Estado estado, QString path, net::Consulta query,
                                 std::optional<std::chrono::milliseconds> timeout)
{
    const QJsonValue valor = co_await getRaw(std::move(estado), std::move(path), std::move(query), timeout);
    if (!valor.isObject())
        throw json::ErroTipo("the reply is not a JSON object");
    co_return valor.toObject();
}

QCoro::Task<QJsonValue> getDireto(Estado estado, QString path, net::Consulta query,
                                  std::optional<std::chrono::milliseconds> timeout, bool renovar)
{
    net::Resposta resposta;
    {
        // Waiting for a permit does not count against the time limit.
        Semaforo::Vaga vaga = co_await vagas().vaga();
        net::Pedido pedido;
        pedido.url = endereco(estado->session, path, query);
        pedido.cabecalhos = cabecalhos(estado->session);
        pedido.limite = timeout.value_or(JellyfinClient::limitePadrao);
        resposta = co_await net::enviar(std::move(pedido));
    }
    if (resposta.status == 401 && renovar) {
        if (co_await renovarSessao(estado))
            co_return co_await getDireto(std::move(estado), std::move(path), std::move(query), timeout, false);
    }
    if (resposta.status == 200)
        co_return co_await decodificarCorpoJson(resposta.cabecalho("Content-Type"), std::move(resposta.corpo));
    throw TelvioApiException(mensagemCatalogo(resposta.status));
}

QCoro::Task<bool> renovarSessao(Estado estado)
{
    // Every expired read of this client shares the renewal in progress. The
    // local copy matters: a renewal that ends at once has already cleared
    // `renovando` when the launch returns.
    Promessa<bool> emCurso;
    if (estado->renovando) {
        emCurso = *estado->renovando;
    } else {
        estado->renovando = emCurso;
        semEsperar(conduzirRenovacao(estado, emCurso));
    }
    co_return co_await emCurso.resultado();
}

} // namespace detail

using namespace detail;

JellyfinClient::JellyfinClient(MediaSession session) : m_estado(std::make_shared<EstadoCliente>())
{
    m_estado->session = std::move(session);
}

JellyfinClient::~JellyfinClient() = default;

MediaSession JellyfinClient::session() const
{
    return m_estado->session;
}

QByteArray JellyfinClient::autorizacao(const MediaSession& sessao)
{
    return cabecalhos(sessao).first().second;
}

void JellyfinClient::definirRenovacao(RenovacaoSessao renovacao)
{
    global().renovacao = std::move(renovacao);
}

void JellyfinClient::redefinirEstadoGlobal()
{
    global() = Global{};
}

void JellyfinClient::pausarLote()
{
    detail::desligarLote();
}

QHash<QString, std::optional<QString>>& JellyfinClient::bibliotecaDe()
{
    static QHash<QString, std::optional<QString>> memo;
    return memo;
}

net::Cabecalhos JellyfinClient::headers() const
{
    return cabecalhos(m_estado->session);
}

QCoro::Task<QJsonObject> JellyfinClient::getJson(QString path, net::Consulta query,
                                                 std::optional<std::chrono::milliseconds> timeout)
{
    return detail::getJson(m_estado, std::move(path), std::move(query), timeout);
}

QCoro::Task<QJsonValue> JellyfinClient::getRaw(QString path, net::Consulta query,
                                               std::optional<std::chrono::milliseconds> timeout)
{
    return detail::getRaw(m_estado, std::move(path), std::move(query), timeout);
}

QCoro::Task<QJsonValue> JellyfinClient::getDireto(QString path, net::Consulta query,
                                                  std::optional<std::chrono::milliseconds> timeout, bool renovar)
{
    return detail::getDireto(m_estado, std::move(path), std::move(query), timeout, renovar);
}

void JellyfinClient::enviarLote()
{
    detail::enviarLote(m_estado);
}

QCoro::Task<bool> JellyfinClient::renovarSessao()
{
    return detail::renovarSessao(m_estado);
}

namespace detail {

QCoro::Task<void> postar(Estado estado, QString path, net::CamposJson body)
{
    try {
        // A report refused with 401 is dropped by the server, and with a stop
        // the resume point: the session is renewed as for a read, once, and
        // the report sent again under the new one.
        for (bool renovar = true;; renovar = false) {
            net::Pedido pedido;
            pedido.metodo = "POST";
            pedido.url = endereco(estado->session, path);
            pedido.cabecalhos = cabecalhos(estado->session);
            pedido.cabecalhos.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
            // The server does not care, but the reports keep their keys in a fixed order.
            pedido.corpo = net::jsonOrdenado(body);
            pedido.limite = JellyfinClient::limiteEscrita;
            const net::Resposta resposta = co_await net::enviar(std::move(pedido));
            if (resposta.status != 401 || !renovar)
                co_return;
            QCoro::Task<bool> renovacao = renovarSessao(estado);
            if (!co_await std::move(renovacao))
                co_return;
        }
    } catch (...) {
        // Reports are best effort: the reply, its status and any failure are ignored.
    }
}

QCoro::Task<net::Resposta> escreverEm(Estado estado, QByteArray metodo, QString endereco,
                                      std::optional<QJsonObject> corpo)
{
    net::Pedido pedido;
    pedido.metodo = std::move(metodo);
    pedido.url = QUrl(endereco);
    pedido.cabecalhos = cabecalhos(estado->session);
    if (corpo) {
        pedido.cabecalhos.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        pedido.corpo = QJsonDocument(*corpo).toJson(QJsonDocument::Compact);
    }
    pedido.limite = JellyfinClient::limiteEscrita;
    co_return co_await net::enviar(std::move(pedido));
}

} // namespace detail

QCoro::Task<void> JellyfinClient::post(QString path, net::CamposJson body)
{
    return postar(m_estado, std::move(path), std::move(body));
}

QCoro::Task<net::Resposta> JellyfinClient::escrever(QByteArray metodo, QString endereco,
                                                    std::optional<QJsonObject> corpo)
{
    return escreverEm(m_estado, std::move(metodo), std::move(endereco), std::move(corpo));
}

} // namespace telvio
