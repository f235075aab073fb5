#include "core/media/JfVersion.h"

#include "core/media/LeituraJson.h"


namespace telvio {
namespace {

// Every Dolby Vision kind the server names (10.11 adds the enhancement-layer
// and HDR10+ ones) reads "Dolby Vision"; one whose Dolby Vision data the server
// found broken plays as its base layer and gets no badge at all.
std::optional<QString> rotuloDaFaixa(const QString& tipo)
{
    if (tipo == QLatin1String("HDR10Plus"))
        return QStringLiteral("HDR10+");
    if (tipo == QLatin1String("DOVIInvalid"))
        return std::nullopt;
    if (tipo == QLatin1String("DOVI") || tipo.startsWith(QLatin1String("DOVIWith")))
        return QStringLiteral("Dolby Vision");
    return tipo;   // HDR10, HLG, SDR and anything new stay as the server names them
}

} // namespace

JfVersion JfVersion::fromJson(const QJsonObject& json)
{
    JfVersion versao;
    versao.id = json::textoObrigatorio(json, QStringLiteral("Id"));
    versao.bitrate = json::inteiro(json, QStringLiteral("Bitrate"));
    bool temVideo = false;
    for (const QJsonValue& elemento : json::lista(json, QStringLiteral("MediaStreams")).value_or(QJsonArray())) {
        // A stream that is not an object is one unreadable track, not a reason to lose the version.
        if (!elemento.isObject())
            continue;
        const QJsonObject stream = elemento.toObject();
        const QString tipo = json::texto(stream, QStringLiteral("Type")).value_or(QString());
        if (tipo == QLatin1String("Video") && !temVideo) {
            temVideo = true;
            versao.height = json::inteiroCurto(stream, QStringLiteral("Height"));
            versao.width = json::inteiroCurto(stream, QStringLiteral("Width"));
            if (const auto faixa = json::comoTexto(stream, QStringLiteral("VideoRangeType")))
                versao.hdr = rotuloDaFaixa(*faixa);
        } else if (tipo == QLatin1String("Audio")) {
            versao.audios.append(JfTrack::fromAudio(stream));
        } else if (tipo == QLatin1String("Subtitle")) {
            versao.legendas.append(JfTrack::fromSubtitle(stream));
        }
    }
    return versao;
}

QString JfVersion::resolutionLabel() const
{
    const int h = height.value_or(0);
    const int w = width.value_or(0);
    if (h >= 1800 || w >= 3200)
        return QStringLiteral("4K");
    if (h >= 1000 || w >= 1800)
        return QStringLiteral("1080p");
    if (h >= 690 || w >= 1200)
        return QStringLiteral("720p");
    if (h <= 0)
        return QStringLiteral("?");
    return QString::number(h) + QLatin1Char('p');
}

std::optional<JfTrack> JfVersion::padraoDe(const QList<JfTrack>& faixas)
{
    if (faixas.isEmpty())
        return std::nullopt;
    for (const JfTrack& faixa : faixas) {
        if (faixa.isDefault)
            return faixa;
    }
    return faixas.first();
}

} // namespace telvio
