#pragma once

// Pieces every backend request is made of; internal to the backend client.

#include "core/net/Http.h"
#include "core/net/JsonOrdenado.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <chrono>

namespace telvio::backend {

using net::CampoJson;
using net::jsonOrdenado;

// A request to `caminho` under "/api/app/", with its time limit.
net::Pedido pedido(const QByteArray& metodo, const QString& caminho, std::chrono::milliseconds limite);

// Adds "Content-Type: application/json" and the body.
void comCorpoJson(net::Pedido& pedido, const QList<CampoJson>& campos);

// The reply body, read with the charset rule and parsed; anything but a JSON
// object throws net::ErroFormato.
QJsonObject objetoDe(const net::Resposta& resposta);

// A value that must be a text; throws net::ErroFormato otherwise.
QString textoObrigatorio(const QJsonObject& objeto, const QString& chave);

QByteArray bearer(const QString& token);

} // namespace telvio::backend

#include <qcoro/qcorotask.h>

namespace telvio::backend {

// The stored sign-in token; without one the call fails with the expired
// sign-in message before anything is sent.
QCoro::Task<QString> tokenObrigatorio();

} // namespace telvio::backend
