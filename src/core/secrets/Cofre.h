#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The platform's per-user protected store, seen as three asynchronous calls.
// `ler` answers none when the entry is absent; any call throws when the store
// itself fails or is unavailable.
class ArmazemProtegido {
public:
    virtual ~ArmazemProtegido() = default;
    virtual QCoro::Task<std::optional<QString>> ler(const QString& nome) = 0;
    virtual QCoro::Task<void> gravar(const QString& nome, const QString& valor) = 0;
    virtual QCoro::Task<void> apagar(const QString& nome) = 0;
};

// The program's secrets (the sign-in token, the media session): an in-memory
// map for the run over the protected store. An entry found only in the
// preferences store is moved into the protected store; no secret is ever
// written to the preferences store. Writes and deletes of one entry reach the
// protected store in the order they were asked for.
class Cofre {
public:
    static QCoro::Task<std::optional<QString>> ler(QString nome);
    static QCoro::Task<void> gravar(QString nome, QString valor);
    static QCoro::Task<void> apagar(QString nome);

    // The protected store in use; by default the platform's, through QtKeychain.
    static void usarArmazem(std::unique_ptr<ArmazemProtegido> armazem);
    // Forgets the in-memory map, as a new run would; for tests.
    static void esquecerMemoria();

private:
    static QCoro::Task<void> migrar(QString nome, QString valor);
};

std::unique_ptr<ArmazemProtegido> criarArmazemDaPlataforma();

} // namespace telvio
