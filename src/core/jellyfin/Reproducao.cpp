/*
 * Builds the addresses a player opens for streams, subtitles and images, and sends a Jellyfin
 * server the playback, watched, favourite and resume calls. Address builders read the session once
 * per call and pass every id through `caminho`, which joins server, path and encoded id. The calls
 * that change or query the server mostly live in free coroutines that take the shared state and
 * their arguments by value, so they do not depend on the client object once started. A playback is
 * expected to use the same item, source and play session ids from its start report through
 * progress to its stop report.
 */
#include "core/Globais.h"
#include "core/backend/Erros.h"
#include "core/jellyfin/ClienteInterno.h"
#include "core/net/JsonOrdenado.h"
#include "core/jellyfin/JellyfinClient.h"

#include <QJsonArray>
#include <QScopeGuard>

namespace telvio {
namespace detail {
namespace {

using std::chrono::microseconds;

// The server counts time in ticks of 100 nanoseconds, ten to a microsecond: 90 seconds is
// 90,000,000 microseconds and so 900,000,000 ticks.
qint64 ticks(microseconds posicao)
{
    return posicao.count() * 10;
}

// Only a conversion is reported as "Transcode"; every other value goes out as "DirectPlay".
QString metodo(JellyfinClient::MetodoReproducao m)
{
    return m == JellyfinClient::MetodoReproducao::Transcode ? QStringLiteral("Transcode")
                                                            : QStringLiteral("DirectPlay");
}

// Ids come from the server's JSON: each one is a single path segment, and every
// query value is encoded whole, so no id can reach another address or parameter.
QString caminho(const MediaSession& s, const QString& antes, const QString& id, const QString& depois = {})
{
    // Only `id` is encoded here. `antes` and `depois` are joined as they come, so a caller that
    // puts a variable part in `depois` must encode it first, as `subtitleUrl` does with the source
    // id.
    return s.serverUrl + antes + net::segmento(id) + depois;
}

QString comUsuario(const MediaSession& s, const QString& antes, const QString& id, const QString& depois = {})
{
    // The question mark is added here, after `depois`, so `depois` may hold only more path and
    // never a query of its own.
    return caminho(s, antes, id, depois) + QLatin1Char('?') + net::codificarConsulta({{QStringLiteral("userId"), s.userId}});
}

QString enderecoRetomada(const MediaSession& s, const QString& itemId)
{
    return comUsuario(s, QStringLiteral("/UserItems/"), itemId, QStringLiteral("/UserData"));
}

QJsonObject corpoRetomada()
{
    // A position of zero is what removes the resume point; the other user data is left out of the
    // body.
    return QJsonObject{{QStringLiteral("PlaybackPositionTicks"), 0}};
}

[[noreturn]] void falharRetomada(int status)
{
    throw TelvioApiException(QStringLiteral("Não foi possível limpar o progresso (%1).").arg(status));
}

QString enderecoAssistido(const MediaSession& s, const QString& itemId)
{
    return comUsuario(s, QStringLiteral("/UserPlayedItems/"), itemId);
}

[[noreturn]] void falharAssistido(int status)
{
    throw TelvioApiException(QStringLiteral("Não foi possível atualizar o status de assistido (%1).").arg(status));
}

QString caminhoParada()
{
    return QStringLiteral("/Sessions/Playing/Stopped");
}

// Every report names the version playing (without it the server files the
// playback under the primary one) and says the stream can seek (without it
// the server shows the session as not seekable).
net::CamposJson corpoParada(const QString& itemId, const QString& mediaSourceId, const QString& playSessionId,
                            microseconds posicao)
{
    // Unlike a progress report, this one carries neither the pause state nor the play method.
    return {{QStringLiteral("ItemId"), itemId},
            {QStringLiteral("MediaSourceId"), mediaSourceId},
            {QStringLiteral("PlaySessionId"), playSessionId},
            {QStringLiteral("PositionTicks"), ticks(posicao)},
            {QStringLiteral("CanSeek"), true}};
}

QString caminhoSegmentos(const QString& itemId)
{
    return QStringLiteral("/MediaSegments/") + net::segmento(itemId);
}

QString caminhoMarcas(const QString& itemId)
{
    return QStringLiteral("/Episode/") + net::segmento(itemId) + QStringLiteral("/Timestamps");
}

QList<JfSegment> lerSegmentos(const QJsonObject& resposta)
{
    QList<JfSegment> lista;
    // A reply without "Items" reads as an empty array and gives an empty list. Entries that
    // `fromMediaSegment` cannot turn into a segment are skipped, so one odd entry does not lose
    // the others.
    for (const QJsonValue& v : resposta.value(QStringLiteral("Items")).toArray()) {
        if (const auto s = JfSegment::fromMediaSegment(v.toObject()))
            lista.append(*s);
    }
    return lista;
}

// Throws on any status from 400 up, so a direct caller learns of the failure, while
// `marcarAssistido` catches it.
QCoro::Task<void> limparRetomada(Estado estado, QString itemId)
{
    const QString endereco = enderecoRetomada(estado->session, itemId);
    const net::Resposta r = co_await escreverEm(estado, QByteArray("POST"), endereco, corpoRetomada());
    if (r.status >= 400)
        falharRetomada(r.status);
}

// Marking and unmarking share one address and differ only in the verb: POST marks, DELETE unmarks,
// and neither has a body. The mark goes first and the resume point is touched only after the
// server has accepted it.
QCoro::Task<void> marcarAssistido(Estado estado, QString itemId, bool assistido)
{
    const QString endereco = enderecoAssistido(estado->session, itemId);
    const net::Resposta r = co_await escreverEm(estado, QByteArray(assistido ? "POST" : "DELETE"), endereco, std::nullopt);
    // A refused mark leaves the title unwatched, and so its resume point stays.
    if (r.status >= 400)
        falharAssistido(r.status);
    // Unmarking skips this step, so a title set back to unwatched has no resume point cleared
    // here.
    if (assistido) {
        // A watched title no longer offers to resume; clearing it is a courtesy.
        try {
            // By now the mark has been accepted, so an error here is swallowed: passing it on
            // would tell the caller that the whole operation had failed.
            co_await limparRetomada(estado, itemId);
        } catch (...) {
        }
    }
}

[[noreturn]] void falharFavorito(int status)
{
    throw TelvioApiException(QStringLiteral("Não foi possível atualizar a Minha lista (%1).").arg(status));
}

// Works like the watched mark, POST to add and DELETE to remove, but has no second step; a refusal
// always reaches the caller.
QCoro::Task<void> marcarFavorito(Estado estado, QString itemId, bool favorito)
{
    const QString endereco = comUsuario(estado->session, QString::fromLatin1("/UserFavoriteItems/"), itemId);
    const net::Resposta r = co_await escreverEm(estado, QByteArray(favorito ? "POST" : "DELETE"), endereco, std::nullopt);
    if (r.status >= 400)
        falharFavorito(r.status);
}

QCoro::Task<void> parada(Estado estado, QString itemId, QString mediaSourceId, QString playSessionId,
                         microseconds posicao)
{
    // Shared by `reportStopped` and `encerrarCom`. Errors pass through here, and each of the two
    // decides whether its own caller sees them.
    co_await postar(std::move(estado), caminhoParada(), corpoParada(itemId, mediaSourceId, playSessionId, posicao));
}

// Tells whether playback stopped late enough to count as watched. Every segment that is not an
// intro is treated as credits, and an empty list gives false, so without segment data nothing is
// marked.
bool passouDosCreditos(microseconds posicao, const QList<JfSegment>& segmentos)
{
    for (const JfSegment& s : segmentos) {
        // Two seconds of tolerance before the segment: with credits at 1300 s, a stop at 1298 s
        // counts and one at 1297 s does not. There is no upper bound, so a stop after the segment
        // counts too.
        if (!s.isIntro() && posicao >= s.start - std::chrono::seconds(2))
            return true;
    }
    return false;
}

void contarEncerramento()
{
    reproducaoEncerrada().incrementar();
}

// Runs on the client's state alone: the player has gone by the time it ends.
QCoro::Task<void> encerrarCom(Estado estado, QString itemId, QString mediaSourceId, QString playSessionId,
                              microseconds posicao, QList<JfSegment> segmentos)
{
    // Declared before the try block so that the count rises when the coroutine's locals are
    // destroyed, after the last request and on success or failure alike. Moving it below the first
    // await would tie the count to that request succeeding.
    const auto contar = qScopeGuard(&contarEncerramento);
    // One block covers both steps, so a failed stop report also skips the watched mark. No error
    // leaves this coroutine, as nobody may be left to handle it.
    try {
        co_await parada(estado, itemId, mediaSourceId, playSessionId, posicao);
        if (passouDosCreditos(posicao, segmentos))
            co_await marcarAssistido(estado, itemId, true);
    } catch (...) {
    }
}

// Asks two endpoints in turn and takes the first useful answer. Failure of both gives an empty
// list, not an exception, so a caller cannot tell "no segments" from "could not ask".
QCoro::Task<QList<JfSegment>> segmentosDe(Estado estado, QString itemId)
{
    try {
        const QList<JfSegment> lista = lerSegmentos(co_await getJson(estado, caminhoSegmentos(itemId), {}, std::nullopt));
        // An empty list is treated like a failure and falls through to the second endpoint, since
        // the markers may exist only there.
        if (!lista.isEmpty())
            co_return lista;
    } catch (...) {
    }
    try {
        // The whole reply goes to its own parser because this endpoint does not use the "Items"
        // list that `lerSegmentos` reads.
        co_return JfSegment::fromIntroSkipper(co_await getJson(estado, caminhoMarcas(itemId), {}, std::nullopt));
    } catch (...) {
    }
    co_return QList<JfSegment>{};
}

} // namespace
} // namespace detail

using namespace detail;

QString JellyfinClient::streamUrl(const QString& itemId, const std::optional<QString>& mediaSourceId) const
{
    const MediaSession s = session();
    // `static` asks for the file as it is, without conversion.
    net::Consulta consulta{{QStringLiteral("static"), QStringLiteral("true")}};
    if (mediaSourceId)
        consulta.append({QStringLiteral("mediaSourceId"), *mediaSourceId});
    // The token is part of the address itself, so any log or store that keeps the address keeps
    // the token as well.
    consulta.append({QStringLiteral("ApiKey"), s.accessToken});
    return caminho(s, QStringLiteral("/Videos/"), itemId, QStringLiteral("/stream?")) + net::codificarConsulta(consulta);
}

// Asks for a conversion to H.264 video and stereo AAC in MPEG-TS segments. `videoBitrate` is in
// bits per second, like the fixed 128000 for audio, and `maxHeight` is a ceiling, not a target.
// `playSessionId` should be the one used in the reports, as it lets the server match them to this
// conversion.
QString JellyfinClient::hlsUrl(const QString& itemId, int maxHeight, const std::optional<QString>& mediaSourceId,
                               const QString& playSessionId, int videoBitrate, const FaixasConvertidas& faixas) const
{
    const MediaSession s = session();
    net::Consulta consulta{{QStringLiteral("ApiKey"), s.accessToken},
                           {QStringLiteral("DeviceId"), QStringLiteral("telvio-app")},
                           {QStringLiteral("PlaySessionId"), playSessionId}};
    if (mediaSourceId)
        consulta.append({QStringLiteral("MediaSourceId"), *mediaSourceId});
    consulta.append({{QStringLiteral("VideoCodec"), QStringLiteral("h264")},
                     {QStringLiteral("AudioCodec"), QStringLiteral("aac")},
                     {QStringLiteral("VideoBitrate"), QString::number(videoBitrate)},
                     {QStringLiteral("AudioBitrate"), QStringLiteral("128000")},
                     {QStringLiteral("MaxHeight"), QString::number(maxHeight)},
                     {QStringLiteral("TranscodingMaxAudioChannels"), QStringLiteral("2")},
                     {QStringLiteral("SegmentContainer"), QStringLiteral("ts")}});
    // Presence decides, not the number: stream index 0 is still sent. Without an index the choice
    // of audio is left to the server.
    if (faixas.audio)
        consulta.append({QStringLiteral("AudioStreamIndex"), QString::number(*faixas.audio)});
    // The two parameters belong together: the index names the subtitle and "Encode" has it drawn
    // into the picture. With a value of 3 the query gains `SubtitleStreamIndex=3` and
    // `SubtitleMethod=Encode`; without one it mentions no subtitle.
    if (faixas.legendaGravada) {
        consulta.append({QStringLiteral("SubtitleStreamIndex"), QString::number(*faixas.legendaGravada)});
        consulta.append({QStringLiteral("SubtitleMethod"), QStringLiteral("Encode")});
    }
    return caminho(s, QStringLiteral("/Videos/"), itemId, QStringLiteral("/main.m3u8?")) + net::codificarConsulta(consulta);
}

QString JellyfinClient::subtitleUrl(const QString& itemId, const std::optional<QString>& mediaSourceId,
                                    int streamIndex) const
{
    const MediaSession s = session();
    // The path needs a source segment even when no version was chosen, so the item's own id stands
    // in for it.
    const QString fonte = mediaSourceId.value_or(itemId);
    const net::Consulta consulta{{QStringLiteral("ApiKey"), s.accessToken}};
    // For item `a`, source `b` and stream 2 the path is `/Videos/a/b/Subtitles/2/Stream.vtt`,
    // which asks for the subtitle as WebVTT.
    return caminho(s, QStringLiteral("/Videos/"), itemId, QLatin1Char('/') + net::segmento(fonte) + QStringLiteral("/Subtitles/")
                   + QString::number(streamIndex) + QStringLiteral("/Stream.vtt?"))
        + net::codificarConsulta(consulta);
}

QString JellyfinClient::imageUrl(const JfItem& item, int maxHeight, bool seriesPoster, const QString& type) const
{
    const MediaSession s = session();
    QString id = item.id;
    QString tipo = type;
    std::optional<QString> tag;
    // An episode's primary image is swapped for its series' poster when the caller asks for that
    // or when the episode has no image of its own. Without a series id the episode's own id is
    // kept, even if it has no tag.
    if (type == QLatin1String("Primary") && item.isEpisode() && item.seriesId && (seriesPoster || !item.primaryTag)) {
        // Id and tag must change together, because a tag identifies an image of the item named in
        // the path.
        id = *item.seriesId;
        tag = item.seriesPrimaryImageTag;
    } else if (type == QLatin1String("Primary")) {
        tag = item.primaryTag;
    } else if (type == QLatin1String("Logo")) {
        tag = item.logoTag;
    } else {
        // Every type other than "Primary" and "Logo" gets the backdrop tag, so a new image type
        // with its own tag needs a branch above.
        tag = item.backdropTag;
    }
    net::Consulta consulta{{QStringLiteral("maxHeight"), QString::number(maxHeight)},
                           {QStringLiteral("quality"), QStringLiteral("80")}};
    // A missing tag does not stop the address from being built; the parameter is just left out.
    if (tag)
        consulta.append({QStringLiteral("tag"), *tag});
    return caminho(s, QStringLiteral("/Items/"), id, QStringLiteral("/Images/") + net::segmento(tipo) + QLatin1Char('?'))
        + net::codificarConsulta(consulta);
}

// People are addressed through the same `/Items/` path as titles, here with a fixed height limit
// of 200.
QString JellyfinClient::personImageUrl(const JfPerson& person) const
{
    const MediaSession s = session();
    net::Consulta consulta{{QStringLiteral("maxHeight"), QStringLiteral("200")},
                           {QStringLiteral("quality"), QStringLiteral("80")}};
    if (person.primaryImageTag)
        consulta.append({QStringLiteral("tag"), *person.primaryImageTag});
    return caminho(s, QStringLiteral("/Items/"), person.id, QStringLiteral("/Images/Primary?"))
        + net::codificarConsulta(consulta);
}

QCoro::Task<void> JellyfinClient::reportStart(QString itemId, QString mediaSourceId, QString playSessionId,
                                              MetodoReproducao m)
{
    // A start report sends no position, even when playback resumes midway; the first progress
    // report supplies it.
    return post(QStringLiteral("/Sessions/Playing"), net::CamposJson{{QStringLiteral("ItemId"), itemId},
                                                                     {QStringLiteral("MediaSourceId"), mediaSourceId},
                                                                     {QStringLiteral("PlaySessionId"), playSessionId},
                                                                     {QStringLiteral("PlayMethod"), metodo(m)},
                                                                     {QStringLiteral("CanSeek"), true}});
}

QCoro::Task<void> JellyfinClient::reportProgress(QString itemId, QString mediaSourceId, QString playSessionId,
                                                 std::chrono::microseconds position, bool paused, MetodoReproducao m)
{
    // The position goes out in ticks and the pause state with every report, so each one describes
    // the playback in full.
    return post(QStringLiteral("/Sessions/Playing/Progress"),
                net::CamposJson{{QStringLiteral("ItemId"), itemId},
                                {QStringLiteral("MediaSourceId"), mediaSourceId},
                                {QStringLiteral("PlaySessionId"), playSessionId},
                                {QStringLiteral("PositionTicks"), ticks(position)},
                                {QStringLiteral("IsPaused"), paused},
                                {QStringLiteral("PlayMethod"), metodo(m)},
                                {QStringLiteral("CanSeek"), true}});
}

// Only sends the report and lets its errors through; `encerrar` also weighs the watched mark and
// swallows errors.
QCoro::Task<void> JellyfinClient::reportStopped(QString itemId, QString mediaSourceId, QString playSessionId,
                                                std::chrono::microseconds position)
{
    return parada(m_estado, std::move(itemId), std::move(mediaSourceId), std::move(playSessionId), position);
}

QCoro::Task<void> JellyfinClient::enviarCapacidades()
{
    return post(QStringLiteral("/Sessions/Capabilities/Full"),
                net::CamposJson{{QStringLiteral("PlayableMediaTypes"), QJsonArray{QStringLiteral("Video")}},
                            {QStringLiteral("SupportedCommands"), QJsonArray{QStringLiteral("DisplayMessage")}},
                            {QStringLiteral("SupportsMediaControl"), true},
                            {QStringLiteral("SupportsPersistentIdentifier"), true}});
}

// `lastPosition` serves twice: it is reported as the stopping point and compared with `segments`
// to decide on the watched mark.
QCoro::Task<void> JellyfinClient::encerrar(QString itemId, QString mediaSourceId, QString playSessionId,
                                           std::chrono::microseconds lastPosition, QList<JfSegment> segments)
{
    return encerrarCom(m_estado, std::move(itemId), std::move(mediaSourceId), std::move(playSessionId), lastPosition,
                       std::move(segments));
}

QCoro::Task<void> JellyfinClient::setFavorite(QString itemId, bool favourite)
{
    return marcarFavorito(m_estado, std::move(itemId), favourite);
}

// Marking as played also tries to clear the resume point, so no separate `clearResume` is needed
// after it.
QCoro::Task<void> JellyfinClient::setPlayed(QString itemId, bool played)
{
    return marcarAssistido(m_estado, std::move(itemId), played);
}

QCoro::Task<void> JellyfinClient::clearResume(QString itemId)
{
    return limparRetomada(m_estado, std::move(itemId));
}

QCoro::Task<QList<JfSegment>> JellyfinClient::mediaSegments(QString itemId)
{
    return segmentosDe(m_estado, std::move(itemId));
}

} // namespace telvio
