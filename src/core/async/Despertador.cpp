/*
 * Funnels outside signals and an optional alarm into one acordou signal that a coroutine awaits.
 */
#include "core/async/Despertador.h"

#include "core/async/Guarda.h"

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
        connect(m_alarme.get(), &Alarme::encerrou, this, [this] {
            m_semRelogio = true;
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
    // The alarm may have fired while nobody was waiting; without this check that wake-up would be
    // lost.
    if (m_expirou)
        co_return;
    if (m_semRelogio)
        throw ObjetoEncerrado();
    // Allows one new wake-up. An acordar from before this point is forgotten, so callers test
    // their condition first.
    m_avisado = false;
    co_await qCoro(this, &Despertador::acordou);
}

} // namespace telvio
