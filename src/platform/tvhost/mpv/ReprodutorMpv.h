#pragma once

#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "platform/tvhost/mpv/ErrosMpvTv.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Alarme;
class MotorMpv;
class VideoMpv;

// The libmpv back-end of one native player view: a MotorMpv of its own with
// the host's options, the "telvio/exo_<id>" methods answered at once from a
// snapshot that the engine's reports keep up to date, and the calls back to
// the program ("primeiroQuadro", "error", "videoNaoSuportado",
// "audioNaoSuportado") as the device the settings describe would make them.
class ReprodutorMpv : public QObject, public ReprodutorNativo {
    Q_OBJECT
public:
    ReprodutorMpv(QString canal, ParametrosVista parametros, ConfiguracaoAnfitriao configuracao);
    ~ReprodutorMpv() override;

    QVariant responder(const QString& metodo, const QVariant& argumentos) override;

    MotorMpv* motor() const { return m_motor.get(); }
    // The picture of this view: its first frame is the "primeiroQuadro".
    void ligarImagem(VideoMpv* video);

    // What "open" hands libmpv: a "file://" address as the local path it
    // names, raw or percent-encoded; anything else as it is.
    static QString enderecoParaMpv(const QString& url);

    // How long a stream's failed load waits for its HTTP status.
    static constexpr std::chrono::milliseconds esperaStatusHttp{500};

private:
    void abrir(const QVariantMap& argumentos);
    QCoro::Task<void> carregar(QString endereco, std::optional<double> inicio);
    void buscar(qint64 ms);
    void escolherModo(const QString& modo);
    void escolherFaixa(const QString& tipo, qint64 grupo);
    void definirEstilo(const QVariantMap& argumentos);
    QVariantMap estado() const;
    QVariantMap faixas() const;
    QVariantMap infoVideo();

    void aoCarregar();
    void aoFalhar();
    void aoFim(bool fim);
    void aoReiniciar();
    void aoMudarFaixas();
    void aoRegistrar(const QString& modulo, const QString& texto);
    void aoQuadro();
    void conferirAparelho();
    void conferirAudio();
    void falharComo(const QString& texto);
    void concluirFalhaSemStatus();
    void avisar(const QString& metodo, const QVariant& argumentos = {});
    QVariantMap faixaSelecionada(const QString& tipo) const;

    QString m_canal;
    ParametrosVista m_parametros;
    ConfiguracaoAnfitriao m_configuracao;
    std::unique_ptr<MotorMpv> m_motor;
    QPointer<VideoMpv> m_video;
    // Held by the loads in flight: gone once this player is being destroyed.
    std::shared_ptr<int> m_vida = std::make_shared<int>(0);

    // The snapshot of the current load.
    bool m_aberto = false;        // "open" was called
    bool m_carregado = false;     // "file-loaded" came for it
    bool m_reiniciado = false;    // playback restarted after the open or the last seek
    bool m_fim = false;
    bool m_falhou = false;        // idle after an error: never ended
    bool m_rede = false;
    QString m_arquivoLocal;
    qint64 m_abertoEmMs = 0;
    QVariantList m_faixasMpv;
    // A track just chosen, shown selected until libmpv's list says so too.
    std::optional<qint64> m_audioEscolhido;
    std::optional<qint64> m_legendaEscolhida;   // -1: off
    std::optional<int> m_statusHttp;
    bool m_erroEnviado = false;
    bool m_videoConferido = false;
    QVariant m_audioConferido;
    bool m_quadroEnviado = false;
    std::optional<double> m_fpsEstimado;
    std::unique_ptr<Alarme> m_falhaIo;
    // A stream's load that failed before libmpv handed out the log line with
    // its HTTP status: it waits a moment for that line.
    std::optional<FalhaDeCarga> m_falhaSemStatus;
    std::unique_ptr<Alarme> m_esperaStatus;
};

} // namespace telvio
