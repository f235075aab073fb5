#include "features/player/MascararChaves.h"

#include <QRegularExpression>

namespace telvio {

QString mascararChaves(const QString& texto)
{
    // The value runs to the next separator of a query, a header or a JSON text.
    static const QRegularExpression chave(
        QStringLiteral(R"((api_?key["']?\s*[:=]\s*["']?)[^\s,;"'&}]+)"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(chave, QStringLiteral("\\1***"));
    return resultado;
}

} // namespace telvio
