#pragma once

#include "features/player/TvPlayerScreen.h"

#include "app/navegacao/EstadoTela.h"
#include "app/modelos/ModeloItens.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/FaixasDaConversao.h"
#include "core/media/JfItem.h"
#include "core/media/JfSegment.h"
#include "features/player/tv/SegmentosTvPlayer.h"
#include "core/tvplayer/ExoController.h"
#include "features/player/tv/BuscaTvPlayer.h"
#include "features/player/tv/MenusTvPlayer.h"
#include "features/player/tv/NomeFaixaTv.h"
#include "features/player/tv/RecuperacaoTvPlayer.h"

#include <QList>
#include <QSet>
#include <QVariantList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QKeyEvent;
class QQuickItem;

namespace telvio {

class Alarme;
class ControleRemoto;
class Navegacao;

// The state of one TV player page: the preferences it plays with, the native
// view and its controller, the set-up of each view (subtitle style, fit,
// stream, start, open), readiness, the state poll, the reports to the media
// server, the remote stop, the lifecycle and the teardown; and the language
// tracks. It lives inside the page; the page going away is its end.
class TvPlayerScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    // Empty until the preferences are read: no view yet, a black box.
    // Changing it replaces the native view.
    Q_PROPERTY(QString chaveVista READ chaveVista NOTIFY vistaMudou)
    Q_PROPERTY(QVariantMap creationParams READ creationParams NOTIFY vistaMudou)
    // "hybrid" or "texture".
    Q_PROPERTY(QString embedding READ embedding NOTIFY vistaMudou)
    // False while the player waits for its picture over another one: the
    // page is see-through and the video 2 x 2.
    Q_PROPERTY(bool pronto READ pronto NOTIFY prontoMudou)
    Q_PROPERTY(QString descricaoStream READ descricaoStream NOTIFY mudou)
    // What the page says when the host refused to open the video; empty otherwise.
    Q_PROPERTY(QString erroAbertura READ erroAbertura NOTIFY mudou)
    Q_PROPERTY(QString ajusteTela READ ajusteTela NOTIFY mudou)
    Q_PROPERTY(bool tocando READ tocando NOTIFY leituraMudou)
    Q_PROPERTY(bool carregando READ carregando NOTIFY leituraMudou)
    // The last reading, for the time line and the progress bar.
    Q_PROPERTY(qint64 posicaoMs READ posicaoMs NOTIFY posicaoMudou)
    Q_PROPERTY(qint64 duracaoMs READ duracaoMs NOTIFY leituraMudou)

    // ---- Segments, countdowns and the next episode (TvPlayerSegmentos.cpp) ----
    Q_PROPERTY(telvio::SegmentosTvPlayer* segmentos READ segmentos CONSTANT)
    Q_PROPERTY(telvio::ModeloItens* episodios READ episodios CONSTANT)
    Q_PROPERTY(bool carregandoEpisodios READ carregandoEpisodios NOTIFY episodiosMudaram)

    // ---- Remote keys, overlay and seeking (TvPlayerTeclas.cpp) ----
    Q_PROPERTY(bool overlayVisivel READ overlayVisivel NOTIFY overlayMudou)
    Q_PROPERTY(telvio::BuscaTvPlayer* busca READ busca CONSTANT)
    Q_PROPERTY(bool temEpisodios READ temEpisodios NOTIFY mudou)
    // Whether Back may close the page now; the page refuses it otherwise and
    // `aoVoltarRecusado` runs the Back rules.
    Q_PROPERTY(bool podeVoltar READ podeVoltar NOTIFY podeVoltarMudou)
    // ---- Menus and statistics (MenusTvPlayer.cpp) ----
    Q_PROPERTY(telvio::MenusTvPlayer* menus READ menus CONSTANT)

