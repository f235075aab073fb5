#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace telvio {

class Alarme;
class ExoController;
class TvPlayerScreenState;

// How the TV player gets over a device that cannot play what it was given:
// a render mode that shows no picture, an audio output the device refuses, a
// format it cannot decode (converted on the server), and the network failing
// under a stream (reopened a few times where the user was).
class RecuperacaoTvPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds esperaPrimeiroQuadro{8000};
    static constexpr int tentativasIoMaximas = 3;
    static inline const QString prefixoErro = QStringLiteral("Erro de reprodução: ");

    // What a native error text asks for, in the order the texts are read:
    // every "AUDIO_TRACK" text also contains "IO_", so the audio comes first.
    enum class Remedio {
        SaidaPcm, // the view made again with PCM audio
        Converter, // the server converts the stream (said, when it cannot)
        Reabrir, // the stream opened again after a wait
        Ignorar, // the conversion replaces the failing stream anyway
        DesistirDaRede, // no more reopening: the spinner goes, the error is said
        Avisar, // the error is said
    };
    struct Situacao {
        // A stream, not a downloaded file.
        bool transmitindo = true;
        bool saidaPcm = false;
        bool convertido = false;
        // The address to reopen is known.
        bool temEndereco = true;
        int tentativasIo = 0;
    };
    static Remedio remedioPara(const QString& texto, const Situacao& situacao);

    explicit RecuperacaoTvPlayer(TvPlayerScreenState& tela);
    ~RecuperacaoTvPlayer() override;

    // The native player's error text, and the formats it says it lacks.
    void tratarErro(const QString& texto);
    void aoVideoSemSuporte(const QVariantMap& video);
    void aoAudioSemSuporte(const QString& codec);
    // Started by every view set-up right after "open".
    void vigiarPrimeiroQuadro(int geracao);
    // A reading shows the stream playing again.
    void aoTocar();
    // The page is closing: no more waits.
    void encerrar();

    bool convertido() const { return m_convertido; }
    int tentativasIo() const { return m_tentativasIo; }
    // A network failure was met: a reopen is pending or under way, or the
    // last one failed too. Readings of the stream that is gone keep the
    // time line where the user was.
    bool reabrindo() const { return m_reabrindo; }
    bool semFluxo() const { return m_semFluxo; }

private:
    // A reading's position above this tells where to reopen; below it the
    // player may not have got going yet.
    static constexpr std::chrono::microseconds posicaoConfiavel{5000000};
    static constexpr std::chrono::milliseconds passoReabertura{2000};

    // A format the device lacks: converted for a stream, said for a file.
    void formatoSemSuporte(const QVariantMap& video, const QString& descricao);
    // False when no conversion can run: a downloaded file, one already done,
    // or a view that is no longer the current one.
    bool converterNoServidor(int geracao, const QVariantMap& video);
    void trocarAudioParaPcm();
    // Where the video last played once past `posicaoConfiavel`, else `seNao`.
    std::optional<std::chrono::microseconds> posicaoLidaOu(std::optional<std::chrono::microseconds> seNao) const;
    void aoFimDaEsperaDoQuadro();
    void reabrirDepois(int geracao, std::optional<std::chrono::microseconds> posicao, std::chrono::milliseconds espera);
    void relatarRecuperacao(const QString& texto) const;
    void avisarRecuperacao(const QString& texto) const;
    // Builds the address of the conversion, then opens it on the view.
    QCoro::Task<void> abrirConversao(int geracao, std::optional<std::chrono::microseconds> inicio);

    TvPlayerScreenState& m_tela;
    std::unique_ptr<Alarme> m_quadroTimer;
    // The set-up and controller the armed watchdog watches.
    int m_quadroGeracao = 0;
    QPointer<ExoController> m_quadroExo;
    bool m_convertido = false;
    int m_tentativasIo = 0;
    bool m_reabrindo = false;
    bool m_semFluxo = false;
    std::vector<std::unique_ptr<Alarme>> m_reaberturas;
};

} // namespace telvio
