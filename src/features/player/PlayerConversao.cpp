// A stream the server converts carries one audio track and, unless told, no
// subtitle: the page names the audio and a subtitle to burn in by the
// server's stream index, adds a text subtitle beside the stream itself, and
// reopens the stream where it was when what it must carry changes.
#include "features/player/PlayerScreen.h"

#include "core/async/Guarda.h"
#include "core/settings/LangPrefs.h"
#include "motor/MotorMpv.h"

#include <QJsonObject>
#include <algorithm>

namespace telvio {

namespace {

const JfTrack* comIndice(const QList<JfTrack>& faixas, std::optional<int> indice)
{
    const auto it = std::find_if(faixas.begin(), faixas.end(), [&](const JfTrack& f) { return indice && f.index == indice; });
    return it == faixas.end() ? nullptr : &*it;
}

QJsonObject entrada(const JfTrack& f, const QString& tipo, bool selecionada)
{
    QJsonObject o{{QStringLiteral("id"), *f.index},          {QStringLiteral("type"), tipo},
                  {QStringLiteral("title"), f.rotulo},        {QStringLiteral("forced"), f.forced},
                  {QStringLiteral("default"), f.isDefault},   {QStringLiteral("selected"), selecionada}};
    if (f.language)
        o.insert(QStringLiteral("lang"), *f.language);
    return o;
}

} // namespace

QCoro::Task<void> PlayerScreenState::prepararConversao()
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    if (m_args.item.mediaSources.isEmpty()) {
        try {
            JfItem completo = co_await cliente->item(m_args.item.id);
            if (!vivo || m_encerrado)
                co_return;
            m_args.item.mediaSources = completo.mediaSources;
        } catch (...) {
            // Without its tracks the server converts with its own choice.
            co_return;
        }
    }
    const QList<JfVersion>& fontes = m_args.item.mediaSources;
    // Without a version named, the server converts its first.
    const auto versao = std::find_if(fontes.begin(), fontes.end(),
                                     [this](const JfVersion& v) { return !m_args.sourceId || v.id == *m_args.sourceId; });
    const auto temIndice = [](const QList<JfTrack>& faixas) {
        return std::any_of(faixas.begin(), faixas.end(), [](const JfTrack& f) { return f.index.has_value(); });
    };
    // Tracks without the server's numbers cannot be named: the server's own choice, the engine's list.
    if (versao == fontes.end() || (!temIndice(versao->audios) && !temIndice(versao->legendas)))
        co_return;
    const JfVersion escolhida = *versao;
    const JfItem item = m_args.item;
    try {
        std::optional<LangPref> preferencia = co_await LangPrefs::resolve(item, *cliente);
        if (!vivo || m_encerrado)
            co_return;
        m_preferenciaConversao = std::move(preferencia);
    } catch (...) {
        if (!vivo || m_encerrado)
            co_return;
    }
    m_versaoConvertida = escolhida;
    recalcularConversao();
}

void PlayerScreenState::recalcularConversao()
{
    if (!m_versaoConvertida)
        return;
    m_faixasConvertidas =
        escolherFaixasDaConversao(m_versaoConvertida->audios, m_versaoConvertida->legendas, m_preferenciaConversao,
                                  m_escolhaManual, ForcadaSemIdioma::QualquerIdioma, EntregaLegenda::TextoAParte);
}

FaixasConvertidas PlayerScreenState::faixasDoEndereco() const
{
    if (!convertido())
        return {};
    return {m_faixasConvertidas.audio, m_faixasConvertidas.legendaGravada()};
}

