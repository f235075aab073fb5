/*
 * Sends HTTP requests through Qt and hands the replies to coroutines, whole or piece by piece.
 * Both ways start in iniciar and then suspend in aguardar until a condition on the reply holds or
 * the time limit passes. Error statuses come back as answers, while broken connections,
 * cancellations and time limits throw. The remaining functions encode query values and path
 * segments, check outside values, and decode bodies into text.
 */
#include "core/net/Http.h"

#include "core/async/Despertador.h"
#include "core/net/CertificadoLocal.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>

namespace telvio::net {
namespace {

QNetworkAccessManager& gerenciador()
{
    // All network work runs on the UI thread; one manager serves it.
    static QPointer<QNetworkAccessManager> nam;
    // The application owns the manager and deletes it on its own destruction. The QPointer then
    // reads null, so a later application object in the same process gets a new manager instead of
    // a dangling one.
    if (!nam) {
        nam = novasConexoes().release();
        nam->setParent(QCoreApplication::instance());
    }
    return *nam;
}

QNetworkReply* iniciar(const Pedido& pedido)
{
    QNetworkRequest req(pedido.url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     pedido.seguirRedirecionamentos ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                    : QNetworkRequest::ManualRedirectPolicy);
    // Replies are cached by our own layers where a rule says so, never by Qt.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [nome, valor] : pedido.cabecalhos)
        req.setRawHeader(nome, valor);
    // The TLS configuration has to be in the request before it is sent, since the reply works from
    // its own copy.
    confiarCertificadoLocal(req);
    QNetworkReply* reply = (pedido.conexoes ? *pedido.conexoes : gerenciador()).sendCustomRequest(req, pedido.metodo, pedido.corpo);
    if (pedido.cancelamento) {
        QObject::connect(pedido.cancelamento.get(), &Cancelamento::cancelou, reply, &QNetworkReply::abort);
        // A cancellation made before this point has already emitted its signal, which the new
        // connection cannot see. The flag catches that case, and the aborted reply then ends the
        // caller's wait at once.
        if (pedido.cancelamento->cancelado())
            reply->abort();
    }
    return reply;
}

// Header names compare without regard to case and the first match wins. A missing header and an
// empty one both give an empty array.
QByteArray procurar(const Cabecalhos& lista, const QByteArray& nome)
{
    for (const auto& [chave, valor] : lista) {
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return {};
}

int statusDe(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Errors Qt derives from an HTTP status are answers, not failures.
bool falhouTransporte(QNetworkReply* reply)
{
    // For example, a 404 arrives as error 203 and counts as an answer, while a refused connection
    // is error 1 and counts as a failure.
    const int e = reply->error();
    // Qt reports a 400 (and a 418) as ProtocolInvalidOperationError.
    const bool deStatus = (e >= 201 && e <= 299) || (e >= 401 && e <= 499)
                          || e == QNetworkReply::ProtocolInvalidOperationError;
    return e != QNetworkReply::NoError && !deStatus;
}

// Needed beside statusDe, which turns a missing status into 0 and so cannot tell that no response
// line arrived.
bool temStatus(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

[[noreturn]] void falhaDeRede(QNetworkReply* reply)
{
    throw ErroRede(QStringLiteral("network error %1: %2")
                       .arg(int(reply->error()))
                       .arg(reply->errorString())
                       .toStdString());
}

[[noreturn]] void falhaDeTamanho(QNetworkReply* reply, qint64 limite)
{
    reply->abort();
    throw ErroFormato("the reply is larger than its limit of " + std::to_string(limite) + " bytes");
}

// Deferred deletion keeps the reply alive until control returns to the event loop, as the running
// code may have been reached from one of the reply's own signals.
struct ApagarDepois {
    void operator()(QNetworkReply* reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

// Waits until `pronto()` holds, re-checking on the reply's signals, or until
// the limit passes (then false). A zero limit never expires.
template <typename Pronto>
QCoro::Task<bool> aguardar(QNetworkReply* reply, std::chrono::milliseconds limite, Pronto pronto)
{
    // A reply may be ready before the wait begins, for instance when it was aborted in iniciar.
    // Its signals would not come again, so the condition is tested first.
    if (pronto())
        co_return true;
    Despertador despertador(limite);
    QObject::connect(reply, &QNetworkReply::readyRead, &despertador, &Despertador::acordar);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &despertador, &Despertador::acordar);
    QObject::connect(reply, &QNetworkReply::finished, &despertador, &Despertador::acordar);
    // Readiness is tested before expiry: a reply that is complete when the limit strikes still
    // counts. A wake-up alone proves nothing, so each one leads to a new test.
    while (!pronto() && !despertador.expirou())
        co_await despertador.esperar();
    co_return pronto();
}

} // namespace

bool excedeLimite(const QNetworkReply& reply, qint64 limite)
{
    bool ok = false;
    // A missing or unreadable length leaves ok false, and only the unread bytes decide. With a
    // limit of 8 MiB, an announced 9 MiB is refused before the body arrives; exactly 8 MiB passes.
    const qint64 anunciado = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    return (ok && anunciado > limite) || reply.bytesAvailable() > limite;
}

void conterLeitura(QNetworkReply& reply, qint64 limite)
{
    // Qt keeps part of what it has read on its own thread, out of
    // bytesAvailable(): twice the limit leaves room for that, so the
    // reply's own buffer always passes the limit before reading pauses.
    reply.setReadBufferSize(2 * limite);
}

std::unique_ptr<QNetworkAccessManager> novasConexoes()
{
    auto nam = std::make_unique<QNetworkAccessManager>();
    nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return nam;
}

QByteArray Resposta::cabecalho(const QByteArray& nome) const
{
    return procurar(cabecalhos, nome);
}

QString Resposta::texto() const
{
    return decodificarCorpo(cabecalho("Content-Type"), corpo);
}

QCoro::Task<Resposta> enviar(Pedido pedido)
{
    // The guard releases the reply on every way out of the coroutine, the throws included.
    std::unique_ptr<QNetworkReply, ApagarDepois> reply(iniciar(pedido));
    QNetworkReply* r = reply.get();
    const qint64 teto = pedido.limiteCorpo;
    conterLeitura(*r, teto);
    // Going over the size limit also ends the wait, so an endless body is not read until the time
    // limit.
    const bool concluiu = co_await aguardar(r, pedido.limite, [r, teto] { return r->isFinished() || excedeLimite(*r, teto); });
    if (!concluiu) {
        r->abort();
        throw TempoEsgotado();
    }
    // This check must come before readAll: excedeLimite counts unread bytes, and reading would
    // bring that count to zero.
    if (excedeLimite(*r, teto))
        falhaDeTamanho(r, teto);
    if (!temStatus(r))
        falhaDeRede(r);
    Resposta resposta;
    resposta.status = statusDe(r);
    resposta.cabecalhos = r->rawHeaderPairs();
    resposta.corpo = r->readAll();
    // A connection that broke mid-body still carries a status; the body is not whole.
    if (falhouTransporte(r))
        falhaDeRede(r);
    co_return resposta;
}

// Takes ownership of the reply. Status and headers are copied once, so the reply must already have
// them; abrirFluxo waits for that before it constructs the stream.
RespostaEmFluxo::RespostaEmFluxo(QNetworkReply* reply, std::chrono::milliseconds limiteOcioso)
    : m_reply(reply), m_limiteOcioso(limiteOcioso), m_status(statusDe(reply)), m_cabecalhos(reply->rawHeaderPairs())
{
}

RespostaEmFluxo::~RespostaEmFluxo()
{
    // Aborting stops a transfer that was left half read, which would otherwise go on until the
    // deferred deletion.
    if (m_reply) {
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QByteArray RespostaEmFluxo::cabecalho(const QByteArray& nome) const
{
    return procurar(m_cabecalhos, nome);
}

void RespostaEmFluxo::abortar()
{
    m_reply->abort();
}

// Each call waits afresh, so the limit measures silence between pieces and not the whole transfer.
// The stream must outlive the pending task, because its destructor gives up the reply that the
// task still uses.
QCoro::Task<std::optional<QByteArray>> RespostaEmFluxo::proximoPedaco()
{
    QNetworkReply* r = m_reply;
    const bool chegou = co_await aguardar(r, m_limiteOcioso, [r] { return r->bytesAvailable() > 0 || r->isFinished(); });
    if (!chegou) {
        r->abort();
        throw TempoEsgotado();
    }
    // Bytes go out before any error is looked at. If the connection breaks with 10 KB unread, this
    // call returns them and the next one throws.
    if (r->bytesAvailable() > 0)
        co_return r->readAll();
    if (falhouTransporte(r))
        falhaDeRede(r);
    co_return std::nullopt;
}

// A break partway throws out of the loop and discards what was gathered, so a caller never takes a
// partial body for a whole one.
QCoro::Task<QByteArray> RespostaEmFluxo::lerTudo()
{
    QByteArray tudo;
    while (auto pedaco = co_await proximoPedaco())
        tudo += *pedaco;
    co_return tudo;
}

QCoro::Task<std::unique_ptr<RespostaEmFluxo>> abrirFluxo(Pedido pedido, std::chrono::milliseconds limiteOcioso)
{
    std::unique_ptr<QNetworkReply, ApagarDepois> reply(iniciar(pedido));
    QNetworkReply* r = reply.get();
    // Keep at most a few MiB in memory: a large download is read as it is written.
    r->setReadBufferSize(4 * 1024 * 1024);
    // The request's limit covers only the wait for the status; from then on limiteOcioso applies.
    // The finished test ends the wait for a request that fails before any status.
    const bool chegou = co_await aguardar(r, pedido.limite, [r] { return temStatus(r) || r->isFinished(); });
    if (!chegou) {
        r->abort();
        throw TempoEsgotado();
    }
    if (!temStatus(r))
        falhaDeRede(r);
    // The constructor is private, which rules out make_unique. From here the stream, not the
    // guard, owns the reply.
    co_return std::unique_ptr<RespostaEmFluxo>(new RespostaEmFluxo(reply.release(), limiteOcioso));
}

// Pairs keep their order and repeated keys stay repeated. The key "q" with the value "a+b&c" gives
// "q=a%2Bb%26c".
QString codificarConsulta(const Consulta& consulta)
{
    QString texto;
    for (const auto& [chave, valor] : consulta) {
        if (!texto.isEmpty())
            texto += QLatin1Char('&');
        texto += QString::fromLatin1(QUrl::toPercentEncoding(chave));
        texto += QLatin1Char('=');
        texto += QString::fromLatin1(QUrl::toPercentEncoding(valor));
    }
    return texto;
}

QUrl comConsulta(QUrl url, const Consulta& consulta)
{
    // A non-empty list replaces any query the URL already had, while an empty one leaves it alone.
    // The text is already encoded, hence the strict mode.
    if (!consulta.isEmpty())
        url.setQuery(codificarConsulta(consulta), QUrl::StrictMode);
    return url;
}

QString segmento(const QString& valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

bool segmentoAceito(const QString& valor)
{
    return !valor.isEmpty() && valor != QLatin1String(".") && valor != QLatin1String("..");
}

bool valorDeCabecalhoAceito(const QString& valor)
{
    return !valor.contains(QLatin1Char('"')) && !valor.contains(QLatin1Char('\r')) && !valor.contains(QLatin1Char('\n'));
}

QString decodificarCorpo(const QByteArray& contentType, const QByteArray& corpo)
{
    QByteArray tipo;
    QByteArray charset;
    const QList<QByteArray> partes = contentType.split(';');
    if (!partes.isEmpty())
        tipo = partes.first().trimmed().toLower();
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QByteArray parte = partes[i].trimmed();
        // The parameter name matches in any case, and quotes around the value are dropped:
        // charset="utf-8" gives utf-8. If the parameter is repeated, the last one counts.
        if (parte.toLower().startsWith("charset=")) {
            charset = parte.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    // Only the exact type application/json defaults to UTF-8; an empty charset value is treated
    // like a missing one.
    if (charset.isEmpty())
        charset = (tipo == "application/json") ? QByteArray("utf-8") : QByteArray("iso-8859-1");

    QStringDecoder decodificador(charset.constData());
    // An unknown charset name falls back to Latin-1, which maps every byte to a character, so such
    // a body cannot fail the error check below.
    if (!decodificador.isValid())
        decodificador = QStringDecoder(QStringDecoder::Latin1);
    QString texto = decodificador(corpo);
    if (decodificador.hasError())
        throw ErroFormato("the reply body is not valid " + charset.toStdString());
    return texto;
}

} // namespace telvio::net
