#include "core/async/Despertador.h"

#include <qcoro/qcorosignal.h>

namespace telvio {

Despertador::Despertador(std::chrono::milliseconds limite)
{
    if (limite.count() > 0) {
        m_alarme = alarmeUnico(limite);
        connect(m_alarme.get(), &Alarme::disparou, this, [this] {
            m_expirou = true;
            acordar();
        });
    }
}

Despertador::~Despertador() = default;

void Despertador::acordar()
{
    if (m_avisado)
        return;
    m_avisado = true;
    emit acordou();
}

QCoro::Task<void> Despertador::esperar()
{
    if (m_expirou)
        co_return;
    m_avisado = false;
    co_await qCoro(this, &Despertador::acordou);
}

} // namespace telvio
