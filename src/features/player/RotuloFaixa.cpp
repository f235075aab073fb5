#include "features/player/RotuloFaixa.h"

#include "core/media/Idiomas.h"

#include <QRegularExpression>
#include <QStringList>

namespace telvio {

namespace {

int canais(const QVariantMap& faixa)
{
    return faixa.value(QStringLiteral("demux-channel-count")).toInt();
}

std::optional<QString> idioma(const QVariantMap& faixa)
{
    const QVariant valor = faixa.value(QStringLiteral("lang"));
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    return valor.toString();
}

QStringList etiquetas(const QVariantMap& faixa, const QString& titulo, bool ehAudio, bool haSurround)
{
    // "cc" counts only as a word of its own: "accent" is no caption marker.
    static const QRegularExpression palavraCc(QStringLiteral("\\bcc\\b"));
    QStringList tags;
    if (ehAudio) {
        const int n = canais(faixa);
        if (titulo.contains(QLatin1String("atmos")))
            tags << QStringLiteral("Atmos");
        if (n == 6 || n == 7)
            tags << QStringLiteral("5.1");
        if (n >= 8)
            tags << QStringLiteral("7.1");
        if (n == 2 && haSurround)
            tags << QStringLiteral("Estéreo");
    }
    if (faixa.value(QStringLiteral("forced")).toBool() || titulo.contains(QLatin1String("forc")))
        tags << QStringLiteral("Forçada");
    if (titulo.contains(QLatin1String("sdh")) || titulo.contains(palavraCc))
        tags << QStringLiteral("CC");
    if (titulo.contains(QLatin1String("sign")) || titulo.contains(QLatin1String("placa")))
        tags << QStringLiteral("Placas");
    if (titulo.contains(QLatin1String("comment")) || titulo.contains(QLatin1String("coment")))
        tags << QStringLiteral("Comentários");
    return tags;
}

} // namespace

bool temSurround(const QVariantList& faixas)
{
    for (const QVariant& f : faixas) {
        if (canais(f.toMap()) >= 6)
            return true;
    }
    return false;
}

QString rotuloFaixa(const QVariantMap& faixa, int posicao, bool ehAudio, bool haSurround)
{
    const std::optional<QString> lang = idioma(faixa);
    const QString tituloOriginal = faixa.value(QStringLiteral("title")).toString();
    const QString titulo = tituloOriginal.toLower();
    const QString codigo = lang.value_or(QString()).toLower();

    QString nome;
    if (lang)
        nome = nomeIdioma(lang).value_or(*lang);
    else if (!tituloOriginal.isEmpty())
        nome = tituloOriginal;
    else
        nome = QStringLiteral("Faixa %1").arg(posicao);
    if (codigo == QLatin1String("pt-br") || codigo == QLatin1String("pob") || titulo.contains(QLatin1String("brazil")))
        nome = QStringLiteral("Português (BR)");
    else if (codigo == QLatin1String("pt-pt") || titulo.contains(QLatin1String("portugal")))
        nome = QStringLiteral("Português (PT)");

    const QStringList tags = etiquetas(faixa, titulo, ehAudio, haSurround);
    if (tags.isEmpty())
        return nome;
    return nome + QStringLiteral(" • ") + tags.join(QStringLiteral(" • "));
}

} // namespace telvio
