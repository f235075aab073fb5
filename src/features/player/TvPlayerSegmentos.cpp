// The TV player's intro and credits segments, the skip and next-episode
// countdowns, "Ainda está assistindo?", the switch to another episode (the
// new player opens see-through above this one, which plays on until the new
// one shows its picture) and the season's episodes for the episodes menu.
#include "features/player/TvPlayerScreen.h"
#include "features/player/TituloDoItem.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"

#include <QQuickItem>
#include <algorithm>

namespace telvio {

namespace {

using std::chrono::microseconds;

// Stops an alarm and lets it go once its own report has returned: the report
// may be what got here.
void soltarAlarmeTv(std::unique_ptr<Alarme>& alarme)
{
    if (!alarme)
        return;
    alarme->parar();
    alarme.release()->deleteLater();
}

bool mesmoSegmentoTv(const std::optional<JfSegment>& a, const std::optional<JfSegment>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->type == b->type && a->start == b->start && a->end == b->end;
}

// Credits that end this close to the end of the video leave nothing to see.
constexpr microseconds margemDoFim{10000000};

} // namespace

void TvPlayerScreenState::ligarSegmentos()
{
    connect(this, &TvPlayerScreenState::tratarSegmentos, this, &TvPlayerScreenState::aoSegmentos);
    connect(this, &TvPlayerScreenState::tratarFim, this, &TvPlayerScreenState::aoFim);
}

void TvPlayerScreenState::encerrarSegmentos()
{
    soltarAlarmeTv(m_puloTimer);
    soltarAlarmeTv(m_contagemTimer);
}

bool TvPlayerScreenState::segmentoPulavel() const
{
    return m_segmentoAtual && (m_segmentoAtual->isIntro() || !m_proximo);
}

bool TvPlayerScreenState::segmentoAtualEhAbertura() const
{
    return m_segmentoAtual && m_segmentoAtual->isIntro();
}

bool TvPlayerScreenState::pulandoEhAbertura() const
{
    return m_pulando && m_pulando->isIntro();
}

QString TvPlayerScreenState::linhaProximo() const
{
    return m_proximo ? linhaDoEpisodio(*m_proximo) : QString();
}

void TvPlayerScreenState::aoSegmentos(microseconds posicao)
{
    if (!mostrada())
        return;
    std::optional<JfSegment> achado;
    for (const JfSegment& s : m_segmentos) {
        if (s.contains(posicao)) {
            achado = s;
            break;
        }
    }
    const bool tratado = achado && std::any_of(m_segmentosTratados.cbegin(), m_segmentosTratados.cend(),
                                               [&](const JfSegment& t) { return mesmoSegmentoTv(t, achado); });
    if (achado && !tratado) {
        if (!achado->isIntro() && m_proximo) {
            // Credits lead to the next episode, unless something else already
            // speaks of it: its countdown, the pause, a switch under way.
            if (!m_aindaAssistindo && !m_contagem && !m_trocando) {
                m_segmentosTratados.append(*achado);
                iniciarPulo(*achado, m_autoPularCreditos ? puloCreditosAuto : puloCreditosManual);
            }
        } else if (achado->isIntro() && m_autoPularAbertura) {
            m_segmentosTratados.append(*achado);
            iniciarPulo(*achado);
            // The countdown's pill stands for the intro; the offer follows at the next reading.
            return;
        }
    }
    if (!mesmoSegmentoTv(achado, m_segmentoAtual)) {
        m_segmentoAtual = achado;
        emit segmentosMudaram();
    }
}

void TvPlayerScreenState::iniciarPulo(const JfSegment& segmento, int segundos)
{
    soltarAlarmeTv(m_puloTimer);
    m_pulando = segmento;
    m_puloRestante = segundos;
    m_puloTotal = segundos;
    emit segmentosMudaram();
    m_puloTimer = relogio().criarAlarme();
    connect(m_puloTimer.get(), &Alarme::disparou, this, [this, segmento] { tickPulo(segmento); });
    m_puloTimer->iniciar(std::chrono::seconds(1), true);
}

void TvPlayerScreenState::tickPulo(const JfSegment& segmento)
{
    if (!mostrada()) {
        soltarAlarmeTv(m_puloTimer);
        return;
    }
    // Seeking out of the segment, or playing past it, calls the skip off.
    if (!segmento.contains(m_estado.position)) {
        cancelarPulo();
        return;
    }
    const int restante = m_puloRestante.value_or(1) - 1;
    if (restante > 0) {
        m_puloRestante = restante;
        emit segmentosMudaram();
        return;
    }
    cancelarPulo();
    pularSegmento(segmento, true);
}

void TvPlayerScreenState::cancelarPulo()
{
    soltarAlarmeTv(m_puloTimer);
    // The segment stays handled: its countdown does not come back.
    if (mostrada() && m_pulando) {
        m_pulando.reset();
        m_puloRestante.reset();
        emit segmentosMudaram();
    }
}

void TvPlayerScreenState::pularSegmento(const JfSegment& segmento, bool automatico)
{
    cancelarPulo();
    if (!mostrada())
        return;
    if (segmento.isIntro() || !m_proximo) {
        const microseconds duracao = m_estado.duration;
        if (!segmento.isIntro() && duracao > microseconds(0) && segmento.end >= duracao - margemDoFim) {
            fecharPlayer();
            return;
        }
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->seekTo(segmento.end)));
        m_segmentoAtual.reset();
        emit segmentosMudaram();
        return;
    }
    if (!automatico) {
        tocarProximo();
    } else if (m_args.seguidos + 1 < seguidosMaximo) {
        tocarProximo(true);
    } else {
        // Nobody touched the remote for a while: stop on the credits and ask.
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->pause()));
        m_aindaAssistindo = true;
        emit segmentosMudaram();
        focarDepois(focoAinda());
    }
}

