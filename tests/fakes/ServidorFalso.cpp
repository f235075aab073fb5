/*
 * Accepts loopback connections, parses HTTP requests from a buffer kept per socket, and answers
 * them from registered handlers, with delays and faults on demand. Arriving bytes go to `lerDe`,
 * which first offers a WebSocket handshake to `entregarWebSocket` and otherwise parses with
 * `lerPedido` and answers through `atender` and `enviar`. `m_buffers` doubles as the list of open
 * HTTP connections: a socket absent from it is no longer handled here. Everything runs from Qt
 * signals and timers, so replies progress only while the event loop runs.
 */
#include "fakes/ServidorFalso.h"

#include <QIODevice>
#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocketServer>
#include <limits>
#include <memory>

namespace telvio::fakes {
namespace {

QByteArray frase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Replaces "+" before percent-decoding, so an encoded plus survives: "a+b%2Bc" becomes "a b+c".
QString decodificarComponente(QByteArray parte)
{
    parte.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(parte));
}

} // namespace

// Splits before decoding, so an encoded "&" or "=" stays inside its value. "a=1&&b" gives ("a",
// "1") and ("b", ""); order and repeated names are kept.
QList<QPair<QString, QString>> lerConsulta(const QByteArray& bruta)
{
    QList<QPair<QString, QString>> pares;
    if (bruta.isEmpty())
        return pares;
    for (const QByteArray& par : bruta.split('&')) {
        if (par.isEmpty())
            continue;
        // The first "=" separates, so "k=a=b" has the value "a=b".
        const qsizetype igual = par.indexOf('=');
        if (igual < 0)
            pares.append({decodificarComponente(par), QString()});
        else
            pares.append({decodificarComponente(par.left(igual)), decodificarComponente(par.mid(igual + 1))});
    }
    return pares;
}

// The first of several equal names wins. Absent and empty look the same here; `temParametro` tells
// them apart.
QString PedidoRecebido::parametro(const QString& nome) const
{
    for (const auto& [chave, valor] : consulta) {
        if (chave == nome)
            return valor;
    }
    return {};
}

bool PedidoRecebido::temParametro(const QString& nome) const
{
    for (const auto& par : consulta) {
        if (par.first == nome)
            return true;
    }
    return false;
}

RespostaFalsa RespostaFalsa::json(const QByteArray& corpo, int status)
{
    return texto(corpo, status, "application/json; charset=utf-8");
}

// A single piece makes `enviar` use Content-Length; append more to `pedacos` to get a chunked
// reply.
RespostaFalsa RespostaFalsa::texto(const QByteArray& corpo, int status, const QByteArray& tipo)
{
    RespostaFalsa r;
    r.status = status;
    r.cabecalhos.append({"Content-Type", tipo});
    r.pedacos.push_back({corpo, 0});
    return r;
}

// With no pieces and no Content-Type, the reply goes out with `Content-Length: 0`.
RespostaFalsa RespostaFalsa::vazia(int status)
{
    RespostaFalsa r;
    r.status = status;
    return r;
}

ServidorFalso::ServidorFalso(QObject* parent) : QObject(parent), m_servidor(new QTcpServer(this))
{
    connect(m_servidor, &QTcpServer::newConnection, this, &ServidorFalso::aoConectar);
}

ServidorFalso::~ServidorFalso() = default;

bool ServidorFalso::iniciar(quint16 porta)
{
    return m_servidor->listen(QHostAddress::LocalHost, porta);
}

