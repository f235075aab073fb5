#pragma once

#include <QImage>

#include "fakes/ServidorFalso.h"
#include "fakes/SocketFalso.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace telvio::fakes {

// What one read of the fake answers, before it becomes an HTTP reply or a
// line of the batch endpoint.
struct RespostaJf {
    int status = 200;
    QJsonValue corpo = QJsonValue(QJsonValue::Undefined);   // undefined: empty body
    QByteArray texto;                                        // a text/plain body
    QByteArray tipo;

    static RespostaJf ok(QJsonValue corpo);
    static RespostaJf vazia(int status);
    static RespostaJf textoPuro(int status, const QByteArray& texto);
    static RespostaJf naoEncontrado();
};

// Faults of the batch endpoint, as a real network and server have them.
struct FalhasLote {
    int status = 200;                        // another status answers the whole exchange
    bool semResposta = false;                // never sends a status line
    bool pararAntesDaPrimeiraLinha = false;  // status and headers, then nothing
    int pararDepoisDe = -1;                  // lines sent before the body stalls for good
    int cortarDepoisDe = -1;                 // lines sent before the connection closes
    int linhaQuebradaEm = -1;                // this line (from 0) is cut in the middle of its JSON
    bool foraDeOrdem = false;                // answers in reverse order of the request
    int atrasoEntreLinhasMs = 0;             // a pause before every line but the first
};

// A Jellyfin server as the client meets it, in the test's own process: a
// small catalogue (libraries, a film with two versions and several audio and
// subtitle tracks, a series with seasons and episodes, a collection, people,
// intro and credits segments), the reads the client makes, and the batch
// endpoint "/telvio/lote" of the server's Telvio plugin.
//
// It follows the server's own rules: PascalCase JSON with null fields left
// out, ids of 32 hex digits, dates with seven fractional digits, list fields
// only when "fields" asks for them, 401 with an empty body for a missing or
// unknown token, 403 for another user's id, problem+json for a missing item.
// The token comes from the "Authorization" header (MediaBrowser scheme) or
// the "ApiKey" query parameter; the legacy forms ("X-Emby-Token",
// "X-MediaBrowser-Token", "api_key", the "Emby" scheme) only while
// `legadoAceito` is on, as in Jellyfin 10.11 (12.0 turns them off).
//
// The batch endpoint runs each request it is given through the same routes,
// with the caller's headers, and writes one line per request as soon as it
// has it: {"id", "status", "body"}, "body" only for 200.
class JellyfinFalso : public QObject {
    Q_OBJECT
public:
    explicit JellyfinFalso(QObject* parent = nullptr);

    bool iniciar(quint16 porta = 0);
    QUrl url() const { return m_servidor.url(); }
    // The raw server underneath: its request log and its interceptor.
    ServidorFalso& servidor() { return m_servidor; }

    // The one user of the catalogue, and its token at start.
    static QString usuarioPadrao();
    static QString tokenPadrao();
    void aceitarToken(const QString& token, const QString& usuario = usuarioPadrao());
    // From now on the token answers 401, as after the device was removed.
    void revogarToken(const QString& token);
    void revogarTodos();
    bool legadoAceito = true;

    // A pause before every reply, as network latency.
    int latenciaMs = 0;
    FalhasLote falhasLote;

    // Every exchange of the batch endpoint, each the requests it carried, in order.
    const QList<QList<PedidoRecebido>>& lotes() const { return m_lotes; }
    // Reads that came directly, not through the batch endpoint.
    QList<PedidoRecebido> leiturasDiretas() const;
    void limparRegistros();

    // Ids of the catalogue, for tests.
    QString idDe(const QString& nome) const;
    QJsonObject item(const QString& id) const;
    // Puts the top-level fields of `campos` into the item's DTO, replacing
    // those it had ("ImageTags", "BackdropImageTags"...): demo data.
    void mesclarNoItem(const QString& id, const QJsonObject& campos);

    // More routes on top of the catalogue's; the handler gets the request and
    // the token's user. `exigeToken` false serves without a token (images, streams).
    using TratadorJf = std::function<RespostaJf(const PedidoRecebido&, const QString& usuario)>;
    void rotaJson(const QByteArray& metodo, const QString& padrao, TratadorJf tratar, bool exigeToken = true);
    // Answers the GET reads of paths matching `padrao` (directly or in a
    // batch) with `tratar` instead of the catalogue, after the token checks:
    // odd replies and failures of one path. The latest one given wins.
    void substituir(const QString& padrao, TratadorJf tratar);
    void limparSubstituicoes();

