#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/media/JfSegment.h"
#include "core/tvplayer/ExoController.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Alarme;
class ControleRemoto;
class Navegacao;

// The TV presentation's player page: what its caller gives it.
struct TvPlayerScreen {
    std::shared_ptr<JellyfinClient> client;
    JfItem item;
    // None: the item's own resume point.
    std::optional<std::chrono::microseconds> posicaoInicial;
    // None lets the server choose the version.
    std::optional<QString> sourceId;
    // A downloaded file: the playback is offline.
    std::optional<QString> filePath;
    // Episodes in a row the previous players started on their own.
    int seguidos = 0;
    // Run once when this player shows its picture; only a player that opens
    // over another one gives it, and waits for its picture until then.
    std::function<void()> aoPronto;

    // Its name in the screen registry.
    static constexpr QStringView nomeTela = u"tvPlayerScreen";

    // Builds the page, starts it and opens it above the page of `de`;
    // completes when the page leaves the stack.
    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    // The page, started but not shown; the stack owns it. Null when it did not build.
    QQuickItem* criar(const Navegacao& de) const;
};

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
    Q_PROPERTY(QString ajusteTela READ ajusteTela NOTIFY mudou)
    // Empty while nothing failed; otherwise what the page shows.
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool tocando READ tocando NOTIFY leituraMudou)
    Q_PROPERTY(bool carregando READ carregando NOTIFY leituraMudou)

public:
    static constexpr std::chrono::milliseconds intervaloEstado{500};
    static constexpr std::chrono::milliseconds intervaloProgresso{10000};
    static constexpr std::chrono::milliseconds esperaPronto{20000};
    static constexpr std::chrono::milliseconds intervaloFaixas{500};
    static constexpr int leiturasDeFaixas = 20;
    // Resume points this close to the start open at the beginning.
    static constexpr std::chrono::microseconds inicioMinimo{60000000};
    static inline const QString prefixoErro = QStringLiteral("Erro de reprodução: ");

    explicit TvPlayerScreenState(QObject* parent = nullptr);
    ~TvPlayerScreenState() override;

    // The start; once, when the page is built with its arguments.
    void iniciar(TvPlayerScreen argumentos);

    // The host created the native view `viewId`: the view's set-up.
    Q_INVOKABLE void aoViewCriada(int viewId);
    // The view is made again in another render mode or audio output, and
    // opens the stream at `retomarEm`, below 60 s too: what the remedies for
    // a device that cannot show the stream do.
    void recriarVista(QString modo, QString audioSaida, std::chrono::microseconds retomarEm);
    // The host says the application went to the background: the video pauses.
    // Coming back resumes nothing.
    void aoIrParaSegundoPlano();

    QString chaveVista() const;
    QVariantMap creationParams() const;
    QString embedding() const;
    bool pronto() const { return m_pronto; }
    QString descricaoStream() const { return m_descricaoStream; }
    QString ajusteTela() const { return m_ajusteTela; }
    QString erro() const { return m_erro; }
    bool tocando() const { return m_estado.playing; }
    bool carregando() const { return m_estado.buffering; }

    ExoController* exo() const { return m_exo.get(); }
    const ExoState& estado() const { return m_estado; }
    const std::optional<QString>& modo() const { return m_modo; }
    const QString& playSessionId() const { return m_playSessionId; }
    const std::optional<QString>& url() const { return m_url; }
    const std::optional<std::chrono::microseconds>& posicaoAbertura() const { return m_posicaoAbertura; }
    const QList<JfSegment>& segmentos() const { return m_segmentos; }
    const std::optional<JfItem>& proximo() const { return m_proximo; }
    bool autoPularAbertura() const { return m_autoPularAbertura; }
    bool autoPularCreditos() const { return m_autoPularCreditos; }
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

signals:
    void vistaMudou();
    void prontoMudou();
    void mudou();
    // Playing, buffering, ended or the duration changed.
    void leituraMudou();

    // Where the segments, the end and the recovery from failures start.
    // Each state reading's position.
    void tratarSegmentos(std::chrono::microseconds posicao);
    // A reading found the video at its end.
    void tratarFim();
    // The native player's error text.
    void erroDoPlayer(const QString& erro);
    void videoNaoSuportado(const QVariantMap& video);
    void audioNaoSuportado(const QString& codec);

private:
    QCoro::Task<void> prepararDados();
    QCoro::Task<void> configurarVista(int geracao);
    QCoro::Task<void> lerEstado(int geracao);
    QCoro::Task<void> aplicarPreferenciasDeIdioma(int geracao);
    QCoro::Task<void> idiomasEFaixas(int geracao);
    // Awaits a call on the view of set-up `geracao`; its failure counts only
    // while that view is the page's current one.
    QCoro::Task<void> daVistaAtual(int geracao, QCoro::Task<void> chamada);
    QString escolherStream();
    std::optional<std::chrono::microseconds> posicaoDeAbertura() const;
    void aoLer(const ExoState& leitura);
    void ficarPronto();
    void enviarProgresso();
    void aoErroProvisorio(const QString& texto);
    void aoFimProvisorio();
    void encerrar();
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
    std::optional<QString> m_modo;
    QString m_dolbyVision = QStringLiteral("auto");
    QString m_audioSaida = QStringLiteral("auto");
    std::optional<std::chrono::microseconds> m_retomarEm;
    QList<ExoTrack> m_faixasAudio;
    QList<ExoTrack> m_faixasLegenda;
    std::optional<int> m_audioSelecionado;
    int m_legendaSelecionada = -1;
    QList<JfSegment> m_segmentos;
    bool m_autoPularAbertura = false;
    bool m_autoPularCreditos = false;
    std::optional<JfItem> m_proximo;
    bool m_pronto = true;
    bool m_fimTratado = false;
    std::unique_ptr<ControleRemoto> m_remoto;
    QString m_ajusteTela = QStringLiteral("original");
    JellyfinClient::MetodoReproducao m_metodo = JellyfinClient::MetodoReproducao::DirectPlay;
    std::optional<QString> m_url;
    std::optional<std::chrono::microseconds> m_posicaoAbertura;
    // The page's start position, and the position of the last reading once
    // one has shown the video playing.
    std::chrono::microseconds m_inicio{0};
    std::optional<std::chrono::microseconds> m_posicaoTocada;
    QString m_erro;
    bool m_iniciado = false;
    bool m_encerrado = false;
};

} // namespace telvio