    // ---- Layers (TvPlayerCamadas.cpp) ----
    // What the layers write from the played item; they change only when the
    // page starts, which is always followed by `mudou`.
    Q_PROPERTY(QString idItem READ idItem NOTIFY mudou)
    // The title's logo address; empty when the item has no id to ask for one
    // (the name is written then).
    Q_PROPERTY(QString logoTitulo READ logoTitulo NOTIFY mudou)
    Q_PROPERTY(QString textoTitulo READ textoTitulo NOTIFY mudou)
    // "T1:E2 · Name" under the title of an episode; empty for anything else.
    Q_PROPERTY(QString linhaTopo READ linhaTopo NOTIFY mudou)
    Q_PROPERTY(QString cabecalhoEpisodios READ cabecalhoEpisodios NOTIFY mudou)
    Q_PROPERTY(QString tituloAinda READ tituloAinda NOTIFY mudou)

public:
    static constexpr std::chrono::milliseconds intervaloEstado{500};
    static constexpr std::chrono::milliseconds intervaloProgresso{10000};
    static constexpr std::chrono::milliseconds esperaPronto{20000};
    static constexpr std::chrono::milliseconds intervaloFaixas{500};
    static constexpr int leiturasDeFaixas = 20;
    // Resume points this close to the start open at the beginning.
    static constexpr std::chrono::microseconds inicioMinimo{60000000};

    explicit TvPlayerScreenState(QObject* parent = nullptr);
    ~TvPlayerScreenState() override;

    // The start; once, when the page is built with its arguments.
    void iniciar(TvPlayerScreen argumentos);

    // The host created the native view `viewId`: the view's set-up.
    Q_INVOKABLE void aoViewCriada(int viewId);
    // The view is made again in another render mode or audio output, and
    // opens the stream at `retomarEm`, below 60 s too, or with none where a
    // first set-up would: what the remedies for a device that cannot show
    // the stream do.
    void recriarVista(QString modo, QString audioSaida, std::optional<std::chrono::microseconds> retomarEm);
    // The host says the application went to the background: the video pauses.
    // Coming back resumes nothing.
    void aoIrParaSegundoPlano();

    QString chaveVista() const;
    QVariantMap creationParams() const;
    QString embedding() const;
    bool pronto() const { return m_pronto; }
    QString descricaoStream() const { return m_descricaoStream; }
    QString erroAbertura() const { return m_erroAbertura; }
    QString ajusteTela() const { return m_ajusteTela; }
    bool tocando() const { return m_estado.playing; }
    // The host's buffering, and the wait before a reopen after a network
    // failure, when the host reads idle: both are an opening to the user.
    bool carregando() const;

    ExoController* exo() const { return m_exo.get(); }
    const ExoState& estado() const { return m_estado; }
    const std::optional<QString>& modo() const { return m_modo; }
    const QString& playSessionId() const { return m_playSessionId; }
    const std::optional<QString>& url() const { return m_url; }
    const std::optional<std::chrono::microseconds>& posicaoAbertura() const { return m_posicaoAbertura; }
    ControleRemoto* remoto() const { return m_remoto.get(); }
    const TvPlayerScreen& argumentos() const { return m_args; }
    const QList<ExoTrack>& faixasAudio() const { return m_faixasAudio; }
    const QList<ExoTrack>& faixasLegenda() const { return m_faixasLegenda; }
    std::optional<int> audioSelecionado() const { return m_audioSelecionado; }
    int legendaSelecionada() const { return m_legendaSelecionada; }
    // What the reports give the server as the position: the start position
    // until a reading has shown the video playing.
    std::chrono::microseconds posicaoRelatada() const;

    // Reads the tracks of the current view into the fields above.
    QCoro::Task<void> atualizarFaixas();
    qint64 posicaoMs() const;
    qint64 duracaoMs() const;

    // ---- Segments, countdowns and the next episode (TvPlayerSegmentos.cpp) ----
    // The rules are the desktop's (RegrasSegmentos); the end of the video counts once per player.
    SegmentosTvPlayer* segmentos() const { return m_segmentos; }
    bool substituido() const { return m_substituido; }
    ModeloItens* episodios() const { return m_episodios; }
    bool carregandoEpisodios() const { return m_carregandoEpisodios; }
    // The pills: "Próximo", "Assistir agora" (manual switches), "Cancelar" of
    // the countdown card, "Continuar assistindo" and "Sair" of the still-watching overlay.
    Q_INVOKABLE void tocarProximo(bool automatico = false);
    Q_INVOKABLE void cancelarContagem();
    Q_INVOKABLE void continuarAssistindo();
    Q_INVOKABLE void sairDoPlayer();
    void trocarPara(const JfItem& episodio, int seguidos = 0);
    QCoro::Task<void> carregarEpisodios();
    void aplicarEpisodios(const QList<JfItem>& lista);

