#pragma once

#include "core/Falha.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;

namespace telvio::net {

// A network failure that is not an HTTP status: no connection, a reset, a time
// limit. Callers that map statuses to messages let these pass unchanged.
class ErroRede : public Falha {
public:
    explicit ErroRede(const std::string& descricao) : Falha(TipoFalha::rede, descricao) {}
};

class TempoEsgotado : public ErroRede {
public:
    TempoEsgotado() : ErroRede("the request reached its time limit") {}
};

// A reply whose body could not be read as the text its headers promise.
class ErroFormato : public Falha {
public:
    explicit ErroFormato(const std::string& descricao) : Falha(TipoFalha::formato, descricao) {}
};

// Lets the owner of a request break it off from outside, at any stage: the
// request then fails with ErroRede.
class Cancelamento : public QObject {
    Q_OBJECT
public:
    bool cancelado() const { return m_cancelado; }
    void cancelar()
    {
        if (m_cancelado)
            return;
        m_cancelado = true;
        emit cancelou();
    }
signals:
    void cancelou();

private:
    bool m_cancelado = false;
};

// The most a reply read whole may hold, by kind: a hostile or broken server
// must not fill the memory. A JSON reply (the backend, the media server, one
// line of a batch) and the update feed are far below the first; pictures
// (posters, backdrops) below the second.
constexpr qint64 kLimiteJson = 8 * 1024 * 1024;
constexpr qint64 kLimiteImagem = 32 * 1024 * 1024;

// Whether a reply is over `limite` bytes already: by the Content-Length its
// headers announce, or by the body that has arrived and not been read.
bool excedeLimite(const QNetworkReply& reply, qint64 limite);
// Bounds what Qt reads ahead of a reply that `excedeLimite` watches: a body
// without a length then stops growing soon after it passes the limit.
void conterLeitura(QNetworkReply& reply, qint64 limite);

using Cabecalhos = QList<QPair<QByteArray, QByteArray>>;
using Consulta = QList<QPair<QString, QString>>;

struct Pedido {
    QByteArray metodo = "GET";
    QUrl url;
    Cabecalhos cabecalhos;
    QByteArray corpo;
    // Zero means no limit. For a whole reply: until the body has arrived; for a
    // stream: until the status and headers have arrived.
    std::chrono::milliseconds limite{0};
    bool seguirRedirecionamentos = false;
    // For `enviar`: a larger body fails the request with ErroFormato, as a
    // broken reply does. Streams are read piece by piece and have none.
    qint64 limiteCorpo = kLimiteJson;
    std::shared_ptr<Cancelamento> cancelamento;
    // The connections to use; none means the process-wide pool that the
    // catalogue and the reports share. Long transfers bring their own
    // (`novasConexoes`), so they never hold the few connections Qt opens to
    // one host while short requests queue behind them. Must outlive the request.
    QNetworkAccessManager* conexoes = nullptr;
};

// A connection pool of its own, on the UI thread like every request.
std::unique_ptr<QNetworkAccessManager> novasConexoes();

struct Resposta {
    int status = 0;
    Cabecalhos cabecalhos;
    QByteArray corpo;

    QByteArray cabecalho(const QByteArray& nome) const;
    // The body as text in the character set its Content-Type names.
    QString texto() const;
};

// A reply read as it arrives. `proximoPedaco` gives the bytes that came since
// the last call, none once the body is complete, and fails when the connection
// breaks or when `limiteOcioso` passes without new bytes.
class RespostaEmFluxo {
public:
    ~RespostaEmFluxo();
    RespostaEmFluxo(const RespostaEmFluxo&) = delete;
    RespostaEmFluxo& operator=(const RespostaEmFluxo&) = delete;

    int status() const { return m_status; }
    const Cabecalhos& cabecalhos() const { return m_cabecalhos; }
    QByteArray cabecalho(const QByteArray& nome) const;

    QCoro::Task<std::optional<QByteArray>> proximoPedaco();
    // Reads everything that is left.
    QCoro::Task<QByteArray> lerTudo();
    void abortar();

private:
    friend QCoro::Task<std::unique_ptr<RespostaEmFluxo>> abrirFluxo(Pedido, std::chrono::milliseconds);
    RespostaEmFluxo(QNetworkReply* reply, std::chrono::milliseconds limiteOcioso);

    QNetworkReply* m_reply;
    std::chrono::milliseconds m_limiteOcioso;
    int m_status = 0;
    Cabecalhos m_cabecalhos;
};

// Sends a request and reads its whole reply. Every HTTP status is an answer;
// only network failures, the time limit and a body over `limiteCorpo` throw.
QCoro::Task<Resposta> enviar(Pedido pedido);

// Sends a request and gives its reply once the status and headers are in;
// the body is then read chunk by chunk.
QCoro::Task<std::unique_ptr<RespostaEmFluxo>> abrirFluxo(Pedido pedido, std::chrono::milliseconds limiteOcioso);

// Query values are percent-encoded completely: a "+" or "&" in a value reaches
// the server as typed and cannot start another parameter.
QString codificarConsulta(const Consulta& consulta);
QUrl comConsulta(QUrl url, const Consulta& consulta);
// One path segment, percent-encoded so an outside id cannot change the path.
QString segmento(const QString& valor);
// Whether an outside value can be one path segment at all: encoding leaves
// "." and ".." as they are, and those, like an empty segment, point at
// another resource (the parent, the collection itself).
bool segmentoAceito(const QString& valor);

// Whether an outside value can go into a header as it is: Qt sends a line
// break verbatim, which would end the header and start one of the sender's
// choosing, and a quote would end a quoted parameter such as the media
// server's authorization fields.
bool valorDeCabecalhoAceito(const QString& valor);

// Character set rule for reply bodies: the charset the Content-Type names;
// without one, UTF-8 for JSON and Latin-1 for anything else.
QString decodificarCorpo(const QByteArray& contentType, const QByteArray& corpo);

} // namespace telvio::net
