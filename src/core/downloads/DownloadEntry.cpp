/*
 * Turns download entries into the JSON of the downloads index and back, and builds the title shown
 * for one. Reading is strict about types: a required text that is missing, or a value of the wrong
 * type, throws, which lets the index reader drop that single element. Absent and null optional
 * values read alike, and writing puts null for them, so an entry keeps its meaning through a round
 * trip.
 */
#include "core/downloads/DownloadEntry.h"

#include "core/net/JsonOrdenado.h"

#include <cmath>
#include <stdexcept>

namespace telvio {
namespace {

// An empty text passes: only a missing key, null or another type throws.
QString textoObrigatorio(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (!valor.isString())
        throw std::invalid_argument(std::string("download entry without a text \"") + chave + "\"");
    return valor.toString();
}

std::optional<QString> textoOpcional(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (valor.isUndefined() || valor.isNull())
        return std::nullopt;
    if (!valor.isString())
        throw std::invalid_argument(std::string("download entry with a non-text \"") + chave + "\"");
    return valor.toString();
}

// Three outcomes: absent, null or out of range gives nullopt, another type throws, and a number
// gives its whole part.
std::optional<qint64> inteiroOpcional(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (valor.isUndefined() || valor.isNull())
        return std::nullopt;
    if (!valor.isDouble())
        throw std::invalid_argument(std::string("download entry with a non-number \"") + chave + "\"");
    // Reals are cut toward zero. A number no 64-bit integer holds (a damaged
    // or hand-edited index) is treated as absent rather than wrapped.
    const double real = std::trunc(valor.toDouble());
    // The bounds differ on purpose: -2^63 is itself a qint64, while 2^63 is one past the largest.
    if (!std::isfinite(real) || real < -0x1p63 || real >= 0x1p63)
        return std::nullopt;
    // Integers near the edge keep every digit, which a double would round.
    return valor.toInteger(static_cast<qint64>(real));
}

QJsonValue ou(const std::optional<QString>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue ou(const std::optional<qint64>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

} // namespace

// "type" falls back to "Movie" when absent or null, but a "type" that is not text still throws.
DownloadEntry DownloadEntry::fromJson(const QJsonObject& json)
{
    DownloadEntry e;
    e.itemId = textoObrigatorio(json, "itemId");
    e.name = textoObrigatorio(json, "name");
    e.type = textoOpcional(json, "type").value_or(QStringLiteral("Movie"));
    e.seriesName = textoOpcional(json, "seriesName");
    e.indexNumber = inteiroOpcional(json, "indexNumber");
    e.parentIndexNumber = inteiroOpcional(json, "parentIndexNumber");
    e.filePath = textoObrigatorio(json, "filePath");
    e.imagePath = textoOpcional(json, "imagePath");
    e.sizeBytes = inteiroOpcional(json, "sizeBytes");
    e.runTimeTicks = inteiroOpcional(json, "runTimeTicks");
    e.mediaSourceId = textoOpcional(json, "mediaSourceId");
    return e;
}

// A list of pairs, since a QJsonObject would sort its keys by name and lose this order. Optional
// fields without a value are written as null, not left out.
net::CamposJson DownloadEntry::toJson() const
{
    return {{QStringLiteral("itemId"), itemId},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("seriesName"), ou(seriesName)},
            {QStringLiteral("indexNumber"), ou(indexNumber)},
            {QStringLiteral("parentIndexNumber"), ou(parentIndexNumber)},
            {QStringLiteral("filePath"), filePath},
            {QStringLiteral("imagePath"), ou(imagePath)},
            {QStringLiteral("sizeBytes"), ou(sizeBytes)},
            {QStringLiteral("runTimeTicks"), ou(runTimeTicks)},
            {QStringLiteral("mediaSourceId"), ou(mediaSourceId)}};
}

// The series name alone decides the form. With series "Mar", season 2, no episode number and name
// "Sol" the result is "Mar — T2E? Sol"; without a series the numbers are ignored.
QString DownloadEntry::titulo() const
{
    if (!seriesName)
        return name;
    const auto numero = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QStringLiteral("?"); };
    return *seriesName + QStringLiteral(" — T") + numero(parentIndexNumber) + QStringLiteral("E") + numero(indexNumber)
        + QLatin1Char(' ') + name;
}

QByteArray codificarIndice(const QList<DownloadEntry>& entradas)
{
    QByteArray texto = "[";
    for (const DownloadEntry& e : entradas) {
        // A size of 1 means only the opening bracket is there, so the first entry gets no comma
        // and an empty list gives "[]".
        if (texto.size() > 1)
            texto += ',';
        texto += net::jsonOrdenado(e.toJson());
    }
    return texto + ']';
}

} // namespace telvio
