// What the TV player does with its segment and next-episode rules: the
// countdown card's and the pause's focus, the switch to another episode (the
// new player opens see-through above this one, which plays on until the new
// one shows its picture) and the season's episodes for the episodes menu.
#include "features/player/tv/TvPlayerScreenState.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"

#include <QQuickItem>
#include <algorithm>

namespace telvio {

using std::chrono::microseconds;

void TvPlayerScreenState::ligarSegmentos()
{
    RegrasSegmentos& regras = m_segmentos->regras();
    connect(&regras, &RegrasSegmentos::buscarPedido, this, [this](microseconds para) {
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->seekTo(para)));
    });
    connect(&regras, &RegrasSegmentos::fecharPedido, this, &TvPlayerScreenState::fecharPlayer);
    // Streams and downloaded files alike close at their end without a next episode.
    connect(&regras, &RegrasSegmentos::fimSemProximo, this, &TvPlayerScreenState::fecharPlayer);
    connect(&regras, &RegrasSegmentos::proximoPedido, this, &TvPlayerScreenState::tocarProximo);
    connect(&regras, &RegrasSegmentos::pausaPedida, this, [this] {
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->pause()));
    });
}

void TvPlayerScreenState::encerrarSegmentos()
{
    m_segmentos->regras().encerrar();
}

void TvPlayerScreenState::aoSegmentos(microseconds posicao)
{
    if (!mostrada())
        return;
    m_segmentos->regras().definirDuracao(m_estado.duration);
    m_segmentos->regras().aoPosicao(posicao);
}

void TvPlayerScreenState::aoFim()
{
    if (mostrada())
        m_segmentos->regras().aoFim();
}

void TvPlayerScreenState::cancelarContagem()
{
    m_segmentos->regras().cancelarContagem();
    if (mostrada())
        retomarFoco();
}

void TvPlayerScreenState::continuarAssistindo()
{
    if (mostrada())
        m_segmentos->regras().continuarAssistindo();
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
    if (const std::optional<JfItem>& proximo = m_segmentos->proximo())
        trocarPara(*proximo, automatico ? m_args.seguidos + 1 : 0);
}

void TvPlayerScreenState::trocarPara(const JfItem& episodio, int seguidos)
{
    Navegacao* navegacao = this->navegacao();
    if (!mostrada() || !navegacao || !m_segmentos->regras().comecarTroca())
        return;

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
        m_segmentos->regras().desfazerTroca();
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
    // A countdown that ran out into the switch is over with it: its card
    // would keep every key from the video.
    m_segmentos->regras().desfazerTroca();
    retomarFoco();
}

void TvPlayerScreenState::entregarTroca()
{
    // A new player that was closed has nothing to take over.
    if (m_substituido || !m_segmentos->trocando() || !mostrada())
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
        m_menus->rolarEps();
        co_return;
    }
    auto vivo = guardar(this);
    m_carregandoEpisodios = true;
    emit episodiosMudaram();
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
    emit episodiosMudaram();
}

void TvPlayerScreenState::aplicarEpisodios(const QList<JfItem>& lista)
{
    const bool estavaVazia = m_episodios->linhas().isEmpty();
    m_episodios->definir(lista);
    m_menus->aoEpisodios(estavaVazia);
}

} // namespace telvio