void TvPlayerScreenState::aoFim()
{
    // Once per player: seeking back after a cancelled countdown and reaching
    // the end again leaves the player where it is.
    if (!mostrada() || m_trocando || m_fimTratado)
        return;
    m_fimTratado = true;
    if (m_aindaAssistindo)
        return;
    if (!m_proximo) {
        fecharPlayer();
        return;
    }
    iniciarContagem();
}

void TvPlayerScreenState::iniciarContagem()
{
    // The video is over: there is nothing left to skip.
    cancelarPulo();
    m_contagem = contagemProximo;
    emit segmentosMudaram();
    focarDepois(focoContagem());
    soltarAlarmeTv(m_contagemTimer);
    m_contagemTimer = relogio().criarAlarme();
    connect(m_contagemTimer.get(), &Alarme::disparou, this, &TvPlayerScreenState::tickContagem);
    m_contagemTimer->iniciar(std::chrono::seconds(1), true);
}

void TvPlayerScreenState::tickContagem()
{
    const int restante = m_contagem.value_or(0);
    if (restante <= 1) {
        soltarAlarmeTv(m_contagemTimer);
        if (m_args.seguidos + 1 < seguidosMaximo) {
            tocarProximo(true);
        } else if (mostrada()) {
            // The video has ended: nothing to pause.
            m_contagem.reset();
            m_aindaAssistindo = true;
            emit segmentosMudaram();
            focarDepois(focoAinda());
        }
        return;
    }
    if (mostrada()) {
        m_contagem = restante - 1;
        emit segmentosMudaram();
    }
}

void TvPlayerScreenState::cancelarContagem()
{
    soltarAlarmeTv(m_contagemTimer);
    if (!mostrada())
        return;
    m_contagem.reset();
    emit segmentosMudaram();
    retomarFoco();
}

void TvPlayerScreenState::continuarAssistindo()
{
    if (!mostrada())
        return;
    m_aindaAssistindo = false;
    emit segmentosMudaram();
    tocarProximo();
}

void TvPlayerScreenState::sairDoPlayer()
{
    if (!mostrada())
        return;
    if (!podeVoltar()) {
        aoVoltarRecusado();
        return;
    }
    if (Navegacao* navegacao = this->navegacao())
        navegacao->fechar();
}

void TvPlayerScreenState::fecharPlayer()
{
    if (!mostrada())
        return;
    if (Navegacao* navegacao = this->navegacao())
        navegacao->fechar();
}

void TvPlayerScreenState::tocarProximo(bool automatico)
{
    if (m_proximo)
        trocarPara(*m_proximo, automatico ? m_args.seguidos + 1 : 0);
}

