#include "core/async/Relogio.h"

#include <QElapsedTimer>
#include <QTimer>
#include <qcoro/qcorosignal.h>

namespace telvio {
namespace {

class AlarmeReal final : public Alarme {
public:
    AlarmeReal()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Alarme::disparou);
    }
    void iniciar(std::chrono::milliseconds intervalo, bool repetir) override
    {
        m_timer.setSingleShot(!repetir);
        m_timer.start(intervalo);
    }
    void parar() override { m_timer.stop(); }
    bool ativo() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class RelogioReal final : public Relogio {
public:
    RelogioReal() { m_inicio.start(); }
    qint64 agoraMs() const override { return m_inicio.elapsed(); }
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
    std::unique_ptr<Alarme> criarAlarme() override { return std::make_unique<AlarmeReal>(); }

private:
    QElapsedTimer m_inicio;
};

Relogio* g_instalado = nullptr;

} // namespace

Relogio& relogio()
{
    static RelogioReal real;
    return g_instalado ? *g_instalado : real;
}

void instalarRelogio(Relogio* novo)
{
    g_instalado = novo;
}

std::unique_ptr<Alarme> alarmeUnico(std::chrono::milliseconds intervalo)
{
    auto alarme = relogio().criarAlarme();
    alarme->iniciar(intervalo, false);
    return alarme;
}

QCoro::Task<void> esperar(std::chrono::milliseconds duracao)
{
    auto alarme = relogio().criarAlarme();
    // Connect before starting: a manual clock may fire at once for a zero wait.
    auto disparo = qCoro(alarme.get(), &Alarme::disparou);
    alarme->iniciar(duracao, false);
    co_await std::move(disparo);
}

} // namespace telvio