    // The "Animes" library, on top of the catalogue (off by default: other
    // tests count the libraries): the series "Céu de Vidro" in an HD and a 4K
    // copy, each with specials and a first season, the HD one holding an
    // episode in both qualities and an episode without a number; three films;
    // Ícaro Nunes in all five titles.
    void adicionarAnimes();
    // `bibliotecas` film libraries ("Acervo 1", ...) of `filmes` films each,
    // every film with its own poster: a catalogue as large as a benchmark needs.
    void adicionarAcervo(int bibliotecas, int filmes);

    // A real video for an item (a film or an episode), for the demo: its run
    // time becomes the file's, its audio and subtitle streams the file's own
    // (as the server probes them), its intro and credits segments are moved
    // into it, and "/Videos/<id>/stream" serves the file, with byte ranges.
    void anexarArquivo(const QString& itemId, const QString& arquivo, int segundos);
    // The films and episodes of the catalogue.
    QStringList videos() const;
    // The items of one "Type" ("Movie", "Series"...), in catalogue order.
    QStringList itensDoTipo(const QString& tipo) const;

    // Playback. Reports ("/Sessions/...") and the capability report answer 204;
    // their bodies are read back here, in arrival order.
    QList<QJsonObject> relatos(const QString& caminho) const;
    // "/Videos/<id>/stream" serves this file (with Range requests).
    void servirVideo(const QString& itemId, const QString& arquivo);
    // "/Videos/<id>/main.m3u8" serves this playlist and the segments beside it,
    // in place of the conversion below.
    void servirHls(const QString& itemId, const QString& playlist);
    // Otherwise "/Videos/<id>/main.m3u8" converts the item's file as the
    // server does (JellyfinFalsoConversao.cpp): one audio stream, the one
    // "AudioStreamIndex" names, else the source's first with channels; no
    // subtitle unless "SubtitleStreamIndex" with "SubtitleMethod=Encode" burns
    // one into the picture; an index the source does not have is the
    // server's error. Indexes are the source's "MediaStreams" ones; the k-th
    // stream of a type there is the file's k-th of that type. Each variant is
    // made by ffmpeg when first asked for and kept.
    // "/Videos/<id>/<source id>/Subtitles/<index>/Stream.vtt" hands out a
    // text subtitle as WebVTT; an image or unknown stream is 404.
    struct ConversaoFalsa {
        QString item;
        QString fonte;
        std::optional<int> audio;     // the stream the conversion carries
        std::optional<int> legenda;   // burnt in; for a subtitle served alone, its index
    };
    const QList<ConversaoFalsa>& conversoes() const { return m_conversoes; }
    const QList<ConversaoFalsa>& legendasServidas() const { return m_legendasServidas; }
    // Where the variants are kept; empty: a folder of this run.
    QString pastaConversoes;
    // The audio and subtitle streams of a file as the server describes them
    // once it has probed it (the picture's stream left out); empty when
    // ffprobe cannot read it.
    static QJsonArray fluxosDoArquivo(const QString& arquivo);
    // The intro-skipper record of "/Episode/<id>/Timestamps"; without one, 404.
    void definirMarcas(const QString& itemId, const QJsonObject& marcas);
    // The user's data as the writes left it.
    QSet<QString> favoritos;
    QSet<QString> assistidos;
    QSet<QString> retomadasZeradas;
    // The status every user-data write answers with.
    int statusEscritas = 200;
    // On, the user-data writes and the playback reports change the items'
    // "UserData" as the server's own rules do (favourites, watched marks,
    // resume points; see JellyfinFalsoDadosUsuario.cpp), so every later read
    // shows them: the demo service. Off (the tests), writes only fill the sets
    // above and the catalogue keeps its data.
    bool guardarDadosDoUsuario = false;
    // "/Items/<id>/Images/<type>" answers 500 while this is on.
    bool imagensFalham = false;
    // How "/Items/<id>/Images/Logo" answers for an item that has a logo: the
    // drawn logo, 404 as for a file gone from the disk, or 200 with bytes no
    // image decoder reads.
    enum class Logos { desenhados, naoEncontrados, ilegiveis };
    Q_ENUM(Logos)
    Logos logos = Logos::desenhados;
    // "/socket" on this server's port, opened on first use, for the default token.
    SocketFalso& socket();

private:
    struct RotaJf {
        TratadorJf tratar;
        bool exigeToken;
    };
    struct ItemFalso {
        QJsonObject dto;
        QString pai;
        QStringList filhos;
        QStringList pessoas;
        QDateTime criado;
    };

