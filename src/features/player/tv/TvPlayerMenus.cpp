// What the TV player's menus act on that is the player's: the track picked
// in a menu (and the language remembered with it) and the picture's fit.
#include "features/player/tv/TvPlayerScreenState.h"

#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"

#include <algorithm>

namespace telvio {

QCoro::Task<void> TvPlayerScreenState::confirmarFaixa()
{
    auto vivo = guardar(this);
    const QList<LinhaFaixaTv> linhas = m_menus->faixasMenu();
    if (linhas.isEmpty()) {
        m_menus->fecharMenu();
        co_return;
    }
    const int grupo = linhas.at(std::clamp(m_menus->cursorMenu(), 0, int(linhas.size()) - 1)).grupo;
    const bool audio = m_menus->menu() == MenusTvPlayer::Menu::Audio;
    const JfItem item = m_args.item;
    const QList<ExoTrack>& faixas = audio ? m_faixasAudio : m_faixasLegenda;
    const auto achada = std::find_if(faixas.cbegin(), faixas.cend(), [grupo](const ExoTrack& f) { return f.group == grupo; });
    const std::optional<ExoTrack> faixa = achada == faixas.cend() ? std::nullopt : std::optional<ExoTrack>(*achada);

    // The choice shows at once; the native player follows.
    const std::optional<int> audioAntes = m_audioSelecionado;
    const int legendaAntes = m_legendaSelecionada;
    if (audio)
        m_audioSelecionado = grupo;
    else
        m_legendaSelecionada = grupo;
    emit m_menus->mudou();
    m_menus->fecharMenu();

    if (m_faixasDaFonte) {
        // The converted stream holds one audio and its subtitle in the
        // picture: another pick is another conversion.
        auto reabertura = escolherNaConversao(audio, grupo);
        co_await std::move(reabertura);
        if (!vivo)
            co_return;
    } else if (m_exo) {
        const int geracao = m_geracao;
        try {
            auto chamada = daVistaAtual(geracao, audio ? m_exo->setAudio(grupo) : m_exo->setSubtitle(grupo));
            co_await std::move(chamada);
        } catch (...) {
            // The track did not change: the mark goes back to the one that plays.
            if (vivo && daVista(geracao)) {
                if (audio)
                    m_audioSelecionado = audioAntes;
                else
                    m_legendaSelecionada = legendaAntes;
                emit m_menus->mudou();
            }
            throw;
        }
        if (!vivo)
            co_return;
    }

    if (audio) {
        if (faixa)
            LangPrefs::rememberFromPlayback(item, LangPrefs::canonical(faixa->lang), std::nullopt);
    } else if (grupo == -1) {
        LangPrefs::rememberFromPlayback(item, std::nullopt, QStringLiteral("off"));
    } else if (faixa) {
        const QString sub = LangPrefs::canonical(faixa->lang) + (faixa->forced ? QStringLiteral("-forced") : QString());
        LangPrefs::rememberFromPlayback(item, std::nullopt, sub);
    }
}

void TvPlayerScreenState::definirAjusteTela(const QString& ajuste)
{
    m_ajusteTela = ajuste;
    emit mudou();
    if (m_exo)
        semEsperar(daVistaAtual(m_geracao, m_exo->setResizeMode(ajuste)));
    // Later players open with it.
    AppSettings::setVideoFit(ajuste);
}

} // namespace telvio
