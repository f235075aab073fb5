// What the TV player's converted stream carries: the server encodes one audio
// stream and burns in the subtitle it is told, so the address names the audio
// and subtitle the user picked, else those of the remembered languages, else
// the source's own; the menus list the source's streams, and a new pick opens
// the stream again where it was.
#include "features/player/tv/TvPlayerScreenState.h"

#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Segredos.h"

#include <QLoggingCategory>

namespace telvio {

namespace {
Q_LOGGING_CATEGORY(logTvConversao, "telvio.player.tv.conversao")

// A stream of the source as the menus take a native track: its group is the
// server's index, which the conversion's address takes.
ExoTrack comoFaixa(const JfTrack& faixa, std::optional<int> tocando)
{
    // No label: the menus name a track from its language and flags, and the
    // version's own label is already such a name.
    ExoTrack t;
    t.group = *faixa.index;
    t.lang = faixa.language;
    t.forced = faixa.forced;
    t.sdh = faixa.surdos;
    t.selected = tocando == faixa.index;
    return t;
}

} // namespace

QCoro::Task<void> TvPlayerScreenState::lerFonte()
{
    auto vivo = guardar(this);
    if (m_fonteLida)
        co_return;
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const JfItem item = m_args.item;
    QList<JfVersion> fontes = item.mediaSources;
    if (fontes.isEmpty()) {
        // Items of the rows and the next episode come without their sources.
        try {
            auto leitura = cliente->item(item.id);
            const JfItem completo = co_await std::move(leitura);
            fontes = completo.mediaSources;
        } catch (...) {
            // Without the streams the server converts with its own choice.
        }
        if (!vivo)
            co_return;
    }
    std::optional<LangPref> preferencia;
    try {
        auto busca = LangPrefs::resolve(item, *cliente);
        preferencia = co_await std::move(busca);
    } catch (...) {
        // No remembered language: the source's own choice.
    }
    if (!vivo || m_fonteLida)
        co_return;
    m_fonteLida = true;
    m_preferenciaConversao = preferencia;
    // The server plays its first source when none is named.
    for (const JfVersion& v : std::as_const(fontes)) {
        if (!m_args.sourceId || v.id == *m_args.sourceId) {
            m_versao = v;
            break;
        }
    }
}

QCoro::Task<QString> TvPlayerScreenState::enderecoConvertido(int altura, int bitsPorSegundo)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    auto leitura = lerFonte();
    co_await std::move(leitura);
    if (!vivo)
        co_return QString();
    m_alturaConversao = altura;
    m_bitsConversao = bitsPorSegundo;
    m_faixasConvertidas = {};
    if (m_versao) {
        m_faixasConvertidas = escolherFaixasDaConversao(m_versao->audios, m_versao->legendas, m_preferenciaConversao,
                                                        m_escolhaManual, ForcadaSemIdioma::MesmoIdioma,
                                                        EntregaLegenda::SempreGravada);
    }
    const QString endereco =
        cliente->hlsUrl(m_args.item.id, altura, m_args.sourceId, m_playSessionId, bitsPorSegundo,
                        FaixasConvertidas{m_faixasConvertidas.audio, m_faixasConvertidas.legendaGravada()});
    listarFaixasDaFonte();
    co_return endereco;
}

void TvPlayerScreenState::listarFaixasDaFonte()
{
    // A source whose streams have no index cannot name them: the native
    // player's lists are what there is.
    QList<ExoTrack> audios;
    QList<ExoTrack> legendas;
    if (m_versao) {
        for (const JfTrack& f : std::as_const(m_versao->audios)) {
            if (f.index)
                audios << comoFaixa(f, m_faixasConvertidas.audio);
        }
        for (const JfTrack& f : std::as_const(m_versao->legendas)) {
            if (f.index)
                legendas << comoFaixa(f, m_faixasConvertidas.legenda);
        }
    }
    m_faixasDaFonte = !audios.isEmpty();
    if (!m_faixasDaFonte)
        return;
    m_faixasAudio = audios;
    m_faixasLegenda = legendas;
    m_audioSelecionado = m_faixasConvertidas.audio;
    m_legendaSelecionada = m_faixasConvertidas.legenda.value_or(-1);
    emit mudou();
}

QCoro::Task<void> TvPlayerScreenState::escolherNaConversao(bool audio, int indice)
{
    auto vivo = guardar(this);
    if (audio)
        m_escolhaManual.audio = indice;
    else {
        m_escolhaManual.legendaEscolhida = true;
        m_escolhaManual.legenda = indice < 0 ? std::nullopt : std::optional<int>(indice);
    }
    const FaixasDaConversao antes = m_faixasConvertidas;
    const int geracao = m_geracao;
    // Where the video is now, not where the last opening started.
    const std::optional<std::chrono::microseconds> posicao = m_posicaoTocada ? m_posicaoTocada : m_posicaoAbertura;
    auto pedido = enderecoConvertido(m_alturaConversao, m_bitsConversao);
    const QString endereco = co_await std::move(pedido);
    if (!vivo || !daVista(geracao) || m_faixasConvertidas == antes)
        co_return;
    m_url = endereco;
    qCInfo(logTvConversao).noquote() << "reopening with other tracks:" << mascararSegredos(endereco);
    auto abertura = abrirFluxo(geracao, endereco, posicao);
    co_await std::move(abertura);
}

} // namespace telvio
