#pragma once

#include <QObject>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

// Opens once, when the turn it guards ends.
class PortaDaFila : public QObject {
    Q_OBJECT
public:
    bool aberta() const { return m_aberta; }
    void abrir()
    {
        m_aberta = true;
        emit abriu();
    }
signals:
    void abriu();

private:
    bool m_aberta = false;
};

// Runs asynchronous steps one after another in the order they asked for their
// turn, so a later step never overtakes an earlier one.
//
//     auto vez = co_await fila.entrar();
//     ... the turn lasts until `vez` is destroyed ...
class FilaOrdenada {
public:
    using Porta = PortaDaFila;

    class Vez {
    public:
        explicit Vez(std::shared_ptr<Porta> porta) : m_porta(std::move(porta)) {}
        Vez(Vez&&) noexcept = default;
        Vez& operator=(Vez&&) noexcept = default;
        ~Vez()
        {
            if (m_porta)
                m_porta->abrir();
        }

    private:
        std::shared_ptr<Porta> m_porta;
    };

    QCoro::Task<Vez> entrar();

private:
    std::shared_ptr<Porta> m_ultima;
};

} // namespace telvio
