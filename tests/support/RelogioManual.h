#pragma once

#include "core/async/Relogio.h"

#include <QList>
#include <QPointer>

namespace telvio::testes {

// A clock that moves only when a test advances it. Alarms fire in deadline
// order as the time passes them. Installs itself while it lives.
class RelogioManual final : public Relogio {
public:
    RelogioManual();
    ~RelogioManual() override;

    qint64 agoraMs() const override { return m_agora; }
    QDateTime agora() const override;
    std::unique_ptr<Alarme> criarAlarme() override;

    // Moves time forward, firing every alarm due on the way; events posted by
    // what fires are processed before the next one.
    void avancar(std::chrono::milliseconds quanto);
    int alarmesAtivos() const;
    // Whether an active alarm is due exactly `daquiA` from now: a test waits
    // for the code under test to have armed it before moving time.
    bool temAlarmeEm(std::chrono::milliseconds daquiA) const;

private:
    class AlarmeManual;
    qint64 m_agora = 0;
    QDateTime m_base;
    QList<QPointer<AlarmeManual>> m_alarmes;
};

} // namespace telvio::testes
