#include "core/net/JsonOrdenado.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace telvio::net {
namespace {

QByteArray valorJson(const QJsonValue& valor)
{
    // QJsonDocument writes only containers: wrap the value and strip the brackets.
    const QByteArray lista = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2);
}

} // namespace

QByteArray jsonOrdenado(const CamposJson& campos)
{
    QByteArray json = "{";
    for (const auto& [chave, valor] : campos) {
        if (json.size() > 1)
            json += ',';
        json += valorJson(chave) + ':' + valorJson(valor);
    }
    return json + '}';
}

} // namespace telvio::net
