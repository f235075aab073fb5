/*
 * Builds the surroundings of a backend test: iniciar() starts the fake, publishes its address in
 * the environment and ends with redefinir(), which can be called again to swap the preferences
 * file and the secrets store for empty ones.
 */
#include "support/AmbienteBackend.h"

#include "core/backend/RelatorioErros.h"
#include "core/settings/Preferencias.h"
#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"

namespace telvio::testes {

bool AmbienteBackend::iniciar()
{
    if (!m_pasta.isValid() || !m_backend.iniciar())
        return false;
    qputenv("TELVIO_SERVICE_URL", m_backend.url().toString().toUtf8());
    redefinir();
    return true;
}

void AmbienteBackend::redefinir()
{
    // The counter never repeats a name: preferencias-1.ini, then preferencias-2.ini, so no run
    // reads another's settings.
    Preferencias::usarArquivo(m_pasta.filePath(QStringLiteral("preferencias-%1.ini").arg(++m_execucao)));
    m_armazem = std::make_shared<ArmazemMemoria::Estado>();
    Cofre::usarArmazem(std::make_unique<ArmazemMemoria>(m_armazem));
    Cofre::esquecerMemoria();
    redefinirProcesso();
    telvio::detail::esquecerErrosEnviados();
    m_backend.redefinir();
}

QString AmbienteBackend::entrar()
{
    const QString token = m_backend.emitirToken();
    concluir(Cofre::gravar(QStringLiteral("telvio_app_token"), token));
    return token;
}

} // namespace telvio::testes