    // ---- Remote keys, overlay and seeking (TvPlayerTeclas.cpp) ----
    static constexpr std::chrono::milliseconds periodoOverlay{4000};
    // Every key that reaches the screen's node; true when the screen used it.
    // `noVideo`: the screen's node itself has the focus, no control of its layers.
    bool aoTecla(QKeyEvent& evento, bool noVideo);
    // Back was refused and the page is still shown: the Back rules.
    Q_INVOKABLE void aoVoltarRecusado();
    bool overlayVisivel() const { return m_overlayVisivel; }
    BuscaTvPlayer* busca() const { return m_busca; }
    bool temEpisodios() const;
    bool podeVoltar() const;
    Q_INVOKABLE void mostrarOverlay(bool focar = false);
    Q_INVOKABLE void alternarPlay();
    // The -10 s and +10 s buttons; the target moves and is sent once confirmed.
    Q_INVOKABLE void seekRelativoSegundos(int segundos);
    void seekRelativo(std::chrono::microseconds delta);
    void okNoVideo();
    // The focus goes back to the video.
    void retomarFoco();

    // ---- Menus and statistics (MenusTvPlayer.cpp; the track and the fit they
    // set, TvPlayerMenus.cpp) ----
    MenusTvPlayer* menus() const { return m_menus; }
    QCoro::Task<void> confirmarFaixa();
    void definirAjusteTela(const QString& ajuste);

    // ---- Recovery from playback failures (RecuperacaoTvPlayer.cpp) ----
    RecuperacaoTvPlayer* recuperacao() const { return m_recuperacao; }
    const QString& audioSaida() const { return m_audioSaida; }

    // ---- What a converted stream carries (TvPlayerConversao.cpp) ----
    // What the open conversion carries, by the server's stream index.
    const FaixasDaConversao& faixasConvertidas() const { return m_faixasConvertidas; }

    // ---- Layers (TvPlayerCamadas.cpp) ----
    QString idItem() const { return m_args.item.id; }
    QString logoTitulo() const;
    QString textoTitulo() const;
    QString linhaTopo() const;
    QString cabecalhoEpisodios() const;
    QString tituloAinda() const;
    // An episode card's picture (a row's `item` of `episodios`).
    Q_INVOKABLE QString imagemEpisodio(const QVariant& episodio) const;
    // A time of the time line, the seek layer and the bar, in milliseconds.
    Q_INVOKABLE QString tempo(qint64 ms) const;

signals:
    void vistaMudou();
    void prontoMudou();
    void mudou();
    // Playing, buffering, ended or the duration changed.
    void leituraMudou();
    void posicaoMudou();
    void episodiosMudaram();
    void overlayMudou();
    void podeVoltarMudou();
    // The focus goes to the control row's play button, or back to the video:
    // the focus nodes are the view's, and so are the row's moves.
    void controlesPedidos();
    void videoPedido();

private:
    QCoro::Task<void> prepararDados();
    QCoro::Task<void> configurarVista(int geracao);
    QCoro::Task<void> lerEstado(int geracao);
    // True when it waited for the tracks.
    QCoro::Task<bool> aplicarPreferenciasDeIdioma(int geracao);
    QCoro::Task<void> idiomasEFaixas(int geracao);
    // Up to `leiturasDeFaixas` reads, until the audio list is not empty.
    QCoro::Task<ExoTracks> esperarFaixas(int geracao);
    // Awaits a call on the view of set-up `geracao`; its failure counts only
    // while that view is the page's current one.
    QCoro::Task<void> daVistaAtual(int geracao, QCoro::Task<void> chamada);
    QCoro::Task<QString> escolherStream();
    // Every "open" of the page goes through here.
    QCoro::Task<void> abrirFluxo(int geracao, QString endereco, std::optional<std::chrono::microseconds> inicio);
    // The set-up's "open": a refusal goes to the error report and the page
    // says so; the view's set-up goes on either way.
    QCoro::Task<void> abrirNaVista(int geracao, QString url, std::optional<std::chrono::microseconds> inicio);
    std::optional<std::chrono::microseconds> posicaoDeAbertura() const;
    // `deAgora`: the reading was asked after the last "open".
    void aoLer(const ExoState& leitura, bool deAgora);
    void ficarPronto();
    void enviarProgresso();
    void encerrar();
    // Each part's own start (from the constructor) and teardown (from `encerrar`).
    void ligarSegmentos();
    void encerrarSegmentos();
    void encerrarTeclas();
    bool mostrada() const { return m_iniciado && !m_encerrado; }
    bool daVista(int geracao) const { return mostrada() && m_exo && geracao == m_geracao; }

