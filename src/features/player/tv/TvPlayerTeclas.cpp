#include "features/player/tv/TvPlayerScreenState.h"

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

// The remote's OK comes as Select; keyboards standing in for it send Return,
// the keypad's Enter or Space.
bool ehTeclaOk(int tecla)
{
    return tecla == Qt::Key_Select || tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space;
}

bool ehSetaLateral(int tecla)
{
    return tecla == Qt::Key_Left || tecla == Qt::Key_Right;
}

// How far one accepted step of a held arrow moves the target, by how long it has been held.
int segundosDoPasso(qint64 seguradoMs)
{
    if (seguradoMs < 1000)
        return 10;
    if (seguradoMs < 3000)
        return 30;
    return 60;
}

} // namespace

void TvPlayerScreenState::ligarTeclas()
{
    for (auto sinal : {&TvPlayerScreenState::overlayMudou, &TvPlayerScreenState::seekMudou})
        connect(this, sinal, this, &TvPlayerScreenState::podeVoltarMudou);
    connect(m_menus, &MenusTvPlayer::mudou, this, &TvPlayerScreenState::podeVoltarMudou);
    connect(m_segmentos, &SegmentosTvPlayer::mudou, this, &TvPlayerScreenState::podeVoltarMudou);
}

void TvPlayerScreenState::encerrarTeclas()
{
    m_overlayTimer.reset();
    m_seekTimer.reset();
    m_inicioSegurarMs.reset();
}

bool TvPlayerScreenState::aoTecla(QKeyEvent& evento)
{
    const int tecla = evento.key();
    const foco::TipoTecla tipo = foco::classificar(evento);
    if (tipo == foco::TipoTecla::Soltura) {
        if (ehSetaLateral(tecla) && m_inicioSegurarMs)
            soltouSeta();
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
    if (noVideo && m_alvoSeek && ehTeclaOk(tecla)) {
        confirmarSeek();
        return true;
    }
    if (ehSetaLateral(tecla) && (noVideo || !m_overlayVisivel)) {
        seekDpad(tecla == Qt::Key_Right ? 1 : -1, tipo == foco::TipoTecla::Repeticao);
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
        if (ehTeclaOk(tecla)) {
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
    if (ehTeclaOk(tecla)) {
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
    return !m_overlayVisivel && !m_menus->aberto() && !m_alvoSeek && !m_segmentos->pulandoAtivo();
}

void TvPlayerScreenState::aoVoltarRecusado()
{
    if (!mostrada())
        return;
    if (m_segmentos->pulandoAtivo())
        m_segmentos->regras().cancelarPulo();
    else if (m_alvoSeek)
        cancelarSeek();
    else if (!m_menus->aberto()) {
        esconderOverlay();
        retomarFoco();
    } else
        m_menus->voltarMenu();
}

qint64 TvPlayerScreenState::alvoSeekMs() const
{
    return m_alvoSeek ? std::chrono::duration_cast<std::chrono::milliseconds>(*m_alvoSeek).count() : -1;
}

QString TvPlayerScreenState::rotuloDelta() const
{
    if (!m_alvoSeek)
        return {};
    const microseconds distancia = *m_alvoSeek - m_estado.position;
    const qint64 total = std::chrono::duration_cast<seconds>(distancia).count();
    const QString sinal = distancia < microseconds(0) ? QStringLiteral("\u2212") : QStringLiteral("+");
    const qint64 absoluto = total < 0 ? -total : total;
    if (absoluto < 60)
        return sinal + QString::number(absoluto) + QStringLiteral(" s");
    const qint64 minutos = absoluto / 60;
    const qint64 resto = absoluto % 60;
    if (resto == 0)
        return sinal + QString::number(minutos) + QStringLiteral(" min");
    return sinal + QString::number(minutos) + QStringLiteral(" min ") + QString::number(resto) + QStringLiteral(" s");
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

void TvPlayerScreenState::seekDpad(int direcao, bool repeticao)
{
    const qint64 agora = relogio().agoraMs();
    int passo = 10;
    if (!repeticao || !m_inicioSegurarMs) {
        m_inicioSegurarMs = agora;
        m_ultimaRepeticaoMs = agora;
        m_seekAcelerado = false;
    } else {
        // Remotes repeat faster than a person can follow the target.
        if (agora - m_ultimaRepeticaoMs < intervaloRepeticao.count())
            return;
        m_ultimaRepeticaoMs = agora;
        m_seekAcelerado = true;
        passo = segundosDoPasso(agora - *m_inicioSegurarMs);
    }
    seekRelativo(seconds(passo * direcao));
}

void TvPlayerScreenState::seekRelativo(microseconds delta)
{
    if (!mostrada())
        return;
    microseconds alvo = m_alvoSeek.value_or(m_estado.position) + delta;
    if (alvo < microseconds(0))
        alvo = microseconds(0);
    // Before the player knows the duration there is no end to hold the target at.
    if (m_estado.duration > microseconds(0) && alvo > m_estado.duration)
        alvo = m_estado.duration;
    m_alvoSeek = alvo;
    emit seekMudou();
    if (m_overlayVisivel)
        reiniciarPeriodoOverlay();
    if (!m_seekTimer) {
        m_seekTimer = relogio().criarAlarme();
        connect(m_seekTimer.get(), &Alarme::disparou, this, &TvPlayerScreenState::confirmarSeek);
    }
    m_seekTimer->parar();
    m_seekTimer->iniciar(esperaSeek, false);
}

void TvPlayerScreenState::confirmarSeek()
{
    if (m_seekTimer)
        m_seekTimer->parar();
    if (!m_alvoSeek || !mostrada())
        return;
    const microseconds alvo = *m_alvoSeek;
    if (m_exo)
        semEsperar(daVistaAtual(m_geracao, m_exo->seekTo(alvo)));
    m_alvoSeek.reset();
    // The time line shows where the video goes before the next reading says so.
    const ExoState antes = m_estado;
    m_estado.position = alvo;
    m_estado.ended = false;
    emit seekMudou();
    if (antes.position != alvo)
        emit posicaoMudou();
    if (antes.ended)
        emit leituraMudou();
}

void TvPlayerScreenState::soltouSeta()
{
    const bool acelerado = m_seekAcelerado;
    m_inicioSegurarMs.reset();
    m_seekAcelerado = false;
    // A single press waits for the next one; a hold let go means the target is where the user wants it.
    if (acelerado && m_alvoSeek)
        confirmarSeek();
}

void TvPlayerScreenState::cancelarSeek()
{
    if (m_seekTimer)
        m_seekTimer->parar();
    m_inicioSegurarMs.reset();
    m_seekAcelerado = false;
    if (!m_alvoSeek)
        return;
    m_alvoSeek.reset();
    emit seekMudou();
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
TELVIO_FOCO(FocoAinda, m_focoAinda)
TELVIO_FOCO(FocoContagem, m_focoContagem)
#undef TELVIO_FOCO

} // namespace telvio
