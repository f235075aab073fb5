/*
 * Chooses an audio or subtitle track from a stored preference, by position in the list given. Both
 * choosers test tracks in list order through `primeira` and compare languages through
 * `idiomaAceito`. When nothing fits, the engine's own pick stands.
 */
#include "core/media/EscolhaFaixa.h"

#include <QStringList>
#include <functional>

namespace telvio {
namespace {

// The groups are keyed by the preference, not the track: "por" accepts a "pt-br" track, but a
// preference of "pt" accepts only "pt".
QStringList aceitosPor(const QString& codigo)
{
    if (codigo == u"por")
        return {QStringLiteral("por"), QStringLiteral("pob"), QStringLiteral("pt"), QStringLiteral("pt-br"),
                QStringLiteral("ptbr")};
    if (codigo == u"eng")
        return {QStringLiteral("eng"), QStringLiteral("en")};
    if (codigo == u"jpn")
        return {QStringLiteral("jpn"), QStringLiteral("ja"), QStringLiteral("jp")};
    if (codigo == u"spa")
        return {QStringLiteral("spa"), QStringLiteral("es"), QStringLiteral("esp")};
    return {codigo};
}

EscolhaFaixa primeira(const QList<FaixaCandidata>& faixas, const std::function<bool(const FaixaCandidata&)>& serve)
{
    for (int i = 0; i < faixas.size(); ++i) {
        if (serve(faixas[i]))
            return EscolhaFaixa::faixa(i);
    }
    return EscolhaFaixa::doMotor();
}

} // namespace

bool idiomaAceito(const std::optional<QString>& idiomaDaFaixa, const QString& codigoPreferido)
{
    // A track without a language matches only an empty code.
    return aceitosPor(codigoPreferido.toLower()).contains(idiomaDaFaixa.value_or(QString()).toLower());
}

EscolhaFaixa escolherAudio(const QList<FaixaCandidata>& faixas, const std::optional<QString>& preferencia)
{
    if (!preferencia || faixas.isEmpty())
        return EscolhaFaixa::doMotor();
    // Index 0 exists here, since an empty list has already returned.
    if (*preferencia == u"original")
        return EscolhaFaixa::faixa(0);
    return primeira(faixas, [&](const FaixaCandidata& f) { return idiomaAceito(f.idioma, *preferencia); });
}

EscolhaFaixa escolherLegenda(const QList<FaixaCandidata>& faixas, const std::optional<QString>& preferencia,
                             ForcadaSemIdioma regra)
{
    if (!preferencia)
        return EscolhaFaixa::doMotor();
    if (*preferencia == u"off")
        return EscolhaFaixa::desligar();
    const QString sufixo = QStringLiteral("-forced");
    const bool querForcada = preferencia->endsWith(sufixo);
    // "por-forced" loses its seven-character suffix and leaves "por".
    const QString codigo = querForcada ? preferencia->chopped(sufixo.size()) : *preferencia;
    const auto noIdioma = [&](const FaixaCandidata& f) { return idiomaAceito(f.idioma, codigo); };

    // The forced flag must match both ways, so plain "por" passes over a forced track while a full
    // one exists.
    const EscolhaFaixa exata =
        primeira(faixas, [&](const FaixaCandidata& f) { return noIdioma(f) && f.forcada == querForcada; });
    if (exata.tipo == EscolhaFaixa::Tipo::Faixa)
        return exata;
    if (querForcada && regra == ForcadaSemIdioma::QualquerIdioma)
        return primeira(faixas, [](const FaixaCandidata& f) { return f.forcada; });
    // Last resort: the right language with the wrong forced flag.
    return primeira(faixas, noIdioma);
}

} // namespace telvio
