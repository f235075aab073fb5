#pragma once

#include "core/secrets/Cofre.h"

#include <QHash>
#include <memory>

namespace telvio::testes {

// A protected store that lives in memory, for tests that are not about the
// keyring. The test keeps `valores` to look at what was stored; `falhar`
// makes every call fail like an unavailable store.
class ArmazemMemoria final : public ArmazemProtegido {
public:
    struct Estado {
        QHash<QString, QString> valores;
        bool falhar = false;
    };

    explicit ArmazemMemoria(std::shared_ptr<Estado> estado) : m_estado(std::move(estado)) {}

    QCoro::Task<std::optional<QString>> ler(const QString& nome) override
    {
        exigirDisponivel();
        const auto it = m_estado->valores.constFind(nome);
        co_return it == m_estado->valores.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    QCoro::Task<void> gravar(const QString& nome, const QString& valor) override
    {
        exigirDisponivel();
        m_estado->valores.insert(nome, valor);
        co_return;
    }
    QCoro::Task<void> apagar(const QString& nome) override
    {
        exigirDisponivel();
        m_estado->valores.remove(nome);
        co_return;
    }

private:
    void exigirDisponivel() const
    {
        if (m_estado->falhar)
            throw std::runtime_error("protected store unavailable");
    }
    std::shared_ptr<Estado> m_estado;
};

} // namespace telvio::testes
