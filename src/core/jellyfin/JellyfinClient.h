#pragma once

#include "core/backend/MediaSession.h"
#include "core/media/JfItem.h"
#include "core/media/JfPerson.h"
#include "core/media/JfSegment.h"
#include "core/net/Http.h"
#include "core/net/JsonOrdenado.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

namespace detail {
struct EstadoCliente;
}

// Obtains a fresh media session when the server has refused the current one.
using RenovacaoSessao = std::function<QCoro::Task<MediaSession>()>;

// The streams a conversion carries, by the server's stream index: without an
// audio index the server encodes the source's first audio stream, and without a
// subtitle index the stream carries no subtitle at all (forced ones included).
struct FaixasConvertidas {
    std::optional<int> audio{};
    std::optional<int> legendaGravada{};   // burnt into the picture
};

// The client of the Jellyfin media server, one per media session. The home
// and downloads screens build it and hand it to every screen they open.
//
// Catalogue reads of the same few list paths are folded into exchanges with
// the batch endpoint; everything else is read directly, at most four reads at
// once across all clients. A refused session is renewed once, shared by every
// read that meets it.
//
// The client may go away while reads it started are still running: they keep
// the state they need and finish on their own. Operations built on the
// transport should read what they need of the client before their first
// co_await.
class JellyfinClient {
public:
    explicit JellyfinClient(MediaSession session);
    ~JellyfinClient();
    JellyfinClient(const JellyfinClient&) = delete;
    JellyfinClient& operator=(const JellyfinClient&) = delete;

    // The current session; replaced only by a successful renewal.
    MediaSession session() const;
    // The "Authorization" value every request for `sessao` carries; the
    // remote-control socket's handshake carries it too.
    static QByteArray autorizacao(const MediaSession& sessao);

    // The renewal every client uses (process-wide); an empty function restores
    // the default.
    static void definirRenovacao(RenovacaoSessao renovacao);
    // Batching on and batch ids from 0 again, the default renewal back; for tests.
    static void redefinirEstadoGlobal();
    // Batching off for `pausaLote`, as after a batch endpoint that could not
    // answer: each read goes straight to the server; for tests that hold one back.
    static void pausarLote();

    // Catalogue reads.
    //
    // Rows: each returns at once; `onData` then receives the stored answer
    // (unless the fresh one came first) and the fresh one. A failure never
    // reaches the caller: the row keeps what it has.
    using AoReceberItens = std::function<void(QList<JfItem>)>;
    void resumeCached(AoReceberItens onData);
    void nextUpCached(AoReceberItens onData);
    void vistosRecentesCached(AoReceberItens onData);
    // `aoFalhar`, when given, hears that the fresh read failed for good (its
    // retry too), whether or not a stored answer came first.
    void favoritesCached(AoReceberItens onData, std::function<void()> aoFalhar = {});
    void viewsCached(AoReceberItens onData);
    void collectionsCached(AoReceberItens onData);
    void collectionItemsCached(QString collectionId, AoReceberItens onData);
    void newestMoviesCached(QString libraryId, AoReceberItens onData);
    void recentSeriesCached(QString libraryId, AoReceberItens onData);
    void latestCached(QString libraryId, AoReceberItens onData, std::optional<QString> tipos = std::nullopt);

    // Single titles, seasons and episodes. The reads store their reply for the
    // *FromCache forms, which give none when nothing valid is stored.
    QCoro::Task<JfItem> item(QString itemId);
    QCoro::Task<std::optional<JfItem>> itemFromCache(QString itemId);
    QCoro::Task<QJsonObject> rawItem(QString itemId);
    QCoro::Task<QList<JfItem>> seasons(QString seriesId);
    QCoro::Task<std::optional<QList<JfItem>>> seasonsFromCache(QString seriesId);
    QCoro::Task<QList<JfItem>> episodes(QString seriesId, QString seasonId);
    QCoro::Task<std::optional<QList<JfItem>>> episodesFromCache(QString seriesId, QString seasonId);

