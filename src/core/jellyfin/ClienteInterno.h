#pragma once

// Shared by the files that make up JellyfinClient; not for other code.

#include "core/async/Promessa.h"
#include "core/async/Relogio.h"
#include "core/jellyfin/JellyfinClient.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <memory>
#include <optional>

namespace telvio::detail {

// One request waiting for a batch exchange.
struct PedidoLote {
    QString id;
    QString path;
    net::Consulta query;
    std::optional<std::chrono::milliseconds> timeout;
    Promessa<QJsonValue> completer;
};

// What a client owns. Pending reads, exchanges and the batch timer hold it,
// so they finish after the client itself has gone.
struct EstadoCliente {
    MediaSession session;
    std::optional<Promessa<bool>> renovando;
    QList<PedidoLote> filaLote;
    std::unique_ptr<Alarme> timerLote;
};

using Estado = std::shared_ptr<EstadoCliente>;

QString mensagemCatalogo(int status);
net::Cabecalhos cabecalhos(const MediaSession& session);
bool loteLigado();
void desligarLote();

QCoro::Task<QJsonValue> getRaw(Estado estado, QString path, net::Consulta query,
                               std::optional<std::chrono::milliseconds> timeout);
QCoro::Task<QJsonObject> getJson(Estado estado, QString path, net::Consulta query,
                                 std::optional<std::chrono::milliseconds> timeout);
QCoro::Task<QJsonValue> getDireto(Estado estado, QString path, net::Consulta query,
                                  std::optional<std::chrono::milliseconds> timeout, bool renovar);
QCoro::Task<bool> renovarSessao(Estado estado);
QCoro::Task<void> postar(Estado estado, QString path, net::CamposJson body);
QCoro::Task<net::Resposta> escreverEm(Estado estado, QByteArray metodo, QString endereco,
                                      std::optional<QJsonObject> corpo);
void enviarLote(const Estado& estado);
QCoro::Task<void> despacharLote(Estado estado, QList<PedidoLote> pedidos);

} // namespace telvio::detail
