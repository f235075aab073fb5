#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/media/JfSegment.h"
// Complete here: `motor()` converts the guarded pointer, and other areas include this header.
#include "features/player/MotorMpv.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

Q_MOC_INCLUDE("features/player/MotorMpv.h")

class QQuickItem;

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

public:
    static constexpr std::chrono::milliseconds intervaloProgresso{10000};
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

signals:
    void motorMudou();
    void mudou();
    // Where the track choice by the user's languages starts.
    void aplicarPreferenciasDeIdioma();
    // Each position report, once the item has segments.
    void tratarSegmentos(double posicao);
    // The video played to its end.
    void fimDoArquivo();

private:
    QCoro::Task<void> abrir();
    QString escolherStream();
    void aplicarLegendaEVolume();
    void ouvirControleRemoto();
    void fecharPlayerPeloServidor();
    void enviarProgresso();
    void falhar(const QString& motivo, const QString& mensagem = mensagemFalha);
    void encerrar();
    std::chrono::microseconds posicaoFinal() const;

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
    double m_escalaLegenda = 1.0;
    QColor m_corLegenda = Qt::white;

    JellyfinClient::MetodoReproducao m_metodo = JellyfinClient::MetodoReproducao::DirectPlay;
    std::chrono::microseconds m_inicio{0};
    std::optional<std::chrono::microseconds> m_ultimaPosicao;
    QString m_erro;
    bool m_iniciado = false;
    bool m_encerrado = false;
};

} // namespace telvio