    // Libraries and their contents.
    struct PaginaBiblioteca {
        QList<JfItem> itens;
        int lidos = 0;   // raw items in the reply, before copies were merged
        int total = 0;
    };
    // Remembered for 10 minutes per user, across clients.
    QCoro::Task<QList<JfItem>> views();
    QCoro::Task<QList<JfItem>> collections();
    QCoro::Task<QList<JfItem>> collectionItems(QString collectionId);
    // Asked once per item for the whole run, also when the item has none.
    QCoro::Task<std::optional<QString>> libraryIdOf(QString itemId);
    QCoro::Task<PaginaBiblioteca> libraryItemsFiltered(QString libraryId, bool descending, std::optional<QString> genre,
                                                       int limit, std::optional<QString> sortKey, int startIndex,
                                                       std::optional<int> year);
    QCoro::Task<QList<int>> yearsOf(QString libraryId);
    QCoro::Task<QStringList> genresOf(QString libraryId);

    // Search, people, genres and suggestions.
    QCoro::Task<QList<JfItem>> searchTitles(QString text, int limit = 60);
    // People with a photo first.
    QCoro::Task<QList<JfItem>> searchPeople(QString text);
    // These two give an empty list on any failure.
    QCoro::Task<QList<JfItem>> itemsByPerson(QString personId, std::optional<QString> excludeId = std::nullopt,
                                             int limit = 20);
    QCoro::Task<QList<JfItem>> itemsByGenre(QString genre, QStringList excludedIds, std::optional<QString> libraryId,
                                            QString itemTypes);
    // The "em alta" collection, else the best-rated titles of the last two years.
    QCoro::Task<QList<JfItem>> trending();
    // Titles like this one, best score first; never fails.
    QCoro::Task<QList<JfItem>> recommended(JfItem title, std::optional<QString> libraryId);

    // Series navigation, versions and audio; these give none or empty on failure,
    // but `nextEpisode`.
    QCoro::Task<std::optional<JfItem>> nextUpOf(QString seriesId);
    QCoro::Task<std::optional<JfItem>> nextEpisode(JfItem episode);
    QCoro::Task<QList<JfItem>> seriesVersionsOf(JfItem title);
    QCoro::Task<QSet<QString>> atmosVersionIds(QString itemId);

    // Forgets the libraries list and the libraries of items; for tests.
    static void esquecerMemosCatalogo();

    static constexpr std::chrono::milliseconds limiteSeriesRecentes{40000};
    static constexpr std::chrono::milliseconds validadeBibliotecas{600000};

    // Playback and the user's own data.
    // Stream and image addresses: no request is made.
    QString streamUrl(const QString& itemId, const std::optional<QString>& mediaSourceId) const;
    QString hlsUrl(const QString& itemId, int maxHeight, const std::optional<QString>& mediaSourceId,
                   const QString& playSessionId, int videoBitrate, const FaixasConvertidas& faixas = {}) const;
    // A text subtitle on its own, as WebVTT; a version's source id is its own item's id.
    QString subtitleUrl(const QString& itemId, const std::optional<QString>& mediaSourceId, int streamIndex) const;
    QString imageUrl(const JfItem& item, int maxHeight, bool seriesPoster = false,
                     const QString& type = QStringLiteral("Primary")) const;
    QString personImageUrl(const JfPerson& person) const;

    // How a playback reaches the server: the file as it is, or the server's
    // transcoded HLS stream. The reports name it.
    enum class MetodoReproducao { DirectPlay, Transcode };
    // Reports always complete normally. `mediaSourceId` is the version that
    // plays: the item's own id for its primary version. A report the server
    // refuses with 401 is sent once more under a renewed session.
    QCoro::Task<void> reportStart(QString itemId, QString mediaSourceId, QString playSessionId,
                                  MetodoReproducao metodo = MetodoReproducao::DirectPlay);
    QCoro::Task<void> reportProgress(QString itemId, QString mediaSourceId, QString playSessionId,
                                     std::chrono::microseconds position, bool paused,
                                     MetodoReproducao metodo = MetodoReproducao::DirectPlay);
    QCoro::Task<void> reportStopped(QString itemId, QString mediaSourceId, QString playSessionId,
                                    std::chrono::microseconds position);
    QCoro::Task<void> enviarCapacidades();
    // The end of one playback: the stop report, the played mark past the
    // credits, and the ended-playback counter bumped in every case.
    QCoro::Task<void> encerrar(QString itemId, QString mediaSourceId, QString playSessionId,
                               std::chrono::microseconds lastPosition, QList<JfSegment> segments);