// Replaces the plain server created by the constructor. Routes, filter and recorded requests
// belong to this object, so they carry over; false means an unreadable certificate or key, or a
// port that could not be opened.
bool ServidorFalso::iniciarTls(const QString& certificado, const QString& chave, quint16 porta)
{
    const auto certificados = QSslCertificate::fromPath(certificado, QSsl::Pem);
    QFile arquivoChave(chave);
    if (certificados.isEmpty() || !arquivoChave.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pem = arquivoChave.readAll();
    // `QSslKey` must be told the algorithm, so elliptic curve is tried first and RSA next.
    QSslKey chavePrivada(pem, QSsl::Ec, QSsl::Pem);
    if (chavePrivada.isNull())
        chavePrivada = QSslKey(pem, QSsl::Rsa, QSsl::Pem);
    if (chavePrivada.isNull())
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificados.first());
    config.setPrivateKey(chavePrivada);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto* servidor = new QSslServer(this);
    servidor->setSslConfiguration(config);
    delete m_servidor;
    m_servidor = servidor;
    m_tls = true;
    // A TLS connection is pending only once its handshake is done, after
    // newConnection has already fired.
    connect(m_servidor, &QTcpServer::pendingConnectionAvailable, this, &ServidorFalso::aoConectar);
    return m_servidor->listen(QHostAddress::LocalHost, porta);
}

// Gives 0 until the server is listening, so call `url()` after a successful start.
quint16 ServidorFalso::porta() const
{
    return m_servidor->serverPort();
}

QUrl ServidorFalso::url() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(porta()));
}

void ServidorFalso::rota(const QByteArray& metodo, const QString& padrao, Rota tratar)
{
    m_rotas.adicionar(metodo, padrao, std::move(tratar));
}

// Holds one filter, so a second call replaces the first and an empty function removes it. It runs
// before route matching, so the request has no `capturas` yet.
void ServidorFalso::interceptar(std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> filtro)
{
    m_filtro = std::move(filtro);
}

// Compares the decoded path without its query, and returns copies that later requests do not
// change.
QList<PedidoRecebido> ServidorFalso::pedidosPara(const QString& caminho) const
{
    QList<PedidoRecebido> achados;
    for (const auto& p : m_pedidos) {
        if (p.caminho == caminho)
            achados.append(p);
    }
    return achados;
}

// A socket handed to a WebSocket server has left `m_buffers` and is not counted.
int ServidorFalso::conexoesAbertas() const
{
    return int(m_buffers.size());
}

// One signal may stand for several waiting connections, hence the loop. The empty buffer inserted
// here marks the socket as open.
void ServidorFalso::aoConectar()
{
    while (QTcpSocket* socket = m_servidor->nextPendingConnection()) {
        // Takes the socket over from the listening server, so its lifetime no longer hangs on that
        // object.
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { lerDe(socket); });
        // The entry goes at once, so that `lerDe` can notice the loss; the socket itself is
        // deleted later because it is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Parses one request from the start of `buffer` without changing it. An empty result means more
// bytes are needed, and `consumido` is set only on success.
std::optional<PedidoRecebido> ServidorFalso::lerPedido(const QByteArray& buffer, qsizetype& consumido)
{
    const qsizetype fimCabecalho = buffer.indexOf("\r\n\r\n");
    if (fimCabecalho < 0)
        return std::nullopt;
    const QList<QByteArray> linhas = buffer.left(fimCabecalho).split('\n');
    // `value()` gives an empty array for a missing part, so a malformed request line produces
    // empty fields instead of an out-of-range access.
    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
    PedidoRecebido pedido;
    pedido.metodo = inicio.value(0);
    const QByteArray alvo = inicio.value(1);
    const qsizetype interrogacao = alvo.indexOf('?');
    pedido.caminhoBruto = interrogacao < 0 ? alvo : alvo.left(interrogacao);
    pedido.consultaBruta = interrogacao < 0 ? QByteArray() : alvo.mid(interrogacao + 1);
    // Like Kestrel, an encoded "/" stays encoded: it cannot split a segment.
    QByteArray semBarra = pedido.caminhoBruto;
    // Escapes the percent sign so that decoding restores it: "/a%2fb%20c" becomes "/a%2Fb c". Both
    // spellings end up in upper case.
    semBarra.replace("%2F", "%252F").replace("%2f", "%252F");
    pedido.caminho = QString::fromUtf8(QByteArray::fromPercentEncoding(semBarra));
    pedido.consulta = lerConsulta(pedido.consultaBruta);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].trimmed();
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos > 0) {
            // For a repeated header the hash keeps the last value, while `ordemCabecalhos` lists
            // each occurrence.
            const QByteArray nome = linha.left(doisPontos).trimmed().toLower();
            pedido.cabecalhos.insert(nome, linha.mid(doisPontos + 1).trimmed());
            pedido.ordemCabecalhos.append(nome);
        }
    }
    // The body length comes from Content-Length, or 0 without one. If the blank line starts at
    // byte 100 and the length is 20, 124 bytes must have arrived.
    const qsizetype tamanho = pedido.cabecalhos.value("content-length", "0").toLongLong();
    if (buffer.size() < fimCabecalho + 4 + tamanho)
        return std::nullopt;
    pedido.corpo = buffer.mid(fimCabecalho + 4, tamanho);
    consumido = fimCabecalho + 4 + tamanho;
    return pedido;
}

