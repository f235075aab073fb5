#pragma once

#include "fakes/ServidorFalso.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace telvio::fakes {

// The media server's download route, "/Items/<id>/Download?ApiKey=<token>",
// on a fake server: each item's bytes come from a file or from memory,
// served for that id alone (the route takes no version: a version is served
// at its own media source id, which is the id of its own item on the server),
// streamed as the client reads them, with Range requests answered 206 as
// Jellyfin does, and the faults of a real transfer.
class DownloadsFalsos {
public:
    // `tokenValido` says whether an ApiKey may download; a refused one gets 401.
    DownloadsFalsos(ServidorFalso& servidor, std::function<bool(const QString&)> tokenValido);

    void servirArquivo(const QString& itemId, const QString& caminho);
    void servirDados(const QString& itemId, const QByteArray& dados);

    // Faults of the next replies, for every item.
    struct Falhas {
        int status = 200;              // another status answers with no body
        bool semResposta = false;      // never answers
        bool semTamanho = false;       // chunked, no Content-Length
        qint64 enviarSo = -1;          // bytes sent before `fim`
        RespostaFalsa::Fim fim = RespostaFalsa::Fim::Normal;
    };
    Falhas falhas;
    // The user's download permission: without it every download answers 403.
    bool podeBaixar = true;
    // Above 0, every reply's body goes out at this rate (a download that takes a while).
    qint64 bytesPorSegundo = 0;

private:
    RespostaFalsa responder(const PedidoRecebido& pedido);

    std::function<bool(const QString&)> m_tokenValido;
    QHash<QString, QString> m_arquivos;
    QHash<QString, QByteArray> m_dados;
};

} // namespace telvio::fakes
