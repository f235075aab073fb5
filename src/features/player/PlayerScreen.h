#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/media/FaixasDaConversao.h"
#include "core/media/JfSegment.h"
#include "core/media/JfVersion.h"
// Complete here: `motor()` converts the guarded pointer, and other areas include this header.
#include "features/player/RegrasSegmentos.h"
#include "motor/MotorMpv.h"

#include <QColor>
#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

Q_MOC_INCLUDE("motor/MotorMpv.h")

class QQuickItem;
class QQuickWindow;

namespace telvio {

class Alarme;
class ControleRemoto;
class MotorMpv;
class Navegacao;

// The desktop page that plays one catalogue item: what its caller gives it.
struct PlayerScreen {
    // Episodes in a row the previous players started on their own.
    int seguidos = 0;
    std::shared_ptr<JellyfinClient> client;
    JfItem item;
    // None: the item's own resume point.
    std::optional<std::chrono::microseconds> posicaoInicial;
    // None lets the server choose the version.
    std::optional<QString> sourceId;
    // A downloaded file: the playback is offline.
    std::optional<QString> filePath;

    // Its name in the screen registry.
    static constexpr QStringView nomeTela = u"playerScreen";

    // Builds the page, starts it and opens it above the page of `de`;
    // completes when the page leaves the stack.
    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    // The page, started but not shown; the stack owns it. Null when it did not build.
    QQuickItem* criar(const Navegacao& de) const;
};

// The state of one player page: the engine, the stream it chose, the reports to
// the media server, the remote stop and the teardown. It lives inside the
// page; the page going away is its end.
class PlayerScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::MotorMpv* motor READ motor NOTIFY motorMudou)
    Q_PROPERTY(QString descricaoStream READ descricaoStream NOTIFY mudou)
    Q_PROPERTY(double escalaLegenda READ escalaLegenda NOTIFY mudou)
    Q_PROPERTY(QColor corLegenda READ corLegenda NOTIFY mudou)
    // Empty while playback is possible; otherwise why it is not.
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool temProximo READ temProximo NOTIFY mudou)
    // The layers over the picture.
    Q_PROPERTY(bool pilulaVisivel READ pilulaVisivel NOTIFY camadasMudaram)
    Q_PROPERTY(QString pilulaTitulo READ pilulaTitulo NOTIFY camadasMudaram)
    Q_PROPERTY(QString pilulaDica READ pilulaDica NOTIFY camadasMudaram)
    Q_PROPERTY(QString pilulaFechar READ pilulaFechar NOTIFY camadasMudaram)
    // -1 while no skip countdown runs.
    Q_PROPERTY(int puloRestante READ puloRestante NOTIFY camadasMudaram)
    Q_PROPERTY(int puloTotal READ puloTotal NOTIFY camadasMudaram)
    // -1 while no next-episode countdown runs.
    Q_PROPERTY(int contagem READ contagem NOTIFY camadasMudaram)
    Q_PROPERTY(bool aindaAssistindo READ aindaAssistindo NOTIFY camadasMudaram)
    Q_PROPERTY(bool saindo READ saindo NOTIFY camadasMudaram)
    Q_PROPERTY(QString aviso READ aviso NOTIFY camadasMudaram)
    Q_PROPERTY(QString proximoRotulo READ proximoRotulo NOTIFY mudou)
    Q_PROPERTY(bool telaCheia READ telaCheia NOTIFY camadasMudaram)
    // "", "audio" or "subtitle".
    Q_PROPERTY(QString painel READ painel NOTIFY camadasMudaram)
    Q_PROPERTY(double velocidade READ velocidade NOTIFY camadasMudaram)
    Q_PROPERTY(QString rotuloVelocidade READ rotuloDaVelocidade NOTIFY camadasMudaram)
    Q_PROPERTY(bool mostrarStats READ mostrarStats NOTIFY camadasMudaram)
    // Rows {rotulo, valor} of the statistics overlay.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY statsMudaram)
    Q_PROPERTY(bool controlesVisiveis READ controlesVisiveis NOTIFY controlesVisiveisMudou)
    Q_PROPERTY(QString tituloNome READ tituloNome NOTIFY motorMudou)
    Q_PROPERTY(QString tituloEpisodio READ tituloEpisodio NOTIFY motorMudou)
    // Empty when the name stands alone (offline, or no logo to ask for).
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY motorMudou)