// True means that the socket has been dealt with, by handover or refusal, and `lerDe` must not
// read it.
bool ServidorFalso::entregarWebSocket(QTcpSocket* socket)
{
    // Buffered bytes have already left the socket, so another server could not see the start of
    // that request.
    if (m_webSockets.isEmpty() || !m_buffers.value(socket).isEmpty())
        return false;
    // Peek, so the WebSocket server can still read the handshake itself.
    qsizetype consumido = 0;
    const auto pedido = lerPedido(socket->peek(64 * 1024), consumido);
    if (!pedido || pedido->cabecalho("upgrade").toLower() != "websocket")
        return false;
    const auto destino = m_webSockets.constFind(pedido->caminho);
    if (destino == m_webSockets.cend())
        return false;
    // Recorded here because a handshake bypasses `atender`, which records the ordinary requests.
    m_pedidos.append(*pedido);
    emit pedidoRecebido(*pedido);
    if (destino->recusar) {
        if (auto recusa = destino->recusar(*pedido)) {
            // The handshake was only peeked at; reading it now keeps it from being parsed again as
            // the next request.
            socket->read(consumido);
            recusa->cabecalhos.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
            enviar(socket, std::move(*recusa));
            return true;
        }
    }
    // Removes this object's handlers, so that `lerDe` does not take the WebSocket frames. That
    // also drops the one that clears the buffer on disconnection, hence the removal by hand.
    socket->disconnect(this);
    m_buffers.remove(socket);
    destino->servidor->handleConnection(socket);
    return true;
}

// A second registration for a path replaces the first. `servidor` is kept as a plain pointer and
// must outlive its use here.
void ServidorFalso::aceitarWebSocket(const QString& caminho, QWebSocketServer* servidor,
                                    std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> recusar)
{
    m_webSockets.insert(caminho, {servidor, std::move(recusar)});
}

void ServidorFalso::lerDe(QTcpSocket* socket)
{
    if (entregarWebSocket(socket))
        return;
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Handles requests that arrived together one by one, and leaves an incomplete one in the
    // buffer for the next `readyRead`.
    for (;;) {
        qsizetype consumido = 0;
        auto pedido = lerPedido(buffer, consumido);
        if (!pedido)
            return;
        buffer.remove(0, consumido);
        atender(socket, std::move(*pedido));
        // Answering may abort the connection, which removes the entry that `buffer` refers to.
        // Check before touching it again.
        if (!m_buffers.contains(socket))
            return;
    }
}

// The filter has the first say, then the first matching route, then a 404.
void ServidorFalso::atender(QTcpSocket* socket, PedidoRecebido pedido)
{
    std::optional<RespostaFalsa> resposta;
    if (m_filtro)
        resposta = m_filtro(pedido);
    if (!resposta) {
        if (const Rota* tratar = m_rotas.achar(pedido))
            resposta = (*tratar)(pedido);
    }
    // Stored after the handler ran, so the record includes `capturas`; a handler that looks at
    // `pedidos()` does not find its own request there yet.
    m_pedidos.append(pedido);
    emit pedidoRecebido(pedido);
    enviar(socket, resposta.value_or(RespostaFalsa::json(R"({"erro":"rota desconhecida"})", 404)));
}

