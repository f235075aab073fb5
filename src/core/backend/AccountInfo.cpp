/*
 * Reads account details from a JSON object, turning missing or mistyped fields into an empty
 * string or no date instead of an error.
 */
#include "core/backend/AccountInfo.h"

#include <QRegularExpression>

namespace telvio {
namespace {

QString textoOuVazio(const QJsonValue& valor)
{
    return valor.isString() ? valor.toString() : QString();
}

} // namespace

AccountInfo AccountInfo::fromJson(const QJsonObject& json)
{
    return AccountInfo{textoOuVazio(json.value(QLatin1String("usuario"))),
                       textoOuVazio(json.value(QLatin1String("email"))),
                       data(json.value(QLatin1String("membroDesde")))};
}

std::optional<QDateTime> AccountInfo::data(const QJsonValue& valor)
{
    if (!valor.isString())
        return std::nullopt;
    QString texto = valor.toString().trimmed();
    // Qt reads at most three fractional digits; a server may send up to seven.
    static const QRegularExpression fracao(QStringLiteral("(T\\d{2}:\\d{2}:\\d{2}\\.\\d{3})\\d+"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Cuts the extra digits without rounding and keeps any offset after them: T10:20:30.1234567Z
    // becomes T10:20:30.123Z.
    texto.replace(fracao, QStringLiteral("\\1"));
    const QDateTime instante = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!instante.isValid())
        return std::nullopt;
    // The same instant in the machine's time zone, so the day can differ from the one in the text.
    return instante.toLocalTime();
}

} // namespace telvio
