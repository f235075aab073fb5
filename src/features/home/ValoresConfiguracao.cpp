#include "features/home/ValoresConfiguracao.h"

#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "features/catalog/DialogoIdioma.h"
#include "features/home/OpcoesConfiguracao.h"

#include <QVariantMap>

namespace telvio {
namespace {

using Setter = void (*)(const QString&);

QList<ValorOpcao> valoresDe(const QString& chave)
{
    if (chave == QLatin1String("video_quality"))
        return opcoes::qualidade();
    if (chave == QLatin1String("video_render"))
        return opcoes::modoVideo();
    if (chave == QLatin1String("dolby_vision"))
        return opcoes::dolbyVision();
    if (chave == QLatin1String("audio_saida"))
        return opcoes::audioSaida();
    if (chave == QLatin1String("preferred_version"))
        return opcoes::versaoPreferida();
    if (chave == QLatin1String("subtitle_size"))
        return opcoes::tamanhoLegenda();
    if (chave == QLatin1String("subtitle_color"))
        return opcoes::corLegenda();
    return {};
}

Setter setterDe(const QString& chave)
{
    if (chave == QLatin1String("video_quality"))
        return &AppSettings::setVideoQuality;
    if (chave == QLatin1String("video_render"))
        return &AppSettings::setVideoRender;
    if (chave == QLatin1String("dolby_vision"))
        return &AppSettings::setDolbyVision;
    if (chave == QLatin1String("audio_saida"))
        return &AppSettings::setAudioSaida;
    if (chave == QLatin1String("preferred_version"))
        return &AppSettings::setPreferredVersion;
    if (chave == QLatin1String("subtitle_size"))
        return &AppSettings::setSubtitleSize;
    if (chave == QLatin1String("subtitle_color"))
        return &AppSettings::setSubtitleColor;
    return nullptr;
}

} // namespace

ValoresConfiguracao::ValoresConfiguracao(QObject* parent)
    : QObject(parent), m_pularAbertura(AppSettings::autoSkipIntro()), m_pularCreditos(AppSettings::autoSkipCredits())
{
    m_valores = {{"video_quality", AppSettings::videoQuality()},   {"preferred_version", AppSettings::preferredVersion()},
                 {"subtitle_size", AppSettings::subtitleSize()},   {"subtitle_color", AppSettings::subtitleColor()},
                 {"video_render", AppSettings::videoRender()},     {"dolby_vision", AppSettings::dolbyVision()},
                 {"audio_saida", AppSettings::audioSaida()}};
}

QString ValoresConfiguracao::versaoApp() const
{
    return globais().versaoApp;
}

bool ValoresConfiguracao::ligado(const QString& chave) const
{
    return chave == QLatin1String("auto_skip_intro") ? m_pularAbertura : m_pularCreditos;
}

void ValoresConfiguracao::ligar(const QString& chave, bool valor)
{
    if (chave == QLatin1String("auto_skip_intro")) {
        AppSettings::setAutoSkipIntro(valor);
        m_pularAbertura = valor;
    } else if (chave == QLatin1String("auto_skip_credits")) {
        AppSettings::setAutoSkipCredits(valor);
        m_pularCreditos = valor;
    } else {
        return;
    }
    ++m_versao;
    emit mudou();
}

QString ValoresConfiguracao::valor(const QString& chave) const
{
    return m_valores.value(chave);
}

void ValoresConfiguracao::definir(const QString& chave, const QString& valor)
{
    const Setter setter = setterDe(chave);
    if (!setter || valor.isEmpty())
        return;
    setter(valor);
    m_valores.insert(chave, valor);
    ++m_versao;
    emit mudou();
}

QVariantList ValoresConfiguracao::opcoes(const QString& chave)
{
    QVariantList lista;
    for (const ValorOpcao& v : valoresDe(chave))
        lista << QVariantMap{{"valor", v.valor}, {"rotulo", v.longo}};
    return lista;
}

void ValoresConfiguracao::abrirIdiomaPadrao(Navegacao* de)
{
    if (!de)
        return;
    semEsperar(showLangPrefDialog(
        *de, []() -> QCoro::Task<std::optional<LangPref>> { co_return LangPrefs::global(); },
        [](std::optional<LangPref> escolha) -> QCoro::Task<void> {
            LangPrefs::setGlobal(escolha);
            co_return;
        },
        QStringLiteral("Idioma padrão"), QStringLiteral("Automático")));
}

} // namespace telvio
