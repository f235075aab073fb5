#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <qqmlregistration.h>

Q_MOC_INCLUDE("app/navegacao/Navegador.h")
Q_MOC_INCLUDE("app/navegacao/Navegacao.h")

namespace telvio {

class Navegacao;
class Navegador;
class Pagina;

// `Pagina.navegacao` in QML: the way to the stack of the page the item it is
// read on lies on (for a plain object, of the item that holds it), or null
// while it lies on none. It follows the item as it moves between pages, so a
// control binds it once: `navegacao: Pagina.navegacao`.
class PaginaAnexa : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(telvio::Navegacao* navegacao READ navegacao NOTIFY navegacaoMudou)
public:
    explicit PaginaAnexa(QObject* alvo);
    Navegacao* navegacao() const;

signals:
    void navegacaoMudou();

private:
    void seguir();

    QPointer<QQuickItem> m_item;
    // The page's own, not the page: it outlives the page's item part, which
    // is torn down first.
    QPointer<Navegacao> m_navegacao;
    QList<QMetaObject::Connection> m_elos;
};

// One page of the navigator. A page is its own focus scope, so the control it
// last focused comes back when the page returns to the top, and it swallows
// the pointer input its children leave, so nothing below a see-through page
// reacts to it.
class Pagina : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(PaginaAnexa)
    // false: the page below stays drawn and alive under this one.
    Q_PROPERTY(bool opaca READ opaca WRITE definirOpaca NOTIFY opacaMudou)
    // false: a back request leaves the page where it is and emits voltaRecusada.
    Q_PROPERTY(bool podeVoltar READ podeVoltar WRITE definirPodeVoltar NOTIFY podeVoltarMudou)
    Q_PROPERTY(telvio::Navegador* navegador READ navegador NOTIFY navegadorMudou)
    Q_PROPERTY(bool noTopo READ noTopo NOTIFY noTopoMudou)
    // What this page's state asks of the stack through.
    Q_PROPERTY(telvio::Navegacao* navegacao READ navegacao CONSTANT)
public:
    explicit Pagina(QQuickItem* parent = nullptr);

    static PaginaAnexa* qmlAttachedProperties(QObject* objeto) { return new PaginaAnexa(objeto); }

    bool opaca() const { return m_opaca; }
    void definirOpaca(bool opaca);
    bool podeVoltar() const { return m_podeVoltar; }
    void definirPodeVoltar(bool pode);
    Navegador* navegador() const { return m_navegador; }
    bool noTopo() const { return m_noTopo; }
    Navegacao* navegacao() const { return m_navegacao; }

    // Closes this page wherever it is in the stack; its push completes with `resultado`.
    Q_INVOKABLE void fechar(const QVariant& resultado = {});

signals:
    void opacaMudou();
    void podeVoltarMudou();
    void navegadorMudou();
    void noTopoMudou();
    void voltaRecusada();

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void touchEvent(QTouchEvent* evento) override;

private:
    friend class Navegador;
    void definirNavegador(Navegador* navegador);
    void definirNoTopo(bool noTopo);

    bool m_opaca = true;
    bool m_podeVoltar = true;
    bool m_noTopo = false;
    QPointer<Navegador> m_navegador;
    Navegacao* m_navegacao;
};

} // namespace telvio
