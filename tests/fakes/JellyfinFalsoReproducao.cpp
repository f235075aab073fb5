/*
 * Registers the playback side of the fake server: session reports, favourite and watched writes,
 * episode timestamps, video streams and playlist segments. Tests first name files, playlists and
 * timestamps per item id, and the route handlers look them up when a request arrives. While
 * guardarDadosDoUsuario is on, reports and writes also change the catalogue's "UserData";
 * otherwise reports are just acknowledged and write answers are built from the favoritos and
 * assistidos sets. File responses share one helper that handles byte ranges.
 */
#include "fakes/JellyfinFalso.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

namespace telvio::fakes {

namespace {

// The id as the server reads it from its path segment.
QString idDoCaminho(const PedidoRecebido& p)
{
    // Captures arrive still encoded, so an id with escaped characters would not match its key in
    // the catalogue without this.
    return QUrl::fromPercentEncoding(p.capturas.value(0).toUtf8());
}

RespostaFalsa recusa(int status)
{
    return RespostaFalsa::vazia(status);
}

} // namespace

QList<QJsonObject> JellyfinFalso::relatos(const QString& caminho) const
{
    QList<QJsonObject> corpos;
    for (const PedidoRecebido& p : m_servidor.pedidosPara(caminho)) {
        // Filters by method because the request log for a path may hold other verbs. A body that
        // is not a JSON object still yields an entry, an empty one, so the list's size equals the
        // number of POSTs.
        if (p.metodo == "POST")
            corpos.append(QJsonDocument::fromJson(p.corpo).object());
    }
    return corpos;
}

void JellyfinFalso::servirVideo(const QString& itemId, const QString& arquivo)
{
    // Only the path is stored; the file is opened at each request, so a missing one shows up as a
    // 404 then. A second call for the same item replaces the first.
    m_videos.insert(itemId, arquivo);
}

void JellyfinFalso::servirHls(const QString& itemId, const QString& playlist)
{
    m_playlists.insert(itemId, playlist);
}

void JellyfinFalso::definirMarcas(const QString& itemId, const QJsonObject& marcas)
{
    m_marcas.insert(itemId, marcas);
}

SocketFalso& JellyfinFalso::socket()
{
    // Created on first use and kept, so every later call returns the same socket.
    if (!m_socket)
        m_socket = std::make_unique<SocketFalso>(m_servidor, tokenPadrao());
    return *m_socket;
}

// A file as Jellyfin's static stream sends it: whole, or the one byte range
// asked for with 206 and Content-Range.
RespostaFalsa JellyfinFalso::servirArquivo(const PedidoRecebido& pedido, const QString& arquivo,
                                           const QByteArray& tipo) const
{
    // Shared ownership lets the open file outlive this function, since the response carries it as
    // the source of its body.
    auto fonte = std::make_shared<QFile>(arquivo);
    if (!fonte->open(QIODevice::ReadOnly))
        return recusa(404);
    const qint64 total = fonte->size();
    RespostaFalsa r;
    r.cabecalhos = {{"Content-Type", tipo}, {"Accept-Ranges", "bytes"}};
    r.atrasoMs = latenciaMs;
    // Only a single range with an explicit start matches. A suffix range such as bytes=-500, or a
    // list of ranges, falls through and gets the whole file.
    static const QRegularExpression faixa(QStringLiteral(R"(^bytes=(\d+)-(\d*)$)"));
    const auto casamento = faixa.match(QString::fromLatin1(pedido.cabecalho("Range")).trimmed());
    if (casamento.hasMatch()) {
        const qint64 inicio = casamento.captured(1).toLongLong();
        qint64 fim = casamento.captured(2).isEmpty() ? total - 1 : casamento.captured(2).toLongLong();
        // With a 1000-byte file, bytes=900- and bytes=900-5000 both end at 999 and send 100 bytes,
        // while bytes=1000- starts past the end and gets 416. An empty file refuses every range
        // that matches.
        fim = std::min(fim, total - 1);
        if (inicio >= total || fim < inicio) {
            RespostaFalsa fora = recusa(416);
            fora.cabecalhos = {{"Content-Range", "bytes */" + QByteArray::number(total)}};
            return fora;
        }
        fonte->seek(inicio);
        r.status = 206;
        r.cabecalhos.append({"Content-Range", "bytes " + QByteArray::number(inicio) + '-' + QByteArray::number(fim) + '/'
                                                  + QByteArray::number(total)});
        // Both ends are inclusive, hence the + 1. The same number limits what is read and is
        // announced as the size, so the two agree.
        r.limiteFonte = fim - inicio + 1;
        r.tamanhoAnunciado = r.limiteFonte;
    }
    r.fonte = std::move(fonte);
    return r;
}

void JellyfinFalso::rotasDeReproducao()
{
    for (const QString& caminho : {QStringLiteral("/Sessions/Playing"), QStringLiteral("/Sessions/Playing/Progress"),
                                   QStringLiteral("/Sessions/Playing/Stopped")}) {
        // The path is captured by value because the loop variable is gone by the time a request
        // comes in. The answer is 204 even when the item is unknown.
        rotaJson("POST", caminho, [this, caminho](const PedidoRecebido& p, const QString&) {
            if (guardarDadosDoUsuario)
                guardarRelato(caminho, QJsonDocument::fromJson(p.corpo).object());
            return RespostaJf::vazia(204);
        });
    }
    rotaJson("POST", QStringLiteral("/Sessions/Capabilities/Full"),
             [](const PedidoRecebido&, const QString&) { return RespostaJf::vazia(204); });

    // What a write answers: the item's user data as it now stands, or, with
    // the catalogue's data left alone, one made from the sets.
    const auto dadosDoUsuario = [this](const QString& id) {
        if (guardarDadosDoUsuario)
            return RespostaJf::ok(m_itens.value(id).dto.value(QStringLiteral("UserData")).toObject());
        return RespostaJf::ok(QJsonObject{{"IsFavorite", favoritos.contains(id)}, {"Played", assistidos.contains(id)},
                                          {"PlaybackPositionTicks", 0}, {"Key", id}, {"ItemId", id}});
    };
    // Builds the handler for the four favourite and watched routes. The set is held by reference,
    // so it must live as long as the routes do; the members passed below belong to this object.
    const auto escrita = [this, dadosDoUsuario](QSet<QString>& conjunto, bool marcar, bool favorito) {
        return [this, &conjunto, marcar, favorito, dadosDoUsuario](const PedidoRecebido& p, const QString&) {
            // Checked before anything is touched, so a simulated failure leaves both the sets and
            // the catalogue as they were.
            if (statusEscritas >= 300)
                return RespostaJf::vazia(statusEscritas);
            const QString id = idDoCaminho(p);
            if (guardarDadosDoUsuario && !m_itens.contains(id))
                return RespostaJf::naoEncontrado();
            if (marcar)
                conjunto.insert(id);
            else
                conjunto.remove(id);
            // The set is updated in either mode; the catalogue only when it keeps user data.
            // Favourites change one field, while watched marks go through marcarVisto, which also
            // reaches the videos inside a folder.
            if (guardarDadosDoUsuario && favorito)
                mudarDados(id, [marcar](QJsonObject& dados) { dados.insert(QStringLiteral("IsFavorite"), marcar); });
            else if (guardarDadosDoUsuario)
                marcarVisto(id, marcar);
            return dadosDoUsuario(id);
        };
    };
    rotaJson("POST", QStringLiteral("/UserFavoriteItems/([^/]+)"), escrita(favoritos, true, true));
    rotaJson("DELETE", QStringLiteral("/UserFavoriteItems/([^/]+)"), escrita(favoritos, false, true));
    rotaJson("POST", QStringLiteral("/UserPlayedItems/([^/]+)"), escrita(assistidos, true, false));
    rotaJson("DELETE", QStringLiteral("/UserPlayedItems/([^/]+)"), escrita(assistidos, false, false));
    rotaJson("POST", QStringLiteral("/UserItems/([^/]+)/UserData"), [this, dadosDoUsuario](const PedidoRecebido& p, const QString&) {
        if (statusEscritas >= 300)
            return RespostaJf::vazia(statusEscritas);
        const QString id = idDoCaminho(p);
        const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
        // Only an explicit numeric 0 counts as a reset; an absent field is undefined and does not
        // compare equal. It is recorded before the mode and existence checks, so tests can see it
        // in either mode.
        if (corpo.value(QStringLiteral("PlaybackPositionTicks")) == QJsonValue(0))
            retomadasZeradas.insert(id);
        if (!guardarDadosDoUsuario)
            return RespostaJf::vazia(204);
        if (!m_itens.contains(id))
            return RespostaJf::naoEncontrado();
        // The fields sent replace the stored ones; the others stay.
        mudarDados(id, [&corpo](QJsonObject& dados) {
            for (const char* campo : {"PlaybackPositionTicks", "Played", "IsFavorite", "PlayCount", "LastPlayedDate"}) {
                const QJsonValue valor = corpo.value(QLatin1String(campo));
                // An explicit null is treated like an absent field, so it cannot erase a stored
                // value.
                if (!valor.isUndefined() && !valor.isNull())
                    dados.insert(QLatin1String(campo), valor);
            }
        });
        // Only a change of Played can alter the parent folders' state, so other writes skip the
        // climb.
        if (corpo.contains(QStringLiteral("Played")))
            atualizarPastas(id);
        return dadosDoUsuario(id);
    });
    rotaJson("GET", QStringLiteral("/Episode/([^/]+)/Timestamps"), [this](const PedidoRecebido& p, const QString&) {
        const QString id = p.capturas.value(0);
        return m_marcas.contains(id) ? RespostaJf::ok(m_marcas.value(id)) : RespostaJf::naoEncontrado();
    });

    // Streams are served without a token check, as the catalogue's images are.
    m_servidor.rota("GET", QStringLiteral("/Videos/([^/]+)/stream"), [this](const PedidoRecebido& p) {
        const QString id = p.capturas.value(0);
        // A file set through servirVideo wins over the item's entry in m_arquivos, which is just
        // the fallback.
        const QString arquivo = m_videos.value(id, m_arquivos.value(id));
        return arquivo.isEmpty() ? recusa(404) : servirArquivo(p, arquivo, "video/x-matroska");
    });
    rotasDeConversao();   // JellyfinFalsoConversao.cpp
    // Segments named in a test's own playlist, relative to it.
    m_servidor.rota("GET", QStringLiteral("/Videos/([^/]+)/([A-Za-z0-9_-]+\\.ts)"), [this](const PedidoRecebido& p) {
        const QString playlist = m_playlists.value(p.capturas.value(0));
        if (playlist.isEmpty())
            return recusa(404);
        // The segment is looked up in the playlist's own folder, so a playlist at /tmp/a/main.m3u8
        // serves seg0.ts from /tmp/a/seg0.ts.
        return servirArquivo(p, QFileInfo(playlist).dir().filePath(p.capturas.value(1)), "video/mp2t");
    });
}

} // namespace telvio::fakes
