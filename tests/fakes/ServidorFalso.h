#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <vector>

class QIODevice;
class QTcpServer;
class QTcpSocket;
class QWebSocketServer;

namespace telvio::fakes {

// One request as the fake received it.
struct PedidoRecebido {
    QByteArray metodo;
    QString caminho;            // percent-decoded path; an encoded "/" stays "%2F"
    QByteArray caminhoBruto;    // as sent
    QByteArray consultaBruta;   // the raw query, without "?"
    // The query as a server reads it: "+" is a space, then percent-decoding.
    QList<QPair<QString, QString>> consulta;
    QHash<QByteArray, QByteArray> cabecalhos;   // names in lower case
    QList<QByteArray> ordemCabecalhos;          // the same names, in the order they came
    QByteArray corpo;
    QStringList capturas;       // groups of the route's pattern

    QString parametro(const QString& nome) const;
    bool temParametro(const QString& nome) const;
    QByteArray cabecalho(const QByteArray& nome) const { return cabecalhos.value(nome.toLower()); }
};

// One piece of a reply body, sent after a pause.
struct Pedaco {
    QByteArray dados;
    int atrasoMs = 0;
};

// What the fake answers, including the faults a real network has.
struct RespostaFalsa {
    enum class Fim {
        Normal,      // the body completes
        Cortar,      // the connection closes after the last piece, mid-body
        Parar,       // nothing more is sent and the connection stays open
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
    std::vector<Pedaco> pedacos;   // sent with chunked transfer when there is more than one
    int atrasoMs = 0;              // before the status line
    bool semResposta = false;      // never answers at all
    bool cortarAntes = false;      // closes the connection without answering
    Fim fim = Fim::Normal;

    // A body read from a device as the client takes it, never held whole in
    // memory (large downloads). Sends from the device's current position;
    // `limiteFonte` bytes at most, then `fim` applies. Content-Length is the
    // bytes left in the device, or `tamanhoAnunciado` when that is set; with
    // `anunciarTamanho` false the body goes chunked.
    std::shared_ptr<QIODevice> fonte;
    qint64 limiteFonte = -1;
    qint64 tamanhoAnunciado = -1;
    bool anunciarTamanho = true;
    // Above 0, the device's bytes go out at this rate, as over a slow link.
    qint64 bytesPorSegundo = 0;

    static RespostaFalsa json(const QByteArray& corpo, int status = 200);
    static RespostaFalsa texto(const QByteArray& corpo, int status = 200, const QByteArray& tipo = "text/plain");
    static RespostaFalsa vazia(int status);
};

using Rota = std::function<RespostaFalsa(const PedidoRecebido&)>;

// Routes by method and a path pattern, a regular expression matched against
// the whole decoded path. The first route that matches takes the request.
template <typename Tratador>
class TabelaRotas {
public:
    void adicionar(const QByteArray& metodo, const QString& padrao, Tratador tratar)
    {
        m_rotas.push_back(criar(metodo, padrao, std::move(tratar)));
    }
    // Checked before every route already there.
    void adicionarNaFrente(const QByteArray& metodo, const QString& padrao, Tratador tratar)
    {
        m_rotas.insert(m_rotas.begin(), criar(metodo, padrao, std::move(tratar)));
    }
    void limpar() { m_rotas.clear(); }

    // The handler of the route that takes `pedido`, with the pattern's groups
    // put in its `capturas`; null when none does.
    const Tratador* achar(PedidoRecebido& pedido) const
    {
        for (const Entrada& rota : m_rotas) {
            if (rota.metodo != pedido.metodo)
                continue;
            const auto casamento = rota.padrao.match(pedido.caminho);
            if (!casamento.hasMatch())
                continue;
            pedido.capturas = casamento.capturedTexts().mid(1);
            return &rota.tratar;
        }
        return nullptr;
    }

private:
    struct Entrada {
        QByteArray metodo;
        QRegularExpression padrao;
        Tratador tratar;
    };
    static Entrada criar(const QByteArray& metodo, const QString& padrao, Tratador tratar)
    {
        return {metodo, QRegularExpression(QRegularExpression::anchoredPattern(padrao)), std::move(tratar)};
    }
    std::vector<Entrada> m_rotas;
};

// A small HTTP/1.1 server for tests and the demo service, on loopback and a
// free port, that records every request. It answers routes by method and a
// path pattern, and can delay, stall, cut or break a reply — what QHttpServer
// cannot do.
class ServidorFalso : public QObject {
    Q_OBJECT
public:
    explicit ServidorFalso(QObject* parent = nullptr);
    ~ServidorFalso() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool iniciar(quint16 porta = 0);
    // The same over TLS, with the PEM certificate and private key given:
    // `url()` is then https. The client trusts the certificate through
    // TELVIO_CERTIFICADO_LOCAL (see certificadoLocal).
    bool iniciarTls(const QString& certificado, const QString& chave, quint16 porta = 0);
    quint16 porta() const;
    QUrl url() const;

    // `padrao` is a regular expression matched against the whole decoded path.
    void rota(const QByteArray& metodo, const QString& padrao, Rota tratar);
    // Checked before the routes; answers a request it matches instead of its route.
    void interceptar(std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> filtro);

    // Hands a WebSocket upgrade request for `caminho` to `servidor`, on this
    // same port (the handshake is recorded like any request).
    // `recusar` may answer the handshake with a plain reply instead (a bad token).
    void aceitarWebSocket(const QString& caminho, QWebSocketServer* servidor,
                          std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> recusar = {});

    const QList<PedidoRecebido>& pedidos() const { return m_pedidos; }
    QList<PedidoRecebido> pedidosPara(const QString& caminho) const;
    void limparPedidos() { m_pedidos.clear(); }

    // Connections that are open now (a stalled reply keeps its own).
    int conexoesAbertas() const;

signals:
    void pedidoRecebido(const telvio::fakes::PedidoRecebido& pedido);

private:
    struct Conexao;
    void aoConectar();
    void lerDe(QTcpSocket* socket);
    bool entregarWebSocket(QTcpSocket* socket);
    static std::optional<PedidoRecebido> lerPedido(const QByteArray& buffer, qsizetype& consumido);
    void atender(QTcpSocket* socket, PedidoRecebido pedido);
    void enviar(QTcpSocket* socket, RespostaFalsa resposta);
    static void enviarDeFonte(QTcpSocket* socket, std::shared_ptr<RespostaFalsa> resposta);

    QTcpServer* m_servidor;
    bool m_tls = false;
    TabelaRotas<Rota> m_rotas;
    std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> m_filtro;
    QList<PedidoRecebido> m_pedidos;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    struct DestinoWebSocket {
        QWebSocketServer* servidor;
        std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> recusar;
    };
    QHash<QString, DestinoWebSocket> m_webSockets;
};

// Reads a query as a server would ("+" is a space).
QList<QPair<QString, QString>> lerConsulta(const QByteArray& bruta);

} // namespace telvio::fakes