    QCoro::Task<void> setFavorite(QString itemId, bool favourite);
    QCoro::Task<void> setPlayed(QString itemId, bool played);
    QCoro::Task<void> clearResume(QString itemId);
    // Intro and credits segments; never fails (empty when nothing is known).
    QCoro::Task<QList<JfSegment>> mediaSegments(QString itemId);

    static constexpr std::chrono::milliseconds limitePadrao{15000};
    // Posts and writes: without a limit, a server that never answers would hold
    // one of the few connections per host for good and starve later reads.
    static constexpr std::chrono::milliseconds limiteEscrita{30000};
    static constexpr std::chrono::milliseconds esperaLote{40};
    static constexpr int maximoLote = 40;
    static constexpr std::chrono::milliseconds pausaLote{120000};
    static constexpr std::chrono::milliseconds limiteCabecalhosLote{15000};
    static constexpr std::chrono::milliseconds limiteOciosoLote{60000};
    static constexpr int leiturasDiretasSimultaneas = 4;
    static constexpr std::chrono::milliseconds esperaNovaTentativa{6000};

protected:
    // The one request header every media-server request carries.
    net::Cabecalhos headers() const;

    // A read whose reply must be a JSON object (else json::ErroTipo).
    QCoro::Task<QJsonObject> getJson(QString path, net::Consulta query = {},
                                     std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // A read of any JSON value; batched when the path allows it and batching is on.
    QCoro::Task<QJsonValue> getRaw(QString path, net::Consulta query = {},
                                   std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // One direct GET under a permit of the process-wide limit.
    QCoro::Task<QJsonValue> getDireto(QString path, net::Consulta query = {},
                                      std::optional<std::chrono::milliseconds> timeout = std::nullopt,
                                      bool renovar = true);
    // Flushes the queue into one batch exchange now.
    void enviarLote();
    // True when a fresh session was obtained and installed. When the backend
    // has signed the user out, its exception comes through instead.
    QCoro::Task<bool> renovarSessao();
    // A report to the server: always completes normally; renewed and sent
    // again once when refused with 401.
    QCoro::Task<void> post(QString path, net::CamposJson body);
    // A write of the user's data to an address of the server, with the
    // request header; every status is an answer, a network failure throws.
    QCoro::Task<net::Resposta> escrever(QByteArray metodo, QString endereco,
                                        std::optional<QJsonObject> corpo = std::nullopt);

    // Cached reads.
    QString chaveCache(const QString& path, const net::Consulta& query) const;
    // The cached reply, or none; the fresh reply then arrives in `aoChegar`
    // (retried once, 6 s after a failure) and refreshes the cache.
    QCoro::Task<std::optional<QJsonObject>> getJsonCache(QString path, net::Consulta query,
                                                         std::function<void(const QJsonObject&)> aoChegar,
                                                         std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // Returns at once; `onData` then receives the parsed cached answer (unless
    // the fresh one came first) and the parsed fresh answer.
    // `aoFalhar`, when given, runs once the fresh read has failed for good.
    template <typename Parse, typename OnData>
    void cached(QString path, net::Consulta query, Parse parse, OnData onData,
                std::optional<std::chrono::milliseconds> timeout = std::nullopt, std::function<void()> aoFalhar = {})
    {
        cachedEntregando(std::move(path), std::move(query),
                         [parse = std::move(parse), onData = std::move(onData)](const QJsonObject& objeto) {
                             onData(parse(objeto));
                         },
                         timeout, std::move(aoFalhar));
    }

    // Item id to library id, for the library lookup; shared by all clients.
    static QHash<QString, std::optional<QString>>& bibliotecaDe();

private:
    void cachedEntregando(QString path, net::Consulta query, std::function<void(const QJsonObject&)> entregar,
                          std::optional<std::chrono::milliseconds> timeout, std::function<void()> aoFalhar);

    std::shared_ptr<detail::EstadoCliente> m_estado;
};

// The default renewal of every client; see RenovacaoPadrao.cpp.
RenovacaoSessao renovacaoPadrao();

} // namespace telvio
