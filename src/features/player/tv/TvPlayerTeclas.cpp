/*
 * Turns the remote's keys into playback, seeking and overlay changes, and decides what Back undoes
 * before the player may close. aoTecla passes a key through layers in order: pills, open menu,
 * pending seek, side arrows, visible overlay, bare video. Commands to the native player are
 * started without waiting, tied to the current m_geracao through daVistaAtual. podeVoltar and
 * aoVoltarRecusado must cover the same states, and ligarTeclas announces a change in any of them.
 */
#include "features/player/tv/TvPlayerScreenState.h"

#include "app/foco/TeclaTv.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"

#include <QKeyEvent>
#include <QLoggingCategory>

namespace telvio {

namespace {

// The player's own category: what the remote asked of the video shows beside the view's life.
Q_LOGGING_CATEGORY(logTeclasTv, "telvio.player.tv")

using std::chrono::microseconds;
using std::chrono::seconds;

bool ehSetaLateral(int tecla)
{
    return tecla == Qt::Key_Left || tecla == Qt::Key_Right;
}

} // namespace

void TvPlayerScreenState::ligarTeclas()
{
    connect(this, &TvPlayerScreenState::overlayMudou, this, &TvPlayerScreenState::podeVoltarMudou);
    connect(m_busca, &BuscaTvPlayer::mudou, this, &TvPlayerScreenState::podeVoltarMudou);
    // Moving the seek target counts as using the overlay, but a seek over the bare video does not
    // bring the overlay up.
    connect(m_busca, &BuscaTvPlayer::movido, this, [this] {
        if (m_overlayVisivel)
            reiniciarPeriodoOverlay();
    });
    connect(m_busca, &BuscaTvPlayer::buscar, this, &TvPlayerScreenState::buscar);
    connect(m_menus, &MenusTvPlayer::mudou, this, &TvPlayerScreenState::podeVoltarMudou);
    connect(m_segmentos, &SegmentosTvPlayer::mudou, this, &TvPlayerScreenState::podeVoltarMudou);
}

void TvPlayerScreenState::encerrarTeclas()
{
    m_overlayTimer.reset();
    m_busca->encerrar();
}

bool TvPlayerScreenState::aoTecla(QKeyEvent& evento, bool noVideo)
{
    const int tecla = evento.key();
    const foco::TipoTecla tipo = foco::classificar(evento);
    // A release only ends a held seek. It is reported as unhandled even then, so it still reaches
    // the default handling.
    if (tipo == foco::TipoTecla::Soltura) {
        if (ehSetaLateral(tecla) && m_busca->segurando())
            m_busca->soltouSeta();
        return false;
    }
    if (tipo != foco::TipoTecla::Pressao && tipo != foco::TipoTecla::Repeticao)
        return false;
    if (!mostrada())
        return false;
    // The pills of the still-watching overlay, of the countdown card and of
    // a video that could not be opened take the keys through the default
    // focus handling.
    if (m_segmentos->aindaAssistindo() || m_segmentos->regras().contagem() || !m_erroAbertura.isEmpty())
        return false;
    if (m_menus->aberto())
        return m_menus->teclaMenu(evento);

    // A pending seek target takes OK first; otherwise the same key would skip a segment or toggle
    // playback.
    if (noVideo && m_busca->temAlvoSeek() && foco::ehOkOuEspaco(tecla)) {
        m_busca->confirmar();
        return true;
    }
    // With the focus on the overlay's controls, the side arrows fall through so that they can move
    // between the buttons. On the video they seek, overlay or not: holding Right gives a step of 1
    // marked as a repeat.
    if (ehSetaLateral(tecla) && (noVideo || !m_overlayVisivel)) {
        m_busca->passoDaSeta(tecla == Qt::Key_Right ? 1 : -1, tipo == foco::TipoTecla::Repeticao);
        return true;
    }

    if (m_overlayVisivel) {
        // Any key here means someone is using the overlay: it stays for another period.
        mostrarOverlay();
        // The focus is on a control, so the key is left to that control once the period has been
        // renewed.
        if (!noVideo)
            return false;
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            emit controlesPedidos();
            return true;
        }
        if (foco::ehOkOuEspaco(tecla)) {
            okNoVideo();
            return true;
        }
        return false;
    }

