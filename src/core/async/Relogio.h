#pragma once

#include <QObject>
#include <QDateTime>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

// A timer made by a Relogio. It fires `disparou` after its interval, once or
// repeatedly; stopping or destroying it cancels what has not fired yet. When
// its clock goes away (a test's manual clock is replaced) while it is armed,
// it emits `encerrou` instead: it will never fire, and a wait on it ends.
class Alarme : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void iniciar(std::chrono::milliseconds intervalo, bool repetir) = 0;
    virtual void parar() = 0;
    virtual bool ativo() const = 0;
signals:
    void disparou();
    void encerrou();
};

// The source of time for every rule that waits (batch flush, retries,
// reconnection, progress reports, countdowns). Tests install a manual clock and
// advance it instead of waiting.
class Relogio {
public:
    virtual ~Relogio() = default;
    // Monotonic milliseconds, for measuring intervals.
    virtual qint64 agoraMs() const = 0;
    // Wall-clock time, for file ages and dates.
    virtual QDateTime agora() const = 0;
    virtual std::unique_ptr<Alarme> criarAlarme() = 0;
};

Relogio& relogio();
// Replaces the process clock; nullptr restores the real one. The caller keeps ownership.
void instalarRelogio(Relogio* relogio);

// At the end of a run: every armed alarm of the real clock stops and emits
// `encerrou`, so no wait stays suspended on a timer that will never fire.
void encerrarAlarmesReais();

// Completes after `duracao` on the process clock. Throws ObjetoEncerrado when
// that clock goes away first: the wait would otherwise never end.
QCoro::Task<void> esperar(std::chrono::milliseconds duracao);

// An alarm of the process clock that fires once after `intervalo`.
std::unique_ptr<Alarme> alarmeUnico(std::chrono::milliseconds intervalo);

} // namespace telvio
