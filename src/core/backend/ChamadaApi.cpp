/*
 * Supplies the parts of a backend call: a request with its address and time limit, an optional
 * JSON body, and readers for the reply. The caller sends the request itself and passes the reply
 * to objetoDe, then picks texts out with textoObrigatorio. Neither reader looks at the status, so
 * a caller that cares about it checks it first.
 */
#include "core/backend/ChamadaApi.h"

#include "core/backend/EnderecoServico.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace telvio::backend {

net::Pedido pedido(const QByteArray& metodo, const QString& caminho, std::chrono::milliseconds limite)
{
    net::Pedido p;
    p.metodo = metodo;
    p.url = enderecoApi(caminho);
    p.limite = limite;
    return p;
}

void comCorpoJson(net::Pedido& pedido, const QList<CampoJson>& campos)
{
    // This appends, so a second call on the same request would leave two Content-Type headers,
    // though only the last body.
    pedido.cabecalhos.emplaceBack("Content-Type", "application/json");
    pedido.corpo = jsonOrdenado(campos);
}

QJsonObject objetoDe(const net::Resposta& resposta)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(resposta.texto().toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw net::ErroFormato("the backend reply is not a JSON object");
    return doc.object();
}

QString textoObrigatorio(const QJsonObject& objeto, const QString& chave)
{
    // A missing key reads as undefined and fails like null or a number; an empty text passes.
    const QJsonValue valor = objeto.value(chave);
    if (!valor.isString())
        throw net::ErroFormato("the backend reply has no text \"" + chave.toStdString() + "\"");
    return valor.toString();
}

QByteArray bearer(const QString& token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace telvio::backend

#include "core/backend/TelvioApi.h"

namespace telvio::backend {

QCoro::Task<QString> tokenObrigatorio()
{
    const std::optional<QString> token = co_await TelvioApi::savedToken();
    if (!token)
        throw TelvioApiException::sessaoExpirada();
    co_return *token;
}

} // namespace telvio::backend
