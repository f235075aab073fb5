/*
 * Answers a media server's download route on a ServidorFalso. The constructor registers the route,
 * servirArquivo and servirDados fill two tables keyed by item id, and responder checks token,
 * permission, item and forced status in that order before it opens the source and describes the
 * reply. The public fault and rate fields are read at each request, so a change shows from the
 * next reply on.
 */
#include "fakes/DownloadsFalsos.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace telvio::fakes {

DownloadsFalsos::DownloadsFalsos(ServidorFalso& servidor, std::function<bool(const QString&)> tokenValido)
    : m_tokenValido(std::move(tokenValido))
{
    // The route keeps this, so the object has to stay alive and in place while servidor can still
    // receive requests.
    servidor.rota("GET", QStringLiteral("/Items/([^/]+)/Download"),
                  [this](const PedidoRecebido& pedido) { return responder(pedido); });
}

void DownloadsFalsos::servirArquivo(const QString& itemId, const QString& caminho)
{
    m_arquivos.insert(itemId, caminho);
}

void DownloadsFalsos::servirDados(const QString& itemId, const QByteArray& dados)
{
    m_dados.insert(itemId, dados);
}

RespostaFalsa DownloadsFalsos::responder(const PedidoRecebido& pedido)
{
    if (!m_tokenValido(pedido.parametro(QStringLiteral("ApiKey"))))
        return RespostaFalsa::vazia(401);
    if (!podeBaixar)
        return RespostaFalsa::texto("Forbidden", 403);
    const QString id = pedido.capturas.value(0);
    std::shared_ptr<QIODevice> fonte;
    // An id present in both tables is served from the file.
    if (m_arquivos.contains(id)) {
        fonte = std::make_shared<QFile>(m_arquivos.value(id));
    } else if (m_dados.contains(id)) {
        auto buffer = std::make_shared<QBuffer>();
        buffer->setData(m_dados.value(id));
        fonte = buffer;
    } else {
        return RespostaFalsa::texto("Item not found.", 404);
    }
    if (falhas.status != 200)
        return RespostaFalsa::texto("Forbidden", falhas.status);
    if (!fonte->open(QIODevice::ReadOnly))
        return RespostaFalsa::vazia(500);

    RespostaFalsa r;
    r.semResposta = falhas.semResposta;
    r.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
    r.cabecalhos.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    // "bytes=<first>-[last]", the one form a resuming client sends.
    static const QRegularExpression intervalo(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const auto pedidoIntervalo = intervalo.match(QString::fromLatin1(pedido.cabecalho("Range")));
    if (pedidoIntervalo.hasMatch()) {
        const qint64 total = fonte->size();
        const qint64 inicio = pedidoIntervalo.captured(1).toLongLong();
        // The end is inclusive and held to the last byte. With 1000 bytes, bytes=200-299 gives 100
        // bytes, bytes=900- gives 900 to 999, and bytes=1000- starts past the end and gets 416.
        const qint64 fim = pedidoIntervalo.captured(2).isEmpty() ? total - 1
                                                                 : std::min(total - 1, pedidoIntervalo.captured(2).toLongLong());
        if (inicio >= total || fim < inicio) {
            RespostaFalsa fora = RespostaFalsa::vazia(416);
            fora.cabecalhos.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(total)));
            return fora;
        }
        fonte->seek(inicio);
        r.status = 206;
        r.tamanhoAnunciado = fim - inicio + 1;
        r.limiteFonte = fim - inicio + 1;
        r.cabecalhos.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(inicio) + '-'
                                          + QByteArray::number(fim) + '/' + QByteArray::number(total)));
    }
    r.fonte = fonte;
    r.anunciarTamanho = !falhas.semTamanho;
    // Replaces the limit set by a range but leaves tamanhoAnunciado alone, so a part announced as
    // 100 bytes can stop after 40.
    if (falhas.enviarSo >= 0)
        r.limiteFonte = falhas.enviarSo;
    r.fim = falhas.fim;
    r.bytesPorSegundo = bytesPorSegundo;
    return r;
}

} // namespace telvio::fakes
