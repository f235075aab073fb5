#pragma once

#include "fakes/BackendFalso.h"
#include "support/ArmazemMemoria.h"

#include <QTemporaryDir>
#include <memory>

namespace telvio::testes {

// What a test of the backend client stands on: the fake backend on loopback
// as the service's web host, a preferences file of its own and an in-memory
// protected store, all fresh for every test.
class AmbienteBackend {
public:
    // Starts the fake and points the service host at it. Call once, before
    // the first backend call of the process (the host is read once per run).
    bool iniciar();
    // A fresh run: preferences, secrets, per-run values and the fake's account.
    void redefinir();

    fakes::BackendFalso& backend() { return m_backend; }
    QHash<QString, QString>& segredos() { return m_armazem->valores; }
    void armazemFalha(bool falhar) { m_armazem->falhar = falhar; }

    // Signs in: a token the fake accepts, stored as the client stores it.
    QString entrar();

private:
    QTemporaryDir m_pasta;
    fakes::BackendFalso m_backend;
    std::shared_ptr<ArmazemMemoria::Estado> m_armazem;
    int m_execucao = 0;
};

} // namespace telvio::testes
