#pragma once

#include "core/media/JfSegment.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace telvio {

class Alarme;

// The rules both players follow for intro and credits segments and for the
// next episode: the skip offer, the skip countdowns, the automatic skip, the
// countdown after the end of the video and the "Ainda está assistindo?"
// limit. It draws nothing and plays nothing: the player feeds it the
// position, the duration and the segments, shows what it holds and carries
// out what it asks for (seek, pause, close, the next episode). Its countdowns
// tick on the process clock.
class RegrasSegmentos : public QObject {
    Q_OBJECT
public:
    static constexpr int puloPadrao = 3;
    static constexpr int puloCreditosAuto = 5;
    static constexpr int puloCreditosManual = 10;
    static constexpr int contagemProximo = 5;
    // Automatic episodes in a row before the player asks whether anyone watches.
    static constexpr int seguidosMaximo = 3;
    // Credits that end this close to the end of the video leave nothing to see.
    static constexpr std::chrono::microseconds margemDoFim{10000000};
    static constexpr std::chrono::milliseconds passo{1000};

    // How the end of the video counts: at every report (seeking back after a
    // cancelled countdown and reaching the end again counts again), or only
    // the first time for the whole player.
    enum class Fim { aCadaRelato, umaVez };

    explicit RegrasSegmentos(Fim fim, QObject* parent = nullptr);
    ~RegrasSegmentos() override;

    // What the player knows; each may arrive late.
    void definirSeguidos(int seguidos) { m_seguidos = seguidos; }
    void definirPreferencias(bool autoPularAbertura, bool autoPularCreditos);
    void definirSegmentos(QList<JfSegment> segmentos);
    void definirProximoConhecido(bool conhecido);
    void definirDuracao(std::chrono::microseconds duracao) { m_duracao = duracao; }

    // The player's readings.
    void aoPosicao(std::chrono::microseconds posicao);
    void aoFim();

    // The user's actions. `pular` skips what is offered: the segment counting
    // down, else the current one when it is skippable.
    void pular();
    void cancelarPulo();
    void cancelarContagem();
    // The answer to "Ainda está assistindo?": the next episode, by hand.
    void continuarAssistindo();

    // The steps the rules take themselves, also open to a player that
    // starts one at once.
    void iniciarPulo(const JfSegment& segmento, int segundos = puloPadrao);
    // `automatico` only when a countdown ran out.
    void pularSegmento(JfSegment segmento, bool automatico = false);
    void iniciarContagem();

    // A switch to another episode begins; false when one already has (one
    // switch at a time). The countdowns stop, and from now on no credits
    // countdown starts and the end of the video is ignored.
    bool comecarTroca();
    // The new player went away before it took over: this one plays on.
    void desfazerTroca();
    // The screen is closed: nothing more happens, nothing more is asked.
    void encerrar();

    const std::optional<JfSegment>& segmentoAtual() const { return m_segmentoAtual; }
    // An intro, or any segment while no next episode is known.
    bool segmentoPulavel() const;
    const std::optional<JfSegment>& pulando() const { return m_pulando; }
    const std::optional<int>& puloRestante() const { return m_puloRestante; }
    int puloTotal() const { return m_puloTotal; }
    const std::optional<int>& contagem() const { return m_contagem; }
    bool aindaAssistindo() const { return m_aindaAssistindo; }
    bool trocando() const { return m_trocando; }
    bool proximoConhecido() const { return m_proximoConhecido; }

signals:
    void mudou();
    void buscarPedido(std::chrono::microseconds posicao);
    void fecharPedido();
    // The next episode: by a countdown (automatic) or by the user.
    void proximoPedido(bool automatico);
    void pausaPedida();
    void aberturaPulada();
    void contagemComecou();
    void perguntaFeita();
    // The video ended with no next episode; what follows is the player's.
    void fimSemProximo();

private:
    void tickPulo();
    void tickContagem();
    void perguntar();
    bool tratado(const JfSegment& segmento) const;

    Fim m_fim;
    int m_seguidos = 0;
    bool m_autoPularAbertura = false;
    bool m_autoPularCreditos = false;
    QList<JfSegment> m_segmentos;
    bool m_proximoConhecido = false;
    std::chrono::microseconds m_duracao{0};
    std::chrono::microseconds m_posicao{0};

    std::optional<JfSegment> m_segmentoAtual;
    QList<JfSegment> m_segmentosTratados;
    std::optional<JfSegment> m_pulando;
    std::optional<int> m_puloRestante;
    int m_puloTotal = puloPadrao;
    std::unique_ptr<Alarme> m_puloTimer;
    std::optional<int> m_contagem;
    std::unique_ptr<Alarme> m_contagemTimer;
    bool m_aindaAssistindo = false;
    bool m_trocando = false;
    bool m_fimTratado = false;
    bool m_encerrado = false;
};

} // namespace telvio
