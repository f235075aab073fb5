/*
 * Builds the track entries from stream records: the language name, or a generic word when there is
 * no language, becomes the label, and notes in brackets are added to it. The language is read
 * leniently, while flags and the index must have the right JSON kind.
 */
#include "core/media/JfTrack.h"

#include "core/media/Idiomas.h"
#include "core/media/LeituraJson.h"

#include <QStringList>

namespace telvio {
namespace {

QString nomeOu(const std::optional<QString>& codigo, const QString& semIdioma)
{
    return codigo ? nomeIdioma(codigo).value_or(*codigo) : semIdioma;
}

} // namespace

JfTrack JfTrack::fromAudio(const QJsonObject& stream)
{
    JfTrack faixa;
    faixa.language = json::comoTexto(stream, QStringLiteral("Language"));
    faixa.rotulo = nomeOu(faixa.language, QStringLiteral("Áudio"));
    // The space keeps the end of one text and the start of the other from forming a word together.
    const QString descricao = json::texto(stream, QStringLiteral("Profile")).value_or(QString()) + QLatin1Char(' ')
        + json::texto(stream, QStringLiteral("DisplayTitle")).value_or(QString());
    if (descricao.contains(QLatin1String("Atmos"), Qt::CaseSensitive))
        faixa.rotulo += QStringLiteral(" (Atmos)");
    faixa.isDefault = json::booleano(stream, QStringLiteral("IsDefault")).value_or(false);
    faixa.index = json::inteiroCurto(stream, QStringLiteral("Index"));
    return faixa;
}

JfTrack JfTrack::fromSubtitle(const QJsonObject& stream)
{
    JfTrack faixa;
    faixa.language = json::comoTexto(stream, QStringLiteral("Language"));
    faixa.forced = json::booleano(stream, QStringLiteral("IsForced")).value_or(false);
    faixa.isDefault = json::booleano(stream, QStringLiteral("IsDefault")).value_or(false);
    faixa.index = json::inteiroCurto(stream, QStringLiteral("Index"));
    // A missing "IsTextSubtitleStream" counts as no, but a missing "SupportsExternalStream" counts
    // as yes.
    faixa.texto = json::booleano(stream, QStringLiteral("IsTextSubtitleStream")).value_or(false)
        && json::booleano(stream, QStringLiteral("SupportsExternalStream")).value_or(true);
    QStringList marcas;
    if (faixa.forced)
        marcas.append(QStringLiteral("forçada"));
    faixa.surdos = json::booleano(stream, QStringLiteral("IsHearingImpaired")).value_or(false);
    if (faixa.surdos)
        marcas.append(QStringLiteral("para surdos"));
    faixa.rotulo = nomeOu(faixa.language, QStringLiteral("Legenda"));
    // The marks share one pair of brackets: with no language and both flags set, the label is
    // "Legenda (forçada, para surdos)".
    if (!marcas.isEmpty())
        faixa.rotulo += QStringLiteral(" (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    return faixa;
}

} // namespace telvio
