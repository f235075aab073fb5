#include "core/downloads/DownloadEntry.h"

#include <QJsonDocument>
#include <cmath>
#include <stdexcept>

namespace telvio {
namespace {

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

std::optional<qint64> inteiroOpcional(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (valor.isUndefined() || valor.isNull())
        return std::nullopt;
    if (!valor.isDouble())
        throw std::invalid_argument(std::string("download entry with a non-number \"") + chave + "\"");
    return static_cast<qint64>(std::trunc(valor.toDouble()));
}

QJsonValue ou(const std::optional<QString>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QJsonValue ou(const std::optional<qint64>& v)
{
    return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
}

QByteArray textoJson(const QJsonValue& valor)
{
    // QJsonDocument only writes containers; wrap and strip the brackets.
    const QByteArray lista = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return lista.mid(1, lista.size() - 2);
}

} // namespace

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
    return e;
}

QJsonObject DownloadEntry::toJson() const
{
    return QJsonObject{{QStringLiteral("itemId"), itemId},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("seriesName"), ou(seriesName)},
                       {QStringLiteral("indexNumber"), ou(indexNumber)},
                       {QStringLiteral("parentIndexNumber"), ou(parentIndexNumber)},
                       {QStringLiteral("filePath"), filePath},
                       {QStringLiteral("imagePath"), ou(imagePath)},
                       {QStringLiteral("sizeBytes"), ou(sizeBytes)},
                       {QStringLiteral("runTimeTicks"), ou(runTimeTicks)}};
}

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
    // QJsonObject sorts its keys; the index keeps the order of its fields.
    static const char* const ordem[] = {"itemId", "name", "type", "seriesName", "indexNumber",
                                        "parentIndexNumber", "filePath", "imagePath", "sizeBytes", "runTimeTicks"};
    QByteArray texto = "[";
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const QJsonObject objeto = entradas[i].toJson();
        texto += i ? ",{" : "{";
        bool primeiro = true;
        for (const char* chave : ordem) {
            if (!primeiro)
                texto += ',';
            primeiro = false;
            texto += textoJson(QString::fromLatin1(chave)) + ':' + textoJson(objeto.value(QLatin1String(chave)));
        }
        texto += '}';
    }
    texto += ']';
    return texto;
}

} // namespace telvio