// The subtitle goes in once the stream has loaded: libmpv adds tracks to an open file only.
void PlayerScreenState::legendaAoCarregar()
{
    disconnect(m_legendaAoCarregar);
    if (!m_player || !convertido() || !m_faixasConvertidas.legendaAParte)
        return;
    const JfTrack* faixa = comIndice(m_versaoConvertida->legendas, m_faixasConvertidas.legenda);
    if (!faixa)
        return;
    const QString endereco = m_args.client->subtitleUrl(m_args.item.id, m_versaoConvertida->id, *faixa->index);
    const QString titulo = faixa->rotulo;
    const std::optional<QString> idioma = faixa->language;
    m_legendaAoCarregar = connect(m_player, &MotorMpv::arquivoCarregado, this, [this, endereco, titulo, idioma] {
        disconnect(m_legendaAoCarregar);
        if (m_player && m_player->disponivel())
            m_player->adicionarLegenda(endereco, titulo, idioma);
    });
}

QCoro::Task<void> PlayerScreenState::abrirNoMotor(QString endereco, std::optional<double> inicio)
{
    auto vivo = guardar(this);
    legendaAoCarregar();
    try {
        co_await m_player->abrir(endereco, inicio);
    } catch (...) {
        // A page that closed meanwhile has nothing to say.
        if (!vivo || m_encerrado)
            co_return;
        falhar(QString());
        throw;
    }
}

QCoro::Task<void> PlayerScreenState::reabrirConvertido()
{
    auto vivo = guardar(this);
    if (!m_player || !m_player->disponivel() || m_encerrado)
        co_return;
    const double posicao = m_player->posicao();
    const bool pausado = m_player->pausado();
    const QString endereco = escolherStream();
    std::optional<double> inicio;
    if (posicao > 0)
        inicio = posicao;
    auto abertura = abrirNoMotor(endereco, inicio);
    co_await std::move(abertura);
    if (!vivo || m_encerrado || !m_player)
        co_return;
    if (pausado)
        m_player->pausar();
}

QJsonArray PlayerScreenState::faixasParaPaineis()
{
    if (!convertido())
        return m_player && m_player->disponivel() ? m_player->lerListaFaixas() : QJsonArray{};
    QJsonArray lista;
    for (const JfTrack& f : m_versaoConvertida->audios) {
        if (f.index)
            lista.append(entrada(f, QStringLiteral("audio"), f.index == m_faixasConvertidas.audio));
    }
    for (const JfTrack& f : m_versaoConvertida->legendas) {
        if (f.index)
            lista.append(entrada(f, QStringLiteral("sub"), f.index == m_faixasConvertidas.legenda));
    }
    return lista;
}

QCoro::Task<void> PlayerScreenState::escolherFaixa(bool ehAudio, QString id)
{
    if (!m_player || !m_player->disponivel())
        co_return;
    if (!convertido()) {
        if (ehAudio)
            m_player->selecionarAudio(id);
        else
            m_player->selecionarLegenda(id);
        co_return;
    }
    bool numero = false;
    const int indice = id.toInt(&numero);
    if (ehAudio && !numero)
        co_return;
    const FaixasDaConversao antes = m_faixasConvertidas;
    // A pick of one kind keeps the other as it plays.
    m_escolhaManual.audio = ehAudio ? std::optional<int>(indice) : antes.audio;
    m_escolhaManual.legendaEscolhida = true;
    m_escolhaManual.legenda = ehAudio ? antes.legenda : (numero ? std::optional<int>(indice) : std::nullopt);
    recalcularConversao();
    const FaixasDaConversao& agora = m_faixasConvertidas;
    if (agora == antes)
        co_return;
    if (agora.audio != antes.audio || agora.legendaGravada() != antes.legendaGravada()) {
        co_await reabrirConvertido();
        co_return;
    }
    // Only the subtitle beside the stream changed: no reopening.
    if (agora.legendaAParte) {
        const JfTrack* faixa = comIndice(m_versaoConvertida->legendas, agora.legenda);
        if (faixa)
            m_player->adicionarLegenda(m_args.client->subtitleUrl(m_args.item.id, m_versaoConvertida->id, *faixa->index),
                                       faixa->rotulo, faixa->language);
    } else {
        m_player->selecionarLegenda(QStringLiteral("no"));
    }
}

} // namespace telvio
