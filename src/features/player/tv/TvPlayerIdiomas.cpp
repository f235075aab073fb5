// The TV player's language tracks: the user's remembered languages applied to
// the native player's tracks, and the copy of its track lists the menus read.
#include "features/player/tv/TvPlayerScreenState.h"

#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/media/EscolhaFaixa.h"
#include "core/settings/LangPrefs.h"

namespace telvio {
namespace {

QList<FaixaCandidata> candidatas(const QList<ExoTrack>& faixas)
{
    QList<FaixaCandidata> lista;
    lista.reserve(faixas.size());
    for (const ExoTrack& f : faixas)
        lista << FaixaCandidata{f.lang, f.forced};
    return lista;
}

std::optional<int> grupoMarcado(const QList<ExoTrack>& faixas)
{
    for (const ExoTrack& f : faixas) {
        if (f.selected)
            return f.group;
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<void> TvPlayerScreenState::idiomasEFaixas(int geracao)
{
    auto vivo = guardar(this);
    // A conversion already carries the languages chosen, and the menus list
    // the source's streams.
    if (m_faixasDaFonte)
        co_return;
    auto aplicar = aplicarPreferenciasDeIdioma(geracao);
    const bool esperou = co_await std::move(aplicar);
    if (!vivo || !daVista(geracao))
        co_return;
    auto leitura = atualizarFaixas();
    co_await std::move(leitura);
    // Without a preference nothing has waited for the tracks: a host that
    // lists them late would leave the menus and the pill empty for good.
    for (int vez = 1; !esperou && vez < leiturasDeFaixas; ++vez) {
        if (!vivo || !daVista(geracao) || !m_faixasAudio.isEmpty())
            co_return;
        co_await esperar(intervaloFaixas);
        if (!vivo || !daVista(geracao))
            co_return;
        auto outra = atualizarFaixas();
        co_await std::move(outra);
    }
}

QCoro::Task<ExoTracks> TvPlayerScreenState::esperarFaixas(int geracao)
{
    auto vivo = guardar(this);
    // The native player lists its tracks some time after the open.
    ExoTracks faixas;
    for (int leitura = 0; leitura < leiturasDeFaixas; ++leitura) {
        co_await esperar(intervaloFaixas);
        if (!vivo || !daVista(geracao))
            co_return faixas;
        auto pedido = m_exo->tracks();
        faixas = co_await std::move(pedido);
        if (!vivo || !daVista(geracao) || !faixas.audio.isEmpty())
            co_return faixas;
    }
    co_return faixas;
}

QCoro::Task<bool> TvPlayerScreenState::aplicarPreferenciasDeIdioma(int geracao)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const JfItem item = m_args.item;
    auto busca = LangPrefs::resolve(item, *cliente);
    const std::optional<LangPref> preferencia = co_await std::move(busca);
    if (!vivo || !daVista(geracao) || !preferencia || preferencia->vazia())
        co_return false;

    auto espera = esperarFaixas(geracao);
    const ExoTracks faixas = co_await std::move(espera);
    if (!vivo || !daVista(geracao) || m_faixasDaFonte)
        co_return true;

    if (preferencia->audio && !faixas.audio.isEmpty()) {
        const EscolhaFaixa audio = escolherAudio(candidatas(faixas.audio), preferencia->audio);
        if (audio.tipo == EscolhaFaixa::Tipo::Faixa) {
            auto escolha = m_exo->setAudio(faixas.audio[audio.indice].group);
            co_await std::move(escolha);
            if (!vivo || !daVista(geracao))
                co_return true;
        }
    }
    if (preferencia->sub) {
        const EscolhaFaixa legenda =
            escolherLegenda(candidatas(faixas.subtitle), preferencia->sub, ForcadaSemIdioma::MesmoIdioma);
        std::optional<int> grupo;
        if (legenda.tipo == EscolhaFaixa::Tipo::Desligar)
            grupo = -1;
        else if (legenda.tipo == EscolhaFaixa::Tipo::Faixa)
            grupo = faixas.subtitle[legenda.indice].group;
        if (grupo) {
            auto escolha = m_exo->setSubtitle(*grupo);
            co_await std::move(escolha);
        }
    }
    co_return true;
}

QCoro::Task<void> TvPlayerScreenState::atualizarFaixas()
{
    auto vivo = guardar(this);
    if (!m_exo || m_faixasDaFonte)
        co_return;
    const int geracao = m_geracao;
    auto pedido = m_exo->tracks();
    const ExoTracks faixas = co_await std::move(pedido);
    // A conversion that opened meanwhile lists the source's streams.
    if (!vivo || !daVista(geracao) || m_faixasDaFonte)
        co_return;
    const bool nenhumaAntes = m_faixasAudio.isEmpty() && m_faixasLegenda.isEmpty();
    m_faixasAudio = faixas.audio;
    m_faixasLegenda = faixas.subtitle;
    if (const std::optional<int> audio = grupoMarcado(m_faixasAudio))
        m_audioSelecionado = audio;
    else if (!m_audioSelecionado)
        m_audioSelecionado = m_faixasAudio.isEmpty() ? std::nullopt : std::optional<int>(m_faixasAudio.first().group);
    if (const std::optional<int> legenda = grupoMarcado(m_faixasLegenda))
        m_legendaSelecionada = *legenda;
    // A track menu opened before the lists came stands on what plays.
    if (nenhumaAntes)
        m_menus->aoFaixasNovas();
    emit mudou();
}

} // namespace telvio
