#include "core/async/Relogio.h"

#include "core/async/Despertador.h"
#include "core/async/Guarda.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <set>

namespace telvio {
namespace {

class AlarmeReal;

// Every real alarm alive, for the end of a run.
std::set<AlarmeReal*>& alarmesReais()
{
    static std::set<AlarmeReal*> vivos;
    return vivos;
}

class AlarmeReal final : public Alarme {
public:
    AlarmeReal()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Alarme::disparou);
        alarmesReais().insert(this);
    }
    ~AlarmeReal() override { alarmesReais().erase(this); }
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

void encerrarAlarmesReais()
{
    // Ending one can resume a wait that destroys or arms others: take the
    // armed ones first, and skip those gone by their turn.
    QList<QPointer<Alarme>> armados;
    for (AlarmeReal* alarme : alarmesReais()) {
        if (alarme->ativo())
            armados.append(alarme);
    }
    for (const QPointer<Alarme>& alarme : armados) {
        if (!alarme || !alarme->ativo())
            continue;
        alarme->parar();
        emit alarme->encerrou();
    }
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
    bool disparou = false;
    bool encerrou = false;
    Despertador despertador;
    QObject::connect(alarme.get(), &Alarme::disparou, &despertador, [&] {
        disparou = true;
        despertador.acordar();
    });
    QObject::connect(alarme.get(), &Alarme::encerrou, &despertador, [&] {
        encerrou = true;
        despertador.acordar();
    });
    // Armed once connected, and the flags checked before each wait: a manual
    // clock may fire at once for a zero wait.
    alarme->iniciar(duracao, false);
    while (!disparou && !encerrou)
        co_await despertador.esperar();
    if (!disparou)
        throw ObjetoEncerrado();
}

} // namespace telvio
