#pragma once

#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// Gives a TV screen pushed above the home the home's side menu. This holds
// the way in: controls deep in the screen ask `abrir` for the nearest
// wrapper around them; the menu itself is drawn over it by the view.
class TvComMenu : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The home has handed out its menu actions: without them there is no menu to open.
    Q_PROPERTY(bool temMenu READ temMenu WRITE definirTemMenu NOTIFY temMenuMudou)
    Q_PROPERTY(bool aberto READ aberto NOTIFY abertoMudou)
public:
    explicit TvComMenu(QQuickItem* parent = nullptr);

    bool temMenu() const { return m_temMenu; }
    void definirTemMenu(bool sim);
    bool aberto() const { return m_aberto; }

    // Opens the menu of the nearest wrapper around `de`. False when there is
    // none or it has no menu; true when it opened or was open already.
    static bool abrir(const QQuickItem* de);
    Q_INVOKABLE bool abrirMenu();
    Q_INVOKABLE void fechar();

signals:
    void temMenuMudou();
    void abertoMudou();

private:
    bool m_temMenu = false;
    bool m_aberto = false;
};

} // namespace telvio
