/*
 * Builds the table of playback settings, each with its key, texts, values and a pair of functions
 * that read and save it. Values cross those functions as QString, so switches go through texto and
 * ligado and languages through idioma and salvarIdioma, while the other choices hand over the
 * AppSettings functions directly. tabela() makes a fresh table on each call; de() picks one entry
 * from it by key and lidas() reads the current value of them all.
 */
#include "features/home/TabelaConfiguracoes.h"

#include "core/Globais.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"

namespace telvio {
namespace {

using Ler = QString (*)();
using Salvar = void (*)(const QString&);

// A switch has an empty value list and no note, and its value is "true" or "false". Ler and Salvar
// are plain function pointers, so a lambda passed here can't capture anything.
Configuracao interruptor(const QString& chave, const QString& titulo, const QString& descricao, Ler ler,
                         Salvar salvar)
{
    return {chave, titulo, descricao, {}, std::nullopt, ler, salvar};
}

Configuracao escolha(const QString& chave, const QString& titulo, const QString& descricao,
                     QList<ValorOpcao> valores, std::optional<QString> nota, Ler ler, Salvar salvar)
{
    return {chave, titulo, descricao, std::move(valores), std::move(nota), ler, salvar};
}

// Anything but the exact text "true" counts as off, an empty string included. texto() writes the
// words read here, so the two must change together.
bool ligado(const QString& valor)
{
    return valor == QLatin1String("true");
}

// No preference is shown as "auto", which salvarIdioma turns back into none.
QString idioma(const std::optional<QString>& escolhido)
{
    return escolhido ? *escolhido : QStringLiteral("auto");
}

// One language of the device's choice; the other one stays. Neither set:
// the stored preference goes.
void salvarIdioma(const QString& valor, bool audio)
{
    // Starts from what is stored, so saving the audio language keeps the subtitle one, and the
    // reverse.
    LangPref escolha = LangPrefs::global().value_or(LangPref{});
    (audio ? escolha.audio : escolha.sub) =
        valor == QLatin1String("auto") ? std::nullopt : std::optional<QString>(valor);
    // With audio "por" and no subtitle language, saving "auto" for the audio leaves both unset, so
    // nullopt is passed and not an empty preference.
    LangPrefs::setGlobal(escolha.vazia() ? std::nullopt : std::optional<LangPref>(escolha));
}

} // namespace

namespace configuracoes {

QString texto(bool valor)
{
    return valor ? QStringLiteral("true") : QStringLiteral("false");
}

QList<Configuracao> tabela()
{
    // Worked out on each call from the globals as they are then, and used twice below: as the
    // description and as the note of the 4K choice.
    const QString nota = nota4k(globais().suporta4k, globais().capacidade4k);
    return {
        interruptor(
            "auto_skip_intro", "Pular aberturas automaticamente", "Sem botão: a abertura é pulada sozinha",
            [] { return texto(AppSettings::autoSkipIntro()); },
            [](const QString& v) { AppSettings::setAutoSkipIntro(ligado(v)); }),
        interruptor(
            "auto_skip_credits", "Pular créditos automaticamente", "Pula os créditos finais sozinho",
            [] { return texto(AppSettings::autoSkipCredits()); },
            [](const QString& v) { AppSettings::setAutoSkipCredits(ligado(v)); }),
        escolha("video_quality", "Qualidade de vídeo", "Abaixo da original o servidor converte na hora — use só se travar",
                opcoes::qualidade(), std::nullopt, &AppSettings::videoQuality, &AppSettings::setVideoQuality),
        escolha("preferred_version", "Quando houver versão 4K", nota, opcoes::versaoPreferida(), nota,
                &AppSettings::preferredVersion, &AppSettings::setPreferredVersion),
        escolha("video_render", "Modo de vídeo", "Se o som toca e a imagem não aparece, use o compatível",
                opcoes::modoVideo(), QStringLiteral("O app também troca sozinho quando percebe que ficou sem imagem."),
                &AppSettings::videoRender, &AppSettings::setVideoRender),
        escolha("dolby_vision", "Dolby Vision", "Desligue se o 4K tocar som mas a tela ficar preta",
                opcoes::dolbyVision(), QStringLiteral("Desligado, a imagem passa a vir em HDR10."),
                &AppSettings::dolbyVision, &AppSettings::setDolbyVision),
        escolha("audio_saida", "Áudio", "Use o compatível se o vídeo parar com erro de áudio", opcoes::audioSaida(),
                QStringLiteral("O app também troca sozinho quando percebe isso."), &AppSettings::audioSaida,
                &AppSettings::setAudioSaida),
        escolha("video_fit", "Ajuste da tela", "Como o vídeo ocupa a tela da TV", opcoes::ajusteTela(), std::nullopt,
                &AppSettings::videoFit, &AppSettings::setVideoFit),
        escolha(
            "idioma_audio", "Idioma do áudio", "Padrão deste aparelho", opcoes::idiomaAudio(), std::nullopt,
            [] {
                const std::optional<LangPref> global = LangPrefs::global();
                return idioma(global ? global->audio : std::nullopt);
            },
            [](const QString& v) { salvarIdioma(v, true); }),
        escolha(
            "idioma_legenda", "Legenda padrão", "Ex.: forçada em português aparece só quando o filme tem",
            opcoes::idiomaLegenda(), QStringLiteral("Cada série ou filme ainda pode ter a sua escolha."),
            [] {
                const std::optional<LangPref> global = LangPrefs::global();
                return idioma(global ? global->sub : std::nullopt);
            },
            [](const QString& v) { salvarIdioma(v, false); }),
        escolha("subtitle_size", "Tamanho", QString(), opcoes::tamanhoLegenda(), std::nullopt,
                &AppSettings::subtitleSize, &AppSettings::setSubtitleSize),
        escolha("subtitle_color", "Cor", QString(), opcoes::corLegenda(), std::nullopt, &AppSettings::subtitleColor,
                &AppSettings::setSubtitleColor),
    };
}

std::optional<Configuracao> de(const QString& chave)
{
    // The range-for keeps the temporary table alive through the loop, so the entry is moved out of
    // a list that is about to be dropped.
    for (Configuracao& c : tabela()) {
        if (c.chave == chave)
            return std::move(c);
    }
    return std::nullopt;
}

QHash<QString, QString> lidas()
{
    QHash<QString, QString> valores;
    // Each reader runs now, so the result is a snapshot that later saves don't alter. Keys must
    // stay unique: insert would replace an earlier value, while de() stops at the first match.
    for (const Configuracao& c : tabela())
        valores.insert(c.chave, c.ler());
    return valores;
}

} // namespace configuracoes
} // namespace telvio