public:
    static constexpr std::chrono::milliseconds intervaloProgresso{10000};
    static constexpr std::chrono::milliseconds esperaFaixas{15000};
    static constexpr std::chrono::milliseconds duracaoAviso{3000};
    static constexpr std::chrono::milliseconds esconderControles{3000};
    static constexpr std::chrono::milliseconds intervaloDuploClique{400};
    // Resume points this close to the start open at the beginning.
    static constexpr std::chrono::microseconds inicioMinimo{60000000};
    static inline const QString mensagemFalha =
        QStringLiteral("Não foi possível reproduzir este vídeo. Verifique sua conexão e tente novamente.");
    // No engine (libmpv missing or refused to start) or no picture to draw with.
    static inline const QString mensagemSemReprodutor = QStringLiteral("Não foi possível carregar o reprodutor de vídeo.");

    // Finds the episode after an item; none when it is the last. Empty: the
    // client's own lookup.
    using BuscaProximo = std::function<QCoro::Task<std::optional<JfItem>>(JellyfinClient&, JfItem)>;
    static void definirBuscaProximo(BuscaProximo busca);
    // Runs on every new engine before it opens anything; empty: nothing.
    // Tests turn the sound off on machines without a sound device.
    using AjusteMotor = std::function<void(MotorMpv&)>;
    static void definirAjusteMotor(AjusteMotor ajuste);

    explicit PlayerScreenState(QObject* parent = nullptr);
    ~PlayerScreenState() override;

    // The start; once, when the page is built with its arguments.
    void iniciar(PlayerScreen argumentos);

    MotorMpv* motor() const { return m_player; }
    QString descricaoStream() const { return m_descricaoStream; }
    double escalaLegenda() const { return m_escalaLegenda; }
    QColor corLegenda() const { return m_corLegenda; }
    QString erro() const { return m_erro; }
    bool temProximo() const { return m_proximo.has_value(); }
    const std::optional<JfItem>& proximo() const { return m_proximo; }
    const QString& playSessionId() const { return m_playSessionId; }
    const QList<JfSegment>& segmentos() const { return m_segmentos; }
    bool autoPularAbertura() const { return m_autoPularAbertura; }
    bool autoPularCreditos() const { return m_autoPularCreditos; }
    ControleRemoto* remoto() const { return m_remoto.get(); }
    const PlayerScreen& argumentos() const { return m_args; }

    bool pilulaVisivel() const;
    QString pilulaTitulo() const;
    QString pilulaDica() const;
    QString pilulaFechar() const;
    int puloRestante() const { return m_regras.puloRestante().value_or(-1); }
    int puloTotal() const { return m_regras.puloTotal(); }
    int contagem() const { return m_regras.contagem().value_or(-1); }
    bool aindaAssistindo() const { return m_regras.aindaAssistindo(); }
    // The hand-over to the next episode's player has begun.
    bool saindo() const { return m_regras.trocando(); }
    QString aviso() const { return m_aviso; }
    QString proximoRotulo() const;
    bool telaCheia() const { return m_telaCheia; }
    QString painel() const { return m_painel; }
    double velocidade() const { return m_velocidade; }
    QString rotuloDaVelocidade() const;
    bool mostrarStats() const { return m_mostrarStats; }
    QVariantList stats() const { return m_stats; }
    bool controlesVisiveis() const { return m_controlesVisiveis; }
    // Converted by the server: the version's tracks as the server lists them,
    // and which of them the stream carries (PlayerConversao.cpp).
    bool convertido() const { return m_versaoConvertida.has_value(); }
    const FaixasDaConversao& faixasConvertidas() const { return m_faixasConvertidas; }
    // The track panels' entries, in the form of libmpv's "track-list": the
    // engine's own, or, for a converted stream (which has one audio track
    // and a subtitle burnt in or added beside it), the version's tracks,
    // with "id" the server's index and "selected" what the stream carries.
    QJsonArray faixasParaPaineis();
    // A panel's pick: the engine's track by its id, "no" for no subtitle;
    // on a converted stream the server's index, the stream reopened at the
    // same position when what it carries changes.
    QCoro::Task<void> escolherFaixa(bool ehAudio, QString id);
    QString tituloNome() const;
    QString tituloEpisodio() const;
    QString logoUrl() const;
    // The segment the pill offers: the one counting down, else the one the
    // position is in.
    std::optional<JfSegment> segmentoMostrado() const;

    // The pill's tap: skips the segment it shows.
    Q_INVOKABLE void pularSegmento();
    Q_INVOKABLE void cancelarPulo();
    // A button: the next episode now, the automatic count starting over.
    Q_INVOKABLE void tocarProximo() { tocarProximoEpisodio(false); }
    Q_INVOKABLE void cancelarContagem();
    Q_INVOKABLE void continuarAssistindo();
    // Back arrow and "SAIR": the page closes.
    Q_INVOKABLE void sair();
    Q_INVOKABLE void mostrarAviso(const QString& texto);

    // Full screen through the page's window; completes once the window has switched.
    QCoro::Task<void> alternarTelaCheia();
    Q_INVOKABLE void pedirTelaCheia();
    // A pointer released on the video; `y` in window coordinates. Two mouse
    // releases within 400 ms outside the bars' bands switch full screen.
    Q_INVOKABLE void soltouNoVideo(double y, double alturaJanela, bool ehMouse);
    Q_INVOKABLE void ciclarVelocidade();
    Q_INVOKABLE void alternarStats();
    // "audio" or "subtitle": opens that panel, or closes it when it is open.
    Q_INVOKABLE void alternarPainel(const QString& qual);
    Q_INVOKABLE void fecharPainel();
    // The pointer moved over the player: the bars show for 3 s more.
    Q_INVOKABLE void ponteiroMoveu();
    // The same for a key on the bars' controls.
    Q_INVOKABLE void mostrarControles();
    Q_INVOKABLE void retroceder();
    Q_INVOKABLE void avancar();
    Q_INVOKABLE void alternarMudo();
    Q_INVOKABLE void alternarPausa();
    Q_INVOKABLE void buscarPara(double segundos);
    Q_INVOKABLE void definirVolume(double volume);
    // A time in seconds as the bars write it.
    Q_INVOKABLE QString tempo(double segundos) const;
    // Escape: closes the open track panel, else leaves full screen; with
    // neither it does nothing.
    Q_INVOKABLE void escape();

