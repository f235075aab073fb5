#include "support/RelogioManual.h"

#include <QCoreApplication>
#include <limits>

namespace telvio::testes {

class RelogioManual::AlarmeManual final : public Alarme {
public:
    explicit AlarmeManual(RelogioManual& relogio) : m_relogio(&relogio) {}
    void iniciar(std::chrono::milliseconds intervalo, bool repetir) override
    {
        // Its clock is gone (a coroutine of an earlier test armed it again):
        // no time passes for it any more, so it never fires.
        if (!m_relogio)
            return;
        m_intervalo = intervalo.count();
        m_repetir = repetir;
        m_prazo = m_relogio->m_agora + m_intervalo;
        m_ativo = true;
    }
    void parar() override { m_ativo = false; }
    bool ativo() const override { return m_ativo; }

    void disparar()
    {
        if (m_repetir)
            m_prazo += std::max<qint64>(m_intervalo, 1);
        else
            m_ativo = false;
        emit disparou();
    }

    RelogioManual* m_relogio;
    qint64 m_intervalo = 0;
    qint64 m_prazo = 0;
    bool m_repetir = false;
    bool m_ativo = false;
};

RelogioManual::RelogioManual() : m_base(QDateTime::currentDateTime())
{
    instalarRelogio(this);
}

RelogioManual::~RelogioManual()
{
    instalarRelogio(nullptr);
    // What still waits on this clock would wait for ever: its armed alarms
    // say they end, so those waits unwind instead of outliving the test.
    const auto alarmes = m_alarmes;
    for (const auto& a : alarmes) {
        if (a) {
            const bool armado = a->m_ativo;
            a->m_relogio = nullptr;
            a->m_ativo = false;
            if (armado)
                emit a->encerrou();
        }
    }
}

QDateTime RelogioManual::agora() const
{
    return m_base.addMSecs(m_agora);
}

std::unique_ptr<Alarme> RelogioManual::criarAlarme()
{
    auto alarme = std::make_unique<AlarmeManual>(*this);
    m_alarmes.append(alarme.get());
    return alarme;
}

namespace {

// Coroutines awaiting a signal resume in a later event-loop turn, and each
// resumption can post the next one: drain a few rounds, not just one.
void drenarEventos()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace

void RelogioManual::avancar(std::chrono::milliseconds quanto)
{
    const qint64 alvo = m_agora + quanto.count();
    drenarEventos();
    for (;;) {
        m_alarmes.removeAll(nullptr);
        AlarmeManual* proximo = nullptr;
        for (const auto& a : m_alarmes) {
            if (a && a->m_ativo && a->m_prazo <= alvo && (!proximo || a->m_prazo < proximo->m_prazo))
                proximo = a;
        }
        if (!proximo)
            break;
        m_agora = std::max(m_agora, proximo->m_prazo);
        proximo->disparar();
        drenarEventos();
    }
    m_agora = alvo;
}

int RelogioManual::alarmesAtivos() const
{
    int n = 0;
    for (const auto& a : m_alarmes) {
        if (a && a->m_ativo)
            ++n;
    }
    return n;
}

} // namespace telvio::testes

namespace telvio::testes {

bool RelogioManual::temAlarmeEm(std::chrono::milliseconds daquiA) const
{
    for (const auto& a : m_alarmes) {
        if (a && a->m_ativo && a->m_prazo == m_agora + daquiA.count())
            return true;
    }
    return false;
}

} // namespace telvio::testes
