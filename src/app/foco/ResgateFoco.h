#pragma once

#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

class QKeyEvent;

namespace telvio {

// Gives the focus back when no control has it (the focused control was
// removed or hidden and only a page's scope, or nothing, holds it): the next
// arrow, select or enter press goes to the control that last had the focus,
// when it still exists under the focused scope, else to the scope's first
// control in reading order. That press does nothing else: the window's keys
// come here before any control sees them. Auto-repeats and releases never
// rescue; other keys are passed on.
class ResgateFoco : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* ultimoFoco READ ultimoFoco NOTIFY ultimoFocoMudou)
public:
    explicit ResgateFoco(QQuickItem* parent = nullptr);
    ~ResgateFoco() override;

    QQuickItem* ultimoFoco() const { return m_ultimoFoco; }
    // True when the event was used to give the focus back.
    bool tratar(QKeyEvent* evento);

signals:
    void ultimoFocoMudou();

protected:
    void itemChange(ItemChange mudanca, const ItemChangeData& dado) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void observar(QQuickWindow* janela);
    void aoMudarFoco();

    QPointer<QQuickWindow> m_janela;
    QPointer<QQuickItem> m_ultimoFoco;
    QMetaObject::Connection m_conexao;
};

} // namespace telvio
