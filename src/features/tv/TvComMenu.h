#pragma once

#include "app/foco/VoltaDoFoco.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"

#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// The state of `TvComMenu` (the view in TvComMenu.qml): gives a TV screen
// pushed above the home the home's side menu. Closed, the view draws the
// rail; Left at the screen's left edge, a tap on the rail or `abrir` from a
// control inside opens the menu over the screen. While it is open the page
// refuses Back, which closes the profile submenu first and then the menu. A
// choice in the menu closes it, closes every page above the home and runs
// the home's action there. Without the home's actions there is no menu: the
// screen is as it would be without the wrapper. The TV home wraps its rows
// in it too, as `daHome`: its page refuses Back always, Back opens the menu,
// and with the menu open asks whether to leave (`voltaComMenuAberto`)
// instead of closing it.
class TvComMenu : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(EstadoTvComMenu)
    // The home's actions are set (`TvMenuGlobal.acoes`).
    Q_PROPERTY(bool temMenu READ temMenu NOTIFY temMenuMudou)
    Q_PROPERTY(bool aberto READ aberto NOTIFY abertoMudou)
    // The page the wrapper lies on, handed by its view: its Back is refused while the menu is open.
    Q_PROPERTY(telvio::Pagina* pagina READ pagina WRITE definirPagina NOTIFY paginaMudou)
    // The wrapped screen, where the focus goes back to.
    Q_PROPERTY(QQuickItem* conteudo READ conteudo WRITE definirConteudo NOTIFY conteudoMudou)
    // The open menu (a `TvMenuLateral`), whose `voltar()` Back asks first.
    Q_PROPERTY(QQuickItem* menu READ menu WRITE definirMenu NOTIFY menuMudou)
    Q_PROPERTY(bool daHome READ daHome WRITE definirDaHome NOTIFY daHomeMudou)
public:
    explicit TvComMenu(QQuickItem* parent = nullptr);
    ~TvComMenu() override;

    bool temMenu() const;
    bool aberto() const { return m_aberto; }
    Pagina* pagina() const { return m_pagina; }
    void definirPagina(Pagina* pagina);
    QQuickItem* conteudo() const { return m_conteudo; }
    void definirConteudo(QQuickItem* conteudo);
    QQuickItem* menu() const { return m_menu; }
    void definirMenu(QQuickItem* menu);
    bool daHome() const { return m_daHome; }
    void definirDaHome(bool sim);

    // Opens the menu of the nearest wrapper around `de`. False when there is
    // none or it has no menu; true when it opened or was open already.
    static bool abrir(const QQuickItem* de);
    Q_INVOKABLE bool abrirMenu();
    // Closes the menu; the control that had the focus takes it again at
    // once, or, when it cannot, the one the screen gives it on `focoPerdido`,
    // else the screen's first control.
    Q_INVOKABLE void fechar();
    // A choice in the menu: closes it, goes back to the home and runs the
    // home's field `campo` with `argumento` there.
    Q_INVOKABLE void executar(const QString& campo, const QVariant& argumento = {});
    // Back while the page refuses it.
    Q_INVOKABLE void voltar();

signals:
    void temMenuMudou();
    void abertoMudou();
    void paginaMudou();
    void conteudoMudou();
    void menuMudou();
    void daHomeMudou();
    void voltaComMenuAberto();
    // The menu closed and the control that had the focus cannot take it
    // back: the screen may give it to the one it should be.
    void focoPerdido();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void atualizarVolta();
    void segurarVolta(bool segurar);
    void devolverFoco();

    bool m_aberto = false;
    bool m_daHome = false;
    bool m_tinhaMenu = false;
    QPointer<Pagina> m_pagina;
    QPointer<QQuickItem> m_conteudo;
    QPointer<QQuickItem> m_menu;
    foco::VoltaDoFoco m_focoAntes;
    // What the page said of Back before the wrapper held it, restored when it lets go.
    bool m_paginaPodiaVoltar = true;
    bool m_segurandoVolta = false;
    QMetaObject::Connection m_recusa;
};

} // namespace telvio