    // Reached only with the overlay hidden. The separate play and pause keys leave it hidden,
    // while the toggle key shows it.
    switch (tecla) {
    case Qt::Key_MediaTogglePlayPause:
        alternarPlay();
        mostrarOverlay();
        return true;
    case Qt::Key_MediaPlay:
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->play()));
        return true;
    case Qt::Key_MediaPause:
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->pause()));
        return true;
    case Qt::Key_AudioForward:
        seekRelativo(seconds(10));
        return true;
    case Qt::Key_AudioRewind:
        seekRelativo(seconds(-10));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        mostrarOverlay(true);
        return true;
    default:
        break;
    }
    if (foco::ehOkOuEspaco(tecla)) {
        // OK that skips a segment keeps the picture clear: the overlay is for play and pause.
        const bool podiaPular = m_segmentos->pulandoAtivo() || m_segmentos->pulavel();
        // podiaPular is read before this call, because a skip made here may change the answer.
        okNoVideo();
        if (!podiaPular)
            mostrarOverlay();
        return true;
    }
    return false;
}

// True only when Back has nothing left to undo inside the player. A new state that Back should
// close needs a branch in aoVoltarRecusado too.
bool TvPlayerScreenState::podeVoltar() const
{
    return !m_overlayVisivel && !m_menus->aberto() && !m_busca->temAlvoSeek() && !m_segmentos->pulandoAtivo();
}

// Undoes one layer per press: a skip under way, then a seek target, then the menu, then the
// overlay. With a seek target over a visible overlay, the first Back cancels the target and the
// next one hides the overlay.
void TvPlayerScreenState::aoVoltarRecusado()
{
    if (!mostrada())
        return;
    if (m_segmentos->pulandoAtivo())
        m_segmentos->regras().cancelarPulo();
    else if (m_busca->temAlvoSeek())
        m_busca->cancelar();
    else if (!m_menus->aberto()) {
        esconderOverlay();
        retomarFoco();
    } else
        m_menus->voltarMenu();
}

bool TvPlayerScreenState::temEpisodios() const
{
    const JfItem& item = m_args.item;
    return item.isEpisode() && item.seriesId && !item.seriesId->isEmpty() && item.seasonId
           && !item.seasonId->isEmpty();
}

// When the overlay is already visible this only renews its period, and moves the focus to the
// controls if asked.
void TvPlayerScreenState::mostrarOverlay(bool focar)
{
    if (!mostrada())
        return;
    if (!m_overlayVisivel) {
        m_overlayVisivel = true;
        emit overlayMudou();
    }
    reiniciarPeriodoOverlay();
    if (focar)
        emit controlesPedidos();
}

void TvPlayerScreenState::reiniciarPeriodoOverlay()
{
    // The alarm is made on first use and then reused, so its handler is connected just once.
    if (!m_overlayTimer) {
        m_overlayTimer = relogio().criarAlarme();
        connect(m_overlayTimer.get(), &Alarme::disparou, this, [this] {
            // An open menu keeps the overlay; closing it starts a new period.
            if (mostrada() && !m_menus->aberto()) {
                esconderOverlay();
                retomarFoco();
            }
        });
    }
    m_overlayTimer->parar();
    m_overlayTimer->iniciar(periodoOverlay, false);
}

// Stops the alarm even when the overlay is already hidden, so no old period runs on.
void TvPlayerScreenState::esconderOverlay()
{
    if (m_overlayTimer)
        m_overlayTimer->parar();
    if (!m_overlayVisivel)
        return;
    m_overlayVisivel = false;
    emit overlayMudou();
}

void TvPlayerScreenState::alternarPlay()
{
    if (!mostrada() || !m_exo)
        return;
    // The choice follows the last reading held in m_estado; the native player is not asked.
    const bool pausar = m_estado.playing;
    qCInfo(logTeclasTv) << (pausar ? "pause" : "play");
    semEsperar(daVistaAtual(m_geracao, pausar ? m_exo->pause() : m_exo->play()));
}

void TvPlayerScreenState::okNoVideo()
{
    if (m_segmentos->pulandoAtivo() || m_segmentos->pulavel()) {
        m_segmentos->regras().pular();
        return;
    }
    alternarPlay();
}

void TvPlayerScreenState::seekRelativoSegundos(int segundos)
{
    seekRelativo(seconds(segundos));
}

void TvPlayerScreenState::seekRelativo(microseconds delta)
{
    if (mostrada())
        m_busca->relativo(delta);
}

void TvPlayerScreenState::buscar(microseconds alvo)
{
    if (!mostrada())
        return;
    if (m_exo)
        semEsperar(daVistaAtual(m_geracao, m_exo->seekTo(alvo)));
    // The time line shows where the video goes before the next reading says so.
    const ExoState antes = m_estado;
    m_estado.position = alvo;
    // A seek away from the end clears the ended state. The signals compare with the copy taken
    // before, so seeking to the current position does not emit posicaoMudou.
    m_estado.ended = false;
    if (antes.position != alvo)
        emit posicaoMudou();
    if (antes.ended)
        emit leituraMudou();
}

void TvPlayerScreenState::retomarFoco()
{
    if (mostrada())
        emit videoPedido();
}

} // namespace telvio