// Sends the reply at once or over time. The reply is shared with the pending timers, and the
// socket is watched through a `QPointer` because the client may leave during a pause.
void ServidorFalso::enviar(QTcpSocket* socket, RespostaFalsa resposta)
{
    // The socket stays open and counted by `conexoesAbertas`.
    if (resposta.semResposta)
        return;
    if (resposta.cortarAntes) {
        socket->abort();
        return;
    }
    QPointer<QTcpSocket> alvo(socket);
    auto r = std::make_shared<RespostaFalsa>(std::move(resposta));
    auto escreverTudo = [alvo, r] {
        if (!alvo)
            return;
        // A device takes precedence: `pedacos` is ignored when `fonte` is set.
        if (r->fonte) {
            enviarDeFonte(alvo, r);
            return;
        }
        const bool emPedacos = r->pedacos.size() > 1;
        QByteArray cabeca = "HTTP/1.1 " + QByteArray::number(r->status) + ' ' + frase(r->status) + "\r\n";
        for (const auto& [nome, valor] : r->cabecalhos)
            cabeca += nome + ": " + valor + "\r\n";
        if (emPedacos) {
            cabeca += "Transfer-Encoding: chunked\r\n";
        } else {
            qsizetype tamanho = r->pedacos.empty() ? 0 : r->pedacos.front().dados.size();
            // Promise more than is sent, so the client sees a body cut short.
            if (r->fim != RespostaFalsa::Fim::Normal)
                tamanho += 1024;
            cabeca += "Content-Length: " + QByteArray::number(tamanho) + "\r\n";
        }
        cabeca += "\r\n";
        alvo->write(cabeca);

        // Pieces go out one after another, each after its own pause. The chain
        // holds itself only weakly; a pending pause keeps it alive.
        auto passo = std::make_shared<std::function<void(size_t)>>();
        *passo = [alvo, r, emPedacos, fraco = std::weak_ptr(passo)](size_t i) {
            // `escrever` keeps this strong reference during a pause. Without it the chain would be
            // gone once `escreverTudo` returned.
            auto proprio = fraco.lock();
            if (!alvo || !proprio)
                return;
            // Reached after the last piece, or at once when there are none. `Parar` writes nothing
            // here, so a chunked body never gets its end marker.
            if (i == r->pedacos.size()) {
                if (r->fim == RespostaFalsa::Fim::Cortar) {
                    // Pushes out what is queued before closing, so the client receives the partial
                    // body.
                    alvo->flush();
                    alvo->disconnectFromHost();
                } else if (r->fim == RespostaFalsa::Fim::Normal && emPedacos) {
                    alvo->write("0\r\n\r\n");
                }
                return;
            }
            auto escrever = [alvo, r, emPedacos, proprio, i] {
                if (!alvo)
                    return;
                const QByteArray& dados = r->pedacos[i].dados;
                if (emPedacos) {
                    // A chunk of size zero would end the body, so an empty piece serves purely as
                    // a pause. Sizes are in hexadecimal: 26 bytes are announced as "1a".
                    if (!dados.isEmpty())
                        alvo->write(QByteArray::number(dados.size(), 16) + "\r\n" + dados + "\r\n");
                } else {
                    alvo->write(dados);
                }
                (*proprio)(i + 1);
            };
            // The socket is the timer's context, so a pending piece is dropped if the socket is
            // destroyed.
            if (r->pedacos[i].atrasoMs > 0)
                QTimer::singleShot(r->pedacos[i].atrasoMs, alvo.data(), escrever);
            else
                escrever();
        };
        (*passo)(0);
    };
    if (r->atrasoMs > 0)
        QTimer::singleShot(r->atrasoMs, socket, escreverTudo);
    else
        escreverTudo();
}

