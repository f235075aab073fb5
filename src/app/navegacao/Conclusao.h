#pragma once

#include <QObject>
#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

// A result that arrives once, later, and can be awaited. The navigator gives
// one to every page it shows; an invalid QVariant stands for "none".
class Conclusao : public QObject {
    Q_OBJECT
public:
    bool concluida() const { return m_concluida; }
    const QVariant& valor() const { return m_valor; }
    // Only the first call counts.
    void concluir(const QVariant& valor = {});

    static QCoro::Task<QVariant> aguardar(std::shared_ptr<Conclusao> conclusao);

signals:
    void concluiu();

private:
    bool m_concluida = false;
    QVariant m_valor;
};

} // namespace telvio
