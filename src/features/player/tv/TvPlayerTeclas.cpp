#include "features/player/tv/TvPlayerScreenState.h"
#include "features/player/tv/TeclasTvPlayer.h"

#include "app/foco/DepoisDoQuadro.h"
#include "app/foco/TeclaTv.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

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

bool TvPlayerScreenState::aoTecla(QKeyEvent& evento)
{
    const int tecla = evento.key();
    const foco::TipoTecla tipo = foco::classificar(evento);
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

    const bool noVideo = focoNoVideo();
    if (noVideo && m_busca->temAlvoSeek() && TeclasTvPlayer::ehOk(tecla)) {
        m_busca->confirmar();
        return true;
    }
    if (ehSetaLateral(tecla) && (noVideo || !m_overlayVisivel)) {
        m_busca->passoDaSeta(tecla == Qt::Key_Right ? 1 : -1, tipo == foco::TipoTecla::Repeticao);
        return true;
    }

    if (m_overlayVisivel) {
        // Any key here means someone is using the overlay: it stays for another period.
        mostrarOverlay();
        if (ehSetaLateral(tecla) && moverNaFileira(tecla == Qt::Key_Right ? 1 : -1))
            return true;
        if (!noVideo)
            return false;
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            if (m_focoPlay)
                m_focoPlay->forceActiveFocus(Qt::TabFocusReason);
            return true;
        }
        if (TeclasTvPlayer::ehOk(tecla)) {
            okNoVideo();
            return true;
        }
        return false;
    }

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
    if (TeclasTvPlayer::ehOk(tecla)) {
        // OK that skips a segment keeps the picture clear: the overlay is for play and pause.
        const bool podiaPular = m_segmentos->pulandoAtivo() || m_segmentos->pulavel();
        okNoVideo();
        if (!podiaPular)
            mostrarOverlay();
        return true;
    }
    return false;
}

bool TvPlayerScreenState::podeVoltar() const
{
    return !m_overlayVisivel && !m_menus->aberto() && !m_busca->temAlvoSeek() && !m_segmentos->pulandoAtivo();
}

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
        focarDepois(m_focoPlay);
}

void TvPlayerScreenState::reiniciarPeriodoOverlay()
{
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
    m_estado.ended = false;
    if (antes.position != alvo)
        emit posicaoMudou();
    if (antes.ended)
        emit leituraMudou();
}

void TvPlayerScreenState::retomarFoco()
{
    if (mostrada() && m_focoTela)
        m_focoTela->forceActiveFocus(Qt::OtherFocusReason);
}

void TvPlayerScreenState::focarDepois(QQuickItem* no)
{
    if (!no)
        return;
    QPointer<TvPlayerScreenState> eu(this);
    QPointer<QQuickItem> alvo(no);
    foco::depoisDoProximoQuadro(no, [eu, alvo] {
        if (eu && eu->mostrada() && alvo)
            alvo->forceActiveFocus(Qt::OtherFocusReason);
    });
}

bool TvPlayerScreenState::focoNoVideo() const
{
    const QQuickWindow* janela = m_focoTela ? m_focoTela->window() : nullptr;
    return janela && janela->activeFocusItem() == m_focoTela;
}

QList<QQuickItem*> TvPlayerScreenState::fileiraDeControles() const
{
    QList<QQuickItem*> fileira;
    const auto incluir = [&fileira](QQuickItem* no, bool presente) {
        if (no && presente && no->isVisible() && no->isEnabled())
            fileira.append(no);
    };
    incluir(m_focoVoltar, true);
    incluir(m_focoPlay, true);
    incluir(m_focoAvancar, true);
    incluir(m_focoEpisodios, temEpisodios());
    incluir(m_focoAudio, true);
    incluir(m_focoLegendas, true);
    incluir(m_focoProximo, m_segmentos->temProximo());
    incluir(m_focoMais, true);
    return fileira;
}

bool TvPlayerScreenState::moverNaFileira(int direcao)
{
    const QQuickWindow* janela = m_focoTela ? m_focoTela->window() : nullptr;
    QQuickItem* focado = janela ? janela->activeFocusItem() : nullptr;
    if (!focado)
        return false;
    const QList<QQuickItem*> fileira = fileiraDeControles();
    for (qsizetype i = 0; i < fileira.size(); ++i) {
        if (fileira[i] != focado && !fileira[i]->isAncestorOf(focado))
            continue;
        const qsizetype destino = i + direcao;
        // The row's ends hold the focus: no wrap to the other end.
        if (destino >= 0 && destino < fileira.size())
            fileira[destino]->forceActiveFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

#define TELVIO_FOCO(Nome, membro)                                                                              \
    void TvPlayerScreenState::definir##Nome(QQuickItem* no)                                                    \
    {                                                                                                          \
        if (membro == no)                                                                                      \
            return;                                                                                            \
        membro = no;                                                                                           \
        emit focosMudaram();                                                                                   \
    }
TELVIO_FOCO(FocoTela, m_focoTela)
TELVIO_FOCO(FocoVoltar, m_focoVoltar)
TELVIO_FOCO(FocoPlay, m_focoPlay)
TELVIO_FOCO(FocoAvancar, m_focoAvancar)
TELVIO_FOCO(FocoEpisodios, m_focoEpisodios)
TELVIO_FOCO(FocoAudio, m_focoAudio)
TELVIO_FOCO(FocoLegendas, m_focoLegendas)
TELVIO_FOCO(FocoProximo, m_focoProximo)
TELVIO_FOCO(FocoMais, m_focoMais)
#undef TELVIO_FOCO

} // namespace telvio