void TvPlayerScreenState::trocarPara(const JfItem& episodio, int seguidos)
{
    Navegacao* navegacao = this->navegacao();
    if (m_trocando || !mostrada() || !navegacao)
        return;
    m_trocando = true;
    soltarAlarmeTv(m_contagemTimer);
    cancelarPulo();
    emit segmentosMudaram();

    TvPlayerScreen novo;
    novo.client = m_args.client;
    novo.item = episodio;
    novo.sourceId = episodio.versaoNaQualidade(m_args.item.versao4k(m_args.sourceId));
    novo.seguidos = seguidos;
    // The new player may become ready after this one is gone (a remote stop,
    // a close from under it): then there is nobody to hand over.
    novo.aoPronto = [eu = QPointer<TvPlayerScreenState>(this)] {
        if (eu)
            eu->entregarTroca();
    };
    QQuickItem* pagina = novo.criar(*navegacao);
    if (!pagina) {
        // Nothing opened: this player simply plays on, the countdown that
        // asked for the switch over.
        m_trocando = false;
        m_contagem.reset();
        emit segmentosMudaram();
        return;
    }
    QCoro::Task<QVariant> aberta = navegacao->abrir(pagina);
    semEsperar(aguardarTroca(std::move(aberta)));
}

QCoro::Task<void> TvPlayerScreenState::aguardarTroca(QCoro::Task<QVariant> aberta)
{
    auto vivo = guardar(this);
    co_await std::move(aberta);
    // The new player left before it showed a picture: this one is still the
    // one playing, and takes the remote back.
    if (!vivo || !mostrada() || m_substituido)
        co_return;
    m_trocando = false;
    // A countdown that ran out into the switch is over with it: its card
    // would keep every key from the video.
    m_contagem.reset();
    emit segmentosMudaram();
    retomarFoco();
}

void TvPlayerScreenState::entregarTroca()
{
    // A new player that was closed has nothing to take over.
    if (m_substituido || !m_trocando || !mostrada())
        return;
    m_substituido = true;
    if (m_estadoTimer)
        m_estadoTimer->parar();
    semEsperar(pausarESair());
}

QCoro::Task<void> TvPlayerScreenState::pausarESair()
{
    auto vivo = guardar(this);
    // The pause reaches the native player before its view goes with the page:
    // no sound of the old episode over the new one.
    if (m_exo) {
        auto pausa = daVistaAtual(m_geracao, m_exo->pause());
        try {
            co_await std::move(pausa);
        } catch (...) {
            // This player leaves anyway.
        }
    }
    // Leaving the stack disposes this player: its stop report and clean-up.
    if (!vivo)
        co_return;
    if (Navegacao* navegacao = this->navegacao())
        navegacao->fechar();
}

QCoro::Task<void> TvPlayerScreenState::carregarEpisodios()
{
    if (!mostrada())
        co_return;
    const JfItem& item = m_args.item;
    // Once per player: opening the menu again only brings the playing episode into view.
    if (!item.seriesId || !item.seasonId || !m_episodios->linhas().isEmpty() || m_carregandoEpisodios) {
        rolarEps();
        co_return;
    }
    auto vivo = guardar(this);
    m_carregandoEpisodios = true;
    emit segmentosMudaram();
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const QString serie = *item.seriesId;
    const QString temporada = *item.seasonId;
    try {
        auto doCache = cliente->episodesFromCache(serie, temporada);
        const std::optional<QList<JfItem>> guardados = co_await std::move(doCache);
        if (!vivo)
            co_return;
        if (guardados && !guardados->isEmpty() && mostrada())
            aplicarEpisodios(*guardados);
        auto doServidor = cliente->episodes(serie, temporada);
        const QList<JfItem> frescos = co_await std::move(doServidor);
        if (!vivo)
            co_return;
        if (mostrada() && !frescos.isEmpty())
            aplicarEpisodios(frescos);
    } catch (...) {
        // The menu keeps what the cache gave, or stays empty; nothing to report.
    }
    if (!vivo || !mostrada())
        co_return;
    m_carregandoEpisodios = false;
    emit segmentosMudaram();
}

void TvPlayerScreenState::aplicarEpisodios(const QList<JfItem>& lista)
{
    const bool estavaVazia = m_episodios->linhas().isEmpty();
    m_episodios->definir(lista);
    if (m_menu == QStringLiteral("eps")) {
        // The first list puts the cursor on the playing episode; a fresher
        // one keeps it where the user left it.
        if (estavaVazia)
            m_cursorMenu = indiceAtualDoMenu();
        else
            m_cursorMenu = std::clamp(m_cursorMenu, 0, std::max(0, int(lista.size()) - 1));
        emit menuMudou();
    }
    rolarEps();
}

} // namespace telvio
