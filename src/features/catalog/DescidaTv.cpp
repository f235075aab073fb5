/*
 * Catches a press of the Down key at the window, before the focused item gets it, while focus is
 * inside this item's parent. If there is a target further down the page, it is scrolled towards
 * and the key is consumed; otherwise the key goes on its usual way. The item draws nothing and
 * follows its window through itemChange.
 */
#include "features/catalog/DescidaTv.h"

#include "app/foco/RolarSuave.h"
#include "app/foco/TeclaTv.h"
#include "app/foco/Travessia.h"

#include <QKeyEvent>

namespace telvio {

DescidaTv::DescidaTv(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

DescidaTv::~DescidaTv()
{
    vigiar(nullptr);
}

void DescidaTv::vigiar(QQuickWindow* janela)
{
    if (m_janela == janela)
        return;
    // The filter leaves the old window before it joins the new one, so a key is never handled
    // through two windows.
    if (m_janela)
        m_janela->removeEventFilter(this);
    m_janela = janela;
    if (m_janela)
        m_janela->installEventFilter(this);
}

void DescidaTv::itemChange(ItemChange mudanca, const ItemChangeData& dados)
{
    QQuickItem::itemChange(mudanca, dados);
    if (mudanca == ItemSceneChange)
        vigiar(dados.window);
}

bool DescidaTv::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo != m_janela || evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Anything classificar does not call a plain press is passed on.
    if (tecla->key() != Qt::Key_Down || foco::classificar(*tecla) != foco::TipoTecla::Pressao)
        return false;
    QQuickItem* dono = parentItem();
    QQuickItem* focado = m_janela->activeFocusItem();
    if (!dono || !isVisible() || !focado || !dono->isAncestorOf(focado))
        return false;
    QQuickItem* abaixo = foco::proximoNaDirecao(focado, foco::Direcao::Baixo,
                                                foco::paginaDe(focado, m_janela->contentItem()));
    if (!abaixo)
        return false;
    foco::rolarSuave(abaixo, foco::Alinhamento::VisivelNoFim);
    return true;
}

} // namespace telvio
