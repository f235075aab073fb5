#pragma once

#include "app/navegacao/Navegacao.h"

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

namespace telvio {

// What every screen's state shares: the way to the stack its view hands it
// (`navegacao: pagina.navegacao`), and nothing else of the view.
class EstadoTela : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(telvio::Navegacao* navegacao READ navegacao WRITE definirNavegacao NOTIFY navegacaoMudou)
public:
    explicit EstadoTela(QObject* parent = nullptr) : QObject(parent) {}

    // Null until the view hands it, and once the page is gone.
    Navegacao* navegacao() const { return m_navegacao; }
    void definirNavegacao(Navegacao* navegacao)
    {
        if (m_navegacao == navegacao)
            return;
        m_navegacao = navegacao;
        emit navegacaoMudou();
    }

signals:
    void navegacaoMudou();

private:
    QPointer<Navegacao> m_navegacao;
};

} // namespace telvio