    TvPlayerScreen m_args;
    std::unique_ptr<ExoController> m_exo;
    // Which view set-up the controller belongs to: work of a replaced view
    // compares its own and stops.
    int m_geracao = 0;
    QString m_playSessionId;
    ExoState m_estado{std::chrono::microseconds{0}, std::chrono::microseconds{0}, false, true, false};
    std::unique_ptr<Alarme> m_estadoTimer;
    std::unique_ptr<Alarme> m_progressoTimer;
    std::unique_ptr<Alarme> m_prontoTimer;
    QString m_descricaoStream = QStringLiteral("Direct Play nativo (ExoPlayer)");
    QString m_erroAbertura;
    std::optional<QString> m_modo;
    QString m_dolbyVision = QStringLiteral("auto");
    QString m_audioSaida = QStringLiteral("auto");
    std::optional<std::chrono::microseconds> m_retomarEm;
    QList<ExoTrack> m_faixasAudio;
    QList<ExoTrack> m_faixasLegenda;
    std::optional<int> m_audioSelecionado;
    int m_legendaSelecionada = -1;
    bool m_pronto = true;
    std::unique_ptr<ControleRemoto> m_remoto;
    QString m_ajusteTela = QStringLiteral("original");
    JellyfinClient::MetodoReproducao m_metodo = JellyfinClient::MetodoReproducao::DirectPlay;
    std::optional<QString> m_url;
    std::optional<std::chrono::microseconds> m_posicaoAbertura;
    // The page's start position, and the position of the last reading once
    // one has shown the video playing.
    std::chrono::microseconds m_inicio{0};
    std::optional<std::chrono::microseconds> m_posicaoTocada;
    // From every "open" until a reading shows the stream playing: what the
    // host says of the video meanwhile may still be the stream before.
    bool m_fluxoCarregando = true;
    int m_aberturas = 0;
    bool m_iniciado = false;
    bool m_encerrado = false;

    // ---- Segments, countdowns and the next episode ----
    SegmentosTvPlayer* m_segmentos = nullptr;
    bool m_substituido = false;
    ModeloItens* m_episodios = nullptr;
    bool m_carregandoEpisodios = false;
    // What the poll hands this part.
    void aoSegmentos(std::chrono::microseconds posicao);
    void aoFim();
    // Pops this player's page: its end without a next episode, a skip of the last credits.
    void fecharPlayer();
    // The new episode's player is ready: this one stops and leaves.
    void entregarTroca();
    QCoro::Task<void> pausarESair();
    // Awaits the new player's page leaving the stack.
    QCoro::Task<void> aguardarTroca(QCoro::Task<QVariant> aberta);

    // ---- Remote keys, overlay and seeking ----
    bool m_overlayVisivel = false;
    std::unique_ptr<Alarme> m_overlayTimer;
    BuscaTvPlayer* m_busca = nullptr;
    // Where Back, the overlay's hiding and the seek confirmation start from.
    void ligarTeclas();
    // The seek the pending target asked for.
    void buscar(std::chrono::microseconds alvo);
    void esconderOverlay();
    void reiniciarPeriodoOverlay();

    // ---- Menus and statistics ----
    friend class MenusTvPlayer;
    MenusTvPlayer* m_menus = nullptr;

    // ---- Recovery from playback failures ----
    friend class RecuperacaoTvPlayer;
    RecuperacaoTvPlayer* m_recuperacao = nullptr;

    // ---- What a converted stream carries ----
    // The conversion's address at that height and rate, with the audio and
    // the burnt-in subtitle the user's pick, language and the source give.
    QCoro::Task<QString> enderecoConvertido(int altura, int bitsPorSegundo);
    // The version played with its streams, and the remembered languages:
    // read once, the first time a conversion needs them.
    QCoro::Task<void> lerFonte();
    // The menus list the source's streams, marked with what the conversion carries.
    void listarFaixasDaFonte();
    // A track picked in a menu while converted: the stream opens again with it.
    QCoro::Task<void> escolherNaConversao(bool audio, int indice);
    bool m_fonteLida = false;
    std::optional<JfVersion> m_versao;
    std::optional<LangPref> m_preferenciaConversao;
    EscolhaManual m_escolhaManual;
    FaixasDaConversao m_faixasConvertidas;
    int m_alturaConversao = 1080;
    int m_bitsConversao = 8000000;
    // The track lists are the source's: the converted stream has one audio
    // track and its subtitle in the picture.
    bool m_faixasDaFonte = false;
};

} // namespace telvio
