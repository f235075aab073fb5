/*
 * Typed access to JSON objects for the classes that read server replies. The keyed readers pass
 * through `presente`, which makes a missing key and a null the same, and then check the kind:
 * absent gives none, while a wrong kind throws `ErroTipo`. `comoTexto` is the lenient exception,
 * and `dataIso` answers none for text it cannot read.
 */
#include "core/media/LeituraJson.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace telvio::json {
namespace {

// Never returns, so the callers can use the value right after their check.
[[noreturn]] void tipoErrado(const QString& chave, const char* esperado)
{
    throw ErroTipo("\"" + chave.toStdString() + "\" is not " + esperado);
}

std::optional<QJsonValue> presente(const QJsonObject& objeto, const QString& chave)
{
    const QJsonValue valor = objeto.value(chave);
    if (ausente(valor))
        return std::nullopt;
    return valor;
}

QString numeroComoTexto(const QJsonValue& valor)
{
    // The comparison tells whole numbers from fractions: 603 gives "603", while 7.5 truncates to
    // 7, differs, and is written as "7.5". Seventeen digits are enough to tell any two doubles
    // apart.
    if (const auto inteiro = inteiroDe(valor); inteiro && double(*inteiro) == valor.toDouble())
        return QString::number(*inteiro);
    return QString::number(valor.toDouble(), 'g', 17);
}

} // namespace

bool ausente(const QJsonValue& valor)
{
    return valor.isUndefined() || valor.isNull();
}

// Expects a number, since other kinds would read as 0; the callers check that first.
std::optional<qint64> inteiroDe(const QJsonValue& valor)
{
    // A whole number the parser kept exact (up to 2^63 - 1) is taken as it
    // is; through a double it would round up to 2^63, which no qint64 holds.
    if (valor.toVariant().typeId() == QMetaType::LongLong)
        return valor.toInteger();
    // Drops the fraction toward zero: 7.9 gives 7 and -7.9 gives -7.
    const double inteiro = std::trunc(valor.toDouble());
    // Converting a double outside the range is undefined, so the bounds are
    // checked first; -2^63 is the one end that converts exactly.
    constexpr double limite = 9223372036854775808.0;   // 2^63
    if (!(inteiro >= -limite && inteiro < limite))
        return std::nullopt;
    return qint64(inteiro);
}

std::optional<QString> texto(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = presente(objeto, chave);
    if (!valor)
        return std::nullopt;
    if (!valor->isString())
        tipoErrado(chave, "a text");
    return valor->toString();
}

std::optional<qint64> inteiro(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = presente(objeto, chave);
    if (!valor)
        return std::nullopt;
    if (!valor->isDouble())
        tipoErrado(chave, "a number");
    // None here can also mean a number outside 64 bits, not just an absent one.
    return inteiroDe(*valor);
}

std::optional<int> inteiroCurto(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = inteiro(objeto, chave);
    if (!valor)
        return std::nullopt;
    // Held at the limits instead of wrapping: 3000000000 becomes 2147483647. A number beyond 64
    // bits is already none by now.
    return int(std::clamp<qint64>(*valor, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<double> real(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = presente(objeto, chave);
    if (!valor)
        return std::nullopt;
    if (!valor->isDouble())
        tipoErrado(chave, "a number");
    return valor->toDouble();
}

std::optional<bool> booleano(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = presente(objeto, chave);
    if (!valor)
        return std::nullopt;
    // Numbers and texts are not taken for truth values: 1 or "true" throws.
    if (!valor->isBool())
        tipoErrado(chave, "a truth value");
    return valor->toBool();
}

std::optional<QJsonObject> objeto(const QJsonObject& pai, const QString& chave)
{
    const auto valor = presente(pai, chave);
    if (!valor)
        return std::nullopt;
    if (!valor->isObject())
        tipoErrado(chave, "an object");
    return valor->toObject();
}

std::optional<QJsonArray> lista(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = presente(objeto, chave);
    if (!valor)
        return std::nullopt;
    if (!valor->isArray())
        tipoErrado(chave, "an array");
    return valor->toArray();
}

std::optional<QString> comoTexto(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = presente(objeto, chave);
    if (!valor)
        return std::nullopt;
    if (valor->isString())
        return valor->toString();
    if (valor->isDouble())
        return numeroComoTexto(*valor);
    if (valor->isBool())
        return valor->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // An object or a list has no text form: it counts as absent.
    return std::nullopt;
}

QString textoObrigatorio(const QJsonObject& objeto, const QString& chave)
{
    const auto valor = texto(objeto, chave);
    // Only absence fails here; an empty text counts as present.
    if (!valor)
        throw ErroTipo("\"" + chave.toStdString() + "\" is missing");
    return *valor;
}

// For list elements, which have no key of their own, so the message names the list instead.
QJsonObject comoObjeto(const QJsonValue& valor, const char* onde)
{
    if (!valor.isObject())
        throw ErroTipo(std::string("an element of \"") + onde + "\" is not an object");
    return valor.toObject();
}

std::optional<QDateTime> dataIso(const QString& texto)
{
    // Qt reads at most three fractional digits; Jellyfin writes seven.
    static const QRegularExpression forma(QStringLiteral(
        R"(^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2})?)(?:[.,](\d+))?(Z|[+-]\d{2}:?\d{2})?$)"));
    const auto partes = forma.match(texto.trimmed());
    if (!partes.hasMatch())
        return std::nullopt;
    QString normal = partes.captured(1);
    const QString fracao = partes.captured(2);
    // Brings the fraction to exactly three digits: "5" becomes "500", "12" becomes "120", and
    // "1234567" is cut to "123".
    if (!fracao.isEmpty())
        normal += QLatin1Char('.') + (fracao + QStringLiteral("00")).left(3);
    // The zone goes back on after the fraction; without one, Qt takes the time as local.
    normal += partes.captured(3);
    QDateTime data = QDateTime::fromString(normal, fracao.isEmpty() ? Qt::ISODate : Qt::ISODateWithMs);
    // The pattern checks just the shape, so a day such as 2024-02-30 gets this far and is refused
    // here.
    if (!data.isValid())
        return std::nullopt;
    return data;
}

} // namespace telvio::json