void ServidorFalso::enviarDeFonte(QTcpSocket* socket, std::shared_ptr<RespostaFalsa> r)
{
    // With a 1000-byte device at position 200, 800 bytes remain. A limit of 300 sends 300, yet
    // Content-Length still announces 800, which is how a cut download is simulated.
    const qint64 restante = r->fonte->size() - r->fonte->pos();
    const qint64 aEnviar = r->limiteFonte >= 0 ? std::min(r->limiteFonte, restante) : restante;
    QByteArray cabeca = "HTTP/1.1 " + QByteArray::number(r->status) + ' ' + frase(r->status) + "\r\n";
    for (const auto& [nome, valor] : r->cabecalhos)
        cabeca += nome + ": " + valor + "\r\n";
    if (r->anunciarTamanho)
        cabeca += "Content-Length: " + QByteArray::number(r->tamanhoAnunciado >= 0 ? r->tamanhoAnunciado : restante) + "\r\n";
    else
        cabeca += "Transfer-Encoding: chunked\r\n";
    cabeca += "\r\n";
    socket->write(cabeca);

    // Feed the socket as it drains, so memory stays flat whatever the size.
    auto enviados = std::make_shared<qint64>(0);
    QPointer<QTcpSocket> alvo(socket);
    // Writes up to `maximo` bytes more (at most what the socket has room for
    // when `aoEscoar`); ends the body once all is out. False when done.
    auto escrever = [alvo, r, enviados, aEnviar](qint64 maximo, bool aoEscoar) {
        // A negative count marks a finished body, so later `bytesWritten` signals cannot write the
        // ending twice.
        if (!alvo || *enviados < 0)
            return false;
        constexpr qint64 kBloco = 256 * 1024;
        qint64 nesta = 0;
        // When following the socket, reading stops once 1 MiB is waiting to go out, so the queue
        // passes that mark by less than one 256 KiB block plus its framing.
        while ((!aoEscoar || alvo->bytesToWrite() < 4 * kBloco) && nesta < maximo && *enviados < aEnviar) {
            const QByteArray dados = r->fonte->read(std::min({kBloco, aEnviar - *enviados, maximo - nesta}));
            // Nothing available now is not the end: the function returns true and a later call
            // tries again.
            if (dados.isEmpty())
                break;
            *enviados += dados.size();
            nesta += dados.size();
            if (r->anunciarTamanho)
                alvo->write(dados);
            else
                alvo->write(QByteArray::number(dados.size(), 16) + "\r\n" + dados + "\r\n");
        }
        if (*enviados < aEnviar)
            return true;
        *enviados = -1;
        // The ending also applies when `aEnviar` is 0, since the loop is then skipped on the first
        // call.
        if (r->fim == RespostaFalsa::Fim::Cortar) {
            alvo->flush();
            alvo->disconnectFromHost();
        } else if (r->fim == RespostaFalsa::Fim::Normal && !r->anunciarTamanho) {
            alvo->write("0\r\n\r\n");
        }
        return false;
    };
    if (r->bytesPorSegundo > 0) {
        // A slow link: a tenth of the rate every 100 ms.
        auto* relogio = new QTimer(socket);
        relogio->setInterval(100);
        // At 50000 bytes per second each tick sends 5000; a rate below 10 still sends one byte per
        // tick. The timer sets the pace here, so the socket's queue is not consulted.
        QObject::connect(relogio, &QTimer::timeout, relogio, [escrever, relogio, fatia = std::max<qint64>(1, r->bytesPorSegundo / 10)] {
            if (!escrever(fatia, false))
                relogio->deleteLater();
        });
        relogio->start();
        return;
    }
    // Each `bytesWritten` signal tops the queue up again, and the direct call below sends the
    // first blocks.
    connect(socket, &QTcpSocket::bytesWritten, socket, [escrever] { escrever(std::numeric_limits<qint64>::max(), true); });
    escrever(std::numeric_limits<qint64>::max(), true);
}

} // namespace telvio::fakes
