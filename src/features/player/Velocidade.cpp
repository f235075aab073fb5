#include "features/player/Velocidade.h"

#include <array>
#include <cmath>

namespace telvio {

namespace {

constexpr std::array ciclo{1.0, 1.25, 1.5, 2.0, 0.75};

} // namespace

double proximaVelocidade(double atual)
{
    for (size_t i = 0; i < ciclo.size(); ++i) {
        if (std::abs(ciclo[i] - atual) < 1e-9)
            return ciclo[(i + 1) % ciclo.size()];
    }
    return 1.0;
}

QString rotuloVelocidade(double velocidade, QChar sinal)
{
    // The shortest form that reads back as the same number: 1.25, not 1.250000.
    QString texto = QString::number(velocidade, 'g', 17);
    for (int precisao = 1; precisao <= 17; ++precisao) {
        const QString curto = QString::number(velocidade, 'g', precisao);
        if (curto.toDouble() == velocidade) {
            texto = curto;
            break;
        }
    }
    if (texto.endsWith(QLatin1String(".0")))
        texto.chop(2);
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto + sinal;
}

} // namespace telvio
