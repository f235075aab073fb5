#include "core/secrets/Cofre.h"

#include "core/async/FilaOrdenada.h"
#include "core/settings/Preferencias.h"

#include <QHash>

namespace telvio {
namespace {

struct Estado {
    // A name present with none is known to be absent for the rest of the run.
    QHash<QString, std::optional<QString>> memoria;
    QHash<QString, std::shared_ptr<FilaOrdenada>> filas;
    // One read of an entry reaches the protected store at a time; the reads
    // that wait behind it answer from what it put in memory.
    QHash<QString, std::shared_ptr<FilaOrdenada>> leituras;
    std::shared_ptr<ArmazemProtegido> armazem;
};

Estado& estado()
{
    static Estado e;
    return e;
}

std::shared_ptr<ArmazemProtegido> armazem()
{
    if (!estado().armazem)
        estado().armazem = criarArmazemDaPlataforma();
    return estado().armazem;
}

std::shared_ptr<FilaOrdenada> filaEm(QHash<QString, std::shared_ptr<FilaOrdenada>>& filas, const QString& nome)
{
    auto& fila = filas[nome];
    if (!fila)
        fila = std::make_shared<FilaOrdenada>();
    return fila;
}

std::shared_ptr<FilaOrdenada> filaDe(const QString& nome)
{
    return filaEm(estado().filas, nome);
}

} // namespace

QCoro::Task<std::optional<QString>> Cofre::ler(QString nome)
{
    if (const auto it = estado().memoria.constFind(nome); it != estado().memoria.cend())
        co_return *it;
    const auto leituras = filaEm(estado().leituras, nome);
    auto vez = co_await leituras->entrar();
    if (const auto it = estado().memoria.constFind(nome); it != estado().memoria.cend())
        co_return *it;

    const auto protegido = armazem();
    std::optional<QString> resultado;
    bool respondeu = false;
    try {
        resultado = co_await protegido->ler(nome);
        respondeu = true;
    } catch (...) {
    }

    if (!resultado) {
        resultado = Preferencias::texto(nome);
        if (resultado && respondeu)
            co_await migrar(nome, *resultado);
    }

    // A write or delete that came while we waited is newer than what we read.
    if (const auto it = estado().memoria.constFind(nome); it != estado().memoria.cend())
        co_return *it;
    estado().memoria.insert(nome, resultado);
    co_return resultado;
}

QCoro::Task<void> Cofre::migrar(QString nome, QString valor)
{
    const auto fila = filaDe(nome);
    auto vez = co_await fila->entrar();
    if (estado().memoria.contains(nome))
        co_return;
    try {
        const auto protegido = armazem();
        co_await protegido->gravar(nome, valor);
        const auto devolvido = co_await protegido->ler(nome);
        if (devolvido == valor)
            Preferencias::remover(nome);
    } catch (...) {
        // The preferences copy stays; the next run tries again.
    }
}

QCoro::Task<void> Cofre::gravar(QString nome, QString valor)
{
    estado().memoria.insert(nome, valor);
    const auto fila = filaDe(nome);
    auto vez = co_await fila->entrar();
    try {
        co_await armazem()->gravar(nome, valor);
    } catch (...) {
        // Kept in memory for this run only; never written in the clear.
    }
    Preferencias::remover(nome);
}

QCoro::Task<void> Cofre::apagar(QString nome)
{
    estado().memoria.insert(nome, std::nullopt);
    const auto fila = filaDe(nome);
    auto vez = co_await fila->entrar();
    try {
        co_await armazem()->apagar(nome);
    } catch (...) {
    }
    Preferencias::remover(nome);
}

void Cofre::usarArmazem(std::unique_ptr<ArmazemProtegido> novo)
{
    estado().armazem = std::move(novo);
}

void Cofre::esquecerMemoria()
{
    estado().memoria.clear();
}

} // namespace telvio
