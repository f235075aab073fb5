// The TV player's language tracks: the user's remembered languages applied to
// the native player's tracks, and the copy of its track lists the menus read.
#include "features/player/TvPlayerScreen.h"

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
    auto aplicar = aplicarPreferenciasDeIdioma(geracao);
    co_await std::move(aplicar);
    if (!vivo || !daVista(geracao))
        co_return;
    auto leitura = atualizarFaixas();
    co_await std::move(leitura);
}

QCoro::Task<void> TvPlayerScreenState::aplicarPreferenciasDeIdioma(int geracao)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const JfItem item = m_args.item;
    auto busca = LangPrefs::resolve(item, *cliente);
    const std::optional<LangPref> preferencia = co_await std::move(busca);
    if (!vivo || !daVista(geracao) || !preferencia || preferencia->vazia())
        co_return;

    // The native player lists its tracks some time after the open.
    ExoTracks faixas;
    for (int leitura = 0; leitura < leiturasDeFaixas; ++leitura) {
        co_await esperar(intervaloFaixas);
        if (!vivo || !daVista(geracao))
            co_return;
        auto pedido = m_exo->tracks();
        faixas = co_await std::move(pedido);
        if (!vivo || !daVista(geracao))
            co_return;
        if (!faixas.audio.isEmpty())
            break;
    }

    if (preferencia->audio && !faixas.audio.isEmpty()) {
        const EscolhaFaixa audio = escolherAudio(candidatas(faixas.audio), preferencia->audio);
        if (audio.tipo == EscolhaFaixa::Tipo::Faixa) {
            auto escolha = m_exo->setAudio(faixas.audio[audio.indice].group);
            co_await std::move(escolha);
            if (!vivo || !daVista(geracao))
                co_return;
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
}

QCoro::Task<void> TvPlayerScreenState::atualizarFaixas()
{
    auto vivo = guardar(this);
    if (!m_exo)
        co_return;
    const int geracao = m_geracao;
    auto pedido = m_exo->tracks();
    const ExoTracks faixas = co_await std::move(pedido);
    if (!vivo || !daVista(geracao))
        co_return;
    m_faixasAudio = faixas.audio;
    m_faixasLegenda = faixas.subtitle;
    if (const std::optional<int> audio = grupoMarcado(m_faixasAudio))
        m_audioSelecionado = audio;
    else if (!m_audioSelecionado)
        m_audioSelecionado = m_faixasAudio.isEmpty() ? std::nullopt : std::optional<int>(m_faixasAudio.first().group);
    if (const std::optional<int> legenda = grupoMarcado(m_faixasLegenda))
        m_legendaSelecionada = *legenda;
    emit mudou();
}

} // namespace telvio
