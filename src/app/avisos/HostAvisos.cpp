/*
 * Shows notices one at a time, in the order they were asked for. mostrar() queues each one and
 * starts it at once if none is up; the alarm or esconderAtual() then moves on through proximo(),
 * which tells the views.
 */
#include "app/avisos/HostAvisos.h"

#include "core/async/Relogio.h"

namespace telvio {

HostAvisos& HostAvisos::instancia()
{
    static auto* host = new HostAvisos;
    return *host;
}

HostAvisos* HostAvisos::create(QQmlEngine*, QJSEngine*)
{
    auto* host = &instancia();
    // Without this the engine could delete the object that instancia() keeps returning.
    QQmlEngine::setObjectOwnership(host, QQmlEngine::CppOwnership);
    return host;
}

HostAvisos::~HostAvisos() = default;

void HostAvisos::mostrar(const QString& texto, std::chrono::milliseconds duracao)
{
    m_fila.push_back({texto, duracao});
    if (!m_atual)
        proximo();
    else
        emit mudou();
}

void HostAvisos::mostrar(const QString& texto, int duracaoMs)
{
    mostrar(texto, std::chrono::milliseconds(duracaoMs > 0 ? duracaoMs : duracaoPadrao.count()));
}

void HostAvisos::esconderAtual()
{
    m_atual.reset();
    proximo();
}

void HostAvisos::limpar()
{
    m_fila.clear();
    m_atual.reset();
    m_alarme.reset();
    emit mudou();
}

void HostAvisos::proximo()
{
    m_alarme.reset();
    if (m_fila.empty()) {
        m_atual.reset();
        emit mudou();
        return;
    }
    m_atual = m_fila.front();
    m_fila.erase(m_fila.begin());
    m_alarme = relogio().criarAlarme();
    // Queued because esconderAtual() leads back to proximo(), which destroys this alarm; that must
    // not happen inside its own signal.
    connect(m_alarme.get(), &Alarme::disparou, this, &HostAvisos::esconderAtual, Qt::QueuedConnection);
    m_alarme->iniciar(m_atual->duracao, false);
    emit mudou();
}

} // namespace telvio
