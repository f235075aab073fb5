/*
 * A key filter that follows its item from window to window: itemChange hands the current window to
 * m_janela, and eventFilter lets a key through unless its checks hold and a control below is
 * found.
 */
#include "features/catalog/tv/DescidaTv.h"

#include "app/foco/RolarSuave.h"
#include "app/foco/TeclaTv.h"
#include "app/foco/Travessia.h"

#include <QKeyEvent>

namespace telvio {

DescidaTv::DescidaTv(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

DescidaTv::~DescidaTv() = default;

void DescidaTv::itemChange(ItemChange mudanca, const ItemChangeData& dados)
{
    QQuickItem::itemChange(mudanca, dados);
    if (mudanca == ItemSceneChange)
        m_janela.seguir(dados.window);
}

bool DescidaTv::eventFilter(QObject* alvo, QEvent* evento)
{
    // Past this check the window is not null, because alvo is not, so the lines below can use it
    // directly.
    if (alvo != m_janela.janela() || evento->type() != QEvent::KeyPress)
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_Down || foco::classificar(*tecla) != foco::TipoTecla::Pressao)
        return false;
    QQuickItem* dono = parentItem();
    QQuickItem* focado = m_janela.janela()->activeFocusItem();
    if (!dono || !isVisible() || !focado || !dono->isAncestorOf(focado))
        return false;
    QQuickItem* abaixo = foco::proximoNaDirecao(focado, foco::Direcao::Baixo,
                                                foco::paginaDe(focado, m_janela.janela()->contentItem()));
    // With nothing below, the key goes on to the focused control as usual.
    if (!abaixo)
        return false;
    foco::rolarSuave(abaixo, foco::Alinhamento::VisivelNoFim);
    return true;
}

} // namespace telvio
