/*
 * Handles Left and Right at the ends of a row and lines its item up when it gains the focus. A
 * locked side accepts the key, which stops it there; other keys are ignored so that the parents
 * get them. A gained focus schedules alinhar for after the next frame.
 */
#include "features/catalog/tv/TravaPontas.h"

#include "app/foco/DepoisDoQuadro.h"
#include "app/foco/Rolagem.h"
#include "app/foco/TeclaTv.h"
#include "features/tv/TvComMenu.h"

#include <QKeyEvent>
#include <cmath>

namespace telvio {

TravaPontas::TravaPontas(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

void TravaPontas::definirTravaEsquerda(bool sim)
{
    if (m_travaEsquerda == sim)
        return;
    m_travaEsquerda = sim;
    emit travasMudaram();
}

void TravaPontas::definirTravaDireita(bool sim)
{
    if (m_travaDireita == sim)
        return;
    m_travaDireita = sim;
    emit travasMudaram();
}

void TravaPontas::definirAlinharEm(qreal px)
{
    // Negative values become nullopt, so going from -1 to -5 is no change and sends no signal.
    const std::optional<qreal> novo = px < 0 ? std::nullopt : std::optional<qreal>(px);
    if (m_alinharEm == novo)
        return;
    m_alinharEm = novo;
    emit alinharEmMudou();
}

void TravaPontas::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Left && m_travaEsquerda) {
        evento->accept();
        // Auto-repeats were accepted above but stop here, so holding Left does not open the menu
        // again.
        if (foco::classificar(*evento) == foco::TipoTecla::Pressao)
            TvComMenu::abrir(this);
        return;
    }
    if (evento->key() == Qt::Key_Right && m_travaDireita) {
        evento->accept();
        return;
    }
    evento->ignore();
}

void TravaPontas::itemChange(ItemChange mudanca, const ItemChangeData& dado)
{
    QQuickItem::itemChange(mudanca, dado);
    if (mudanca == ItemActiveFocusHasChanged && dado.boolValue && m_alinharEm)
        foco::depoisDoProximoQuadro(this, [this] { alinhar(); });
}

void TravaPontas::alinhar()
{
    QQuickItem* lista = foco::listaHorizontalDe(this);
    // Alignment is checked again because it may have been turned off while the frame was pending.
    if (!m_alinharEm || !lista || !window() || lista->width() <= 0)
        return;
    const qreal x = mapToItem(lista, QPointF(0, 0)).x();
    const qreal atual = foco::deslocamento(lista, foco::EixoRolagem::X);
    const foco::Limites l = foco::limites(lista, foco::EixoRolagem::X);
    // x is measured from the row's visible left edge. With the row scrolled to 200, the item at
    // 350 and m_alinharEm at 50, the target is 500, then held within the row's limits.
    const qreal alvo = std::clamp(atual + x - *m_alinharEm, l.minimo, l.maximo);
    if (std::abs(alvo - atual) >= 1)
        foco::animarRolagem(lista, foco::EixoRolagem::X, alvo, duracaoAlinhar, QEasingCurve::OutQuad);
}

} // namespace telvio