signals:
    void motorMudou();
    void mudou();
    // Where the track choice by the user's languages starts.
    void aplicarPreferenciasDeIdioma();
    // Each position report, once the item has segments.
    void tratarSegmentos(double posicao);
    // The video played to its end.
    void fimDoArquivo();
    void camadasMudaram();
    void statsMudaram();
    void controlesVisiveisMudou();

private:
    QCoro::Task<void> abrir();
    // With no version given: the one the version preference picks.
    QCoro::Task<void> escolherVersao();
    QString escolherStream();
    void aplicarLegendaEVolume();
    void enviarProgresso();
    void falhar(const QString& motivo, const QString& mensagem = mensagemFalha);
    void encerrar();
    std::chrono::microseconds posicaoFinal() const;

    QCoro::Task<void> escolherFaixasAutomaticamente();
    QCoro::Task<void> prepararConversao();
    void recalcularConversao();
    FaixasConvertidas faixasDoEndereco() const;
    void legendaAoCarregar();
    // Every open of the engine: the page's error when it fails, unless the
    // page closed meanwhile.
    QCoro::Task<void> abrirNoMotor(QString endereco, std::optional<double> inicio);
    QCoro::Task<void> reabrirConvertido();
    void ligarRegras();
    void aoPosicao(double segundos);
    void aoFimDoArquivo();
    void tocarProximoEpisodio(bool automatico);
    void coletarStats();
    QCoro::Task<void> lerStats();
    void pararDeEsperar();
    void irPara(double segundos);
    double posicaoParaBuscar() const;
    bool mostrada() const { return m_iniciado && !m_encerrado; }

    PlayerScreen m_args;
    QPointer<MotorMpv> m_player;
    QString m_playSessionId;
    std::unique_ptr<Alarme> m_progressoTimer;
    QList<JfSegment> m_segmentos;
    QMetaObject::Connection m_posicaoSub;
    bool m_autoPularAbertura = false;
    bool m_autoPularCreditos = false;
    std::optional<JfItem> m_proximo;
    QMetaObject::Connection m_fimSub;
    std::unique_ptr<ControleRemoto> m_remoto;
    QString m_descricaoStream = QStringLiteral("Direct Play (arquivo original)");
    std::optional<JfVersion> m_versaoConvertida;
    std::optional<LangPref> m_preferenciaConversao;
    EscolhaManual m_escolhaManual;
    FaixasDaConversao m_faixasConvertidas;
    QMetaObject::Connection m_legendaAoCarregar;
    double m_escalaLegenda = 1.0;
    QColor m_corLegenda = Qt::white;

    JellyfinClient::MetodoReproducao m_metodo = JellyfinClient::MetodoReproducao::DirectPlay;
    std::chrono::microseconds m_inicio{0};
    std::optional<std::chrono::microseconds> m_ultimaPosicao;
    QString m_erro;
    bool m_iniciado = false;
    bool m_encerrado = false;

    // Segments and the next episode; every end-of-file report counts.
    RegrasSegmentos m_regras{RegrasSegmentos::Fim::aCadaRelato};
    QString m_aviso;
    std::unique_ptr<Alarme> m_avisoTimer;

    // Controls.
    bool m_telaCheia = false;
    QPointer<QQuickWindow> m_janelaCheia;
    QString m_painel;
    double m_velocidade = 1.0;
    bool m_mostrarStats = false;
    QVariantList m_stats;
    std::unique_ptr<Alarme> m_statsTimer;
    std::optional<qint64> m_ultimoClique;
    // Where the last seek goes, until the engine reports being there: a held
    // arrow key repeats faster than the engine reports its position.
    std::optional<double> m_alvoBusca;
    bool m_controlesVisiveis = true;
    std::unique_ptr<Alarme> m_controlesTimer;
};

} // namespace telvio
