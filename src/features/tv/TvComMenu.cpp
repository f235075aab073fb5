/*
 * Wraps a page's content with the side menu, opening it on Left at the screen edge and giving the
 * focus back when it closes. While the menu is open, or for as long as the page is the home's, the
 * page is told it cannot go back; Back then arrives as voltaRecusada and is handled by voltar. The
 * page's earlier setting is saved and restored around that hold.
 */
#include "features/tv/TvComMenu.h"

#include "app/foco/TeclaTv.h"
#include "app/foco/Travessia.h"
#include "app/navegacao/Pagina.h"
#include "features/tv/TvMenuGlobal.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace telvio {

TvComMenu::TvComMenu(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
    m_tinhaMenu = temMenu();
    connect(&TvMenuGlobal::avisos(), &AvisosMenuTv::mudou, this, [this] {
        const bool agora = temMenu();
        if (agora == m_tinhaMenu)
            return;
        m_tinhaMenu = agora;
        // The home went (signed out, another profile): its menu goes with it.
        if (!agora)
            fechar();
        emit temMenuMudou();
    });
}

TvComMenu::~TvComMenu()
{
    // The page can outlive this wrapper, so its own Back setting is restored.
    disconnect(m_recusa);
    if (m_segurandoVolta && m_pagina)
        m_pagina->definirPodeVoltar(m_paginaPodiaVoltar);
}

bool TvComMenu::temMenu() const
{
    return TvMenuGlobal::acoes() != nullptr;
}

void TvComMenu::definirPagina(Pagina* pagina)
{
    if (m_pagina == pagina)
        return;
    // The old page must be released before m_pagina changes, since segurarVolta acts on the
    // current page.
    segurarVolta(false);
    m_pagina = pagina;
    atualizarVolta();
    emit paginaMudou();
}

void TvComMenu::definirConteudo(QQuickItem* conteudo)
{
    if (m_conteudo == conteudo)
        return;
    m_conteudo = conteudo;
    emit conteudoMudou();
}

void TvComMenu::definirMenu(QQuickItem* menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    emit menuMudou();
}

void TvComMenu::definirDaHome(bool sim)
{
    if (m_daHome == sim)
        return;
    m_daHome = sim;
    atualizarVolta();
    emit daHomeMudou();
}

bool TvComMenu::abrir(const QQuickItem* de)
{
    // The search starts at the parent, so a wrapper passed as `de` finds the one around it, not
    // itself.
    for (QQuickItem* i = de ? de->parentItem() : nullptr; i; i = i->parentItem()) {
        if (auto* menu = qobject_cast<TvComMenu*>(i))
            return menu->abrirMenu();
    }
    return false;
}

bool TvComMenu::abrirMenu()
{
    if (!temMenu())
        return false;
    if (m_aberto)
        return true;
    // The focus is saved before abertoMudou, whose listeners may move it into the menu.
    m_focoAntes.guardar(window() ? window()->activeFocusItem() : nullptr);
    m_aberto = true;
    atualizarVolta();
    emit abertoMudou();
    return true;
}

void TvComMenu::fechar()
{
    if (!m_aberto)
        return;
    m_aberto = false;
    atualizarVolta();
    emit abertoMudou();
    devolverFoco();
}

void TvComMenu::devolverFoco()
{
    if (m_focoAntes.devolver(m_conteudo))
        return;
    // Listeners get the first chance to place the focus. Only if it is still nowhere real, or
    // outside the content, does the first item in reading order take it.
    emit focoPerdido();
    QQuickItem* agora = window() ? window()->activeFocusItem() : nullptr;
    if (foco::temFocoReal(agora) && (!m_conteudo || foco::contem(m_conteudo, agora)))
        return;
    const QList<QQuickItem*> ordem = foco::ordemDeLeitura(m_conteudo ? m_conteudo.data() : this);
    if (!ordem.isEmpty())
        ordem.first()->forceActiveFocus(Qt::OtherFocusReason);
}

void TvComMenu::executar(const QString& campo, const QVariant& argumento)
{
    const QPointer<AcoesMenuTv> acoes = TvMenuGlobal::acoes();
    fechar();
    if (!acoes)
        return;
    // Closing the pages above the home closes this one too: nothing of this
    // wrapper is touched after it.
    acoes->voltarAoInicio();
    // Checked again because closing the pages may have destroyed the actions.
    if (acoes)
        acoes->rodar(campo, argumento);
}

void TvComMenu::voltar()
{
    if (!m_aberto) {
        if (m_daHome)
            abrirMenu();
        return;
    }
    // An open submenu closes first. If the menu has no such method, the result stays empty, reads
    // as false and Back goes on to the menu itself.
    if (m_menu) {
        QVariant fechouSubmenu;
        QMetaObject::invokeMethod(m_menu, "voltar", Q_RETURN_ARG(QVariant, fechouSubmenu));
        if (fechouSubmenu.toBool())
            return;
    }
    if (m_daHome)
        emit voltaComMenuAberto();
    else
        fechar();
}

void TvComMenu::atualizarVolta()
{
    segurarVolta(m_aberto || m_daHome);
}

void TvComMenu::segurarVolta(bool segurar)
{
    if (!m_pagina)
        return;
    // Only the first hold saves the page's setting; saving again would store the false set here. A
    // page that was true goes to false and returns to true on release.
    if (segurar && !m_segurandoVolta) {
        m_segurandoVolta = true;
        m_paginaPodiaVoltar = m_pagina->podeVoltar();
        m_pagina->definirPodeVoltar(false);
        m_recusa = connect(m_pagina, &Pagina::voltaRecusada, this, &TvComMenu::voltar);
    } else if (!segurar && m_segurandoVolta) {
        m_segurandoVolta = false;
        disconnect(m_recusa);
        m_pagina->definirPodeVoltar(m_paginaPodiaVoltar);
    }
}

void TvComMenu::keyPressEvent(QKeyEvent* evento)
{
    // Ignored unless the menu opens below, so other keys travel on to the parent. Repeats do not
    // open it: holding Left along a row stops at the edge.
    evento->ignore();
    if (m_aberto || !temMenu() || evento->key() != Qt::Key_Left
        || foco::classificar(*evento) != foco::TipoTecla::Pressao || !window())
        return;
    // Where the traversal would move the focus, it does: only at the screen's
    // left edge does Left open the menu. Both ask within the same bounds.
    QQuickItem* focado = window()->activeFocusItem();
    if (foco::temFocoReal(focado)
        && foco::proximoNaDirecao(focado, foco::Direcao::Esquerda, foco::paginaDe(focado, window()->contentItem())))
        return;
    abrirMenu();
    evento->accept();
}

} // namespace telvio