    std::optional<QString> usuarioDoPedido(const PedidoRecebido& pedido) const;
    RespostaJf atender(PedidoRecebido pedido);
    RespostaJf executar(const RotaJf& rota, const PedidoRecebido& pedido);
    RespostaFalsa paraHttp(const RespostaJf& resposta) const;
    RespostaFalsa lote(const PedidoRecebido& pedido);

    void montarCatalogo();
    QString adicionar(const QString& pai, QJsonObject dto, const QDateTime& criado);
    void rotasDoCatalogo();
    void rotasDaNavegacao();    // JellyfinFalsoCatalogo.cpp
    void rotasDeReproducao();   // JellyfinFalsoReproducao.cpp
    void rotasDeImagens();      // JellyfinFalsoImagens.cpp
    void rotasDeConversao();    // JellyfinFalsoConversao.cpp
    RespostaFalsa converter(const PedidoRecebido& pedido);
    RespostaFalsa legendaAParte(const PedidoRecebido& pedido);
    QString variante(const QString& arquivo, int audio, std::optional<int> legenda);
    QJsonObject fonteDoItem(const QString& itemId, const std::optional<QString>& fonteId) const;
    QString pastaDeConversoes();
    RespostaFalsa imagem(const PedidoRecebido& pedido) const;

    // The user data the writes and reports leave (JellyfinFalsoDadosUsuario.cpp).
    void guardarRelato(const QString& caminho, const QJsonObject& corpo);
    void marcarVisto(const QString& id, bool visto);
    void aplicarPosicao(const QString& id, std::optional<qint64> posicao);
    void mudarDados(const QString& id, const std::function<void(QJsonObject&)>& mudar);
    void atualizarPastas(const QString& id);
    RespostaFalsa servirArquivo(const PedidoRecebido& pedido, const QString& arquivo, const QByteArray& tipo) const;

    // Catalogue reads.
    RespostaJf itens(const PedidoRecebido& pedido) const;
    RespostaJf ultimos(const PedidoRecebido& pedido) const;
    RespostaJf continuar(const PedidoRecebido& pedido) const;
    RespostaJf proximos(const PedidoRecebido& pedido) const;
    RespostaJf temporadas(const PedidoRecebido& pedido, const QString& serie) const;
    RespostaJf episodios(const PedidoRecebido& pedido, const QString& serie) const;
    RespostaJf pessoas(const PedidoRecebido& pedido) const;
    RespostaJf segmentos(const PedidoRecebido& pedido, const QString& item) const;
    RespostaJf ancestrais(const QString& item) const;
    RespostaJf similares(const PedidoRecebido& pedido, const QString& item) const;
    RespostaJf anos(const PedidoRecebido& pedido) const;
    RespostaJf generos(const PedidoRecebido& pedido) const;
    QStringList doPaiPedido(const PedidoRecebido& pedido, bool recursivoPadrao) const;

    QStringList descendentes(const QString& id) const;
    QJsonObject comCampos(const QJsonObject& dto, const QSet<QString>& campos) const;
    QJsonObject resultado(const QList<QJsonObject>& itens, int total, int inicio) const;

    ServidorFalso m_servidor;
    TabelaRotas<RotaJf> m_rotas;
    QHash<QString, QString> m_tokens;   // token -> user
    QList<QList<PedidoRecebido>> m_lotes;
    TabelaRotas<TratadorJf> m_substituicoes;
    QHash<QString, QString> m_arquivos;   // item id -> video file
    RespostaFalsa servirArquivo(const PedidoRecebido& pedido) const;
    QList<QString> m_ordem;             // ids in catalogue order
    QHash<QString, ItemFalso> m_itens;
    QHash<QString, QList<QJsonObject>> m_segmentos;
    QString m_idServidor;
    QHash<QString, QString> m_videos;      // item id -> file
    QHash<QString, QString> m_playlists;   // item id -> playlist
    QHash<QString, QJsonObject> m_marcas;
    std::unique_ptr<SocketFalso> m_socket;
    std::unique_ptr<QTemporaryDir> m_conversoesTemporarias;
    QList<ConversaoFalsa> m_conversoes;
    QList<ConversaoFalsa> m_legendasServidas;
    QHash<QString, QJsonArray> m_fluxosDeArquivo;   // file -> its probed streams
};

// The PNG file of `imagem`, as the image routes serve it.
QByteArray png(const QImage& imagem);

} // namespace telvio::fakes
