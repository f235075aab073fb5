#pragma once

#include "core/async/Relogio.h"

#include <QObject>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

// Wakes one waiting coroutine on any of several signals, or when its limit
// has passed. QCoro resumes the awaiter of a signal through a queued call; a
// second emission before that call has run would queue another one for an
// awaiter that is gone by then. So each wait is woken once: `acordar` calls
// after the first change nothing until the next `esperar`.
//
//     Despertador d(limite);
//     connect(fonte, &Fonte::mudou, &d, &Despertador::acordar);
//     while (!pronto() && !d.expirou())
//         co_await d.esperar();
class Despertador : public QObject {
    Q_OBJECT
public:
    // A zero limit never expires; otherwise it runs on the process clock from now.
    explicit Despertador(std::chrono::milliseconds limite = std::chrono::milliseconds{0});
    ~Despertador() override;

    void acordar();
    bool expirou() const { return m_expirou; }
    // Returns on the next `acordar` or at once when the limit has passed.
    // The clock the limit runs on going away wakes it too, and from then on it
    // throws ObjetoEncerrado: the limit can no longer pass.
    QCoro::Task<void> esperar();

signals:
    void acordou();

private:
    std::unique_ptr<Alarme> m_alarme;
    bool m_avisado = false;
    bool m_expirou = false;
    bool m_semRelogio = false;
};

} // namespace telvio
