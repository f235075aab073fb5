#include "app/foco/GrupoFocoTv.h"

#include "app/foco/RolarSuave.h"
#include "app/foco/Travessia.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace telvio {

GrupoFocoTv::GrupoFocoTv(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
}

void GrupoFocoTv::definirRolagemSuave(bool sim)
{
    if (m_rolagemSuave == sim)
        return;
    m_rolagemSuave = sim;
    emit rolagemSuaveMudou();
}

void GrupoFocoTv::keyPressEvent(QKeyEvent* evento)
{
    evento->ignore();
    if (!window())
        return;
    QQuickItem* focado = window()->activeFocusItem();
    if (!focado || foco::ehEscopo(focado) || !isAncestorOf(focado))
        return;
    const auto direcao = foco::direcaoDaTecla(evento->key());
    const bool proximo = evento->key() == Qt::Key_Tab && !(evento->modifiers() & Qt::ShiftModifier);
    const bool anterior = evento->key() == Qt::Key_Backtab
        || (evento->key() == Qt::Key_Tab && (evento->modifiers() & Qt::ShiftModifier));
    if (!direcao && !proximo && !anterior)
        return;
    if (direcao && foco::ehCampoDeTexto(focado))
        return;

    QQuickItem* pagina = foco::paginaDe(focado, this);
    QQuickItem* alvo = nullptr;
    foco::Alinhamento politica = foco::Alinhamento::VisivelNoFim;
    if (direcao) {
        alvo = foco::proximoNaDirecao(focado, *direcao, pagina);
        if (*direcao == foco::Direcao::Cima || *direcao == foco::Direcao::Esquerda)
            politica = foco::Alinhamento::VisivelNoInicio;
    } else {
        const auto ordem = foco::ordemDeLeitura(pagina);
        if (!ordem.isEmpty()) {
            const qsizetype i = ordem.indexOf(focado);
            const qsizetype n = ordem.size();
            alvo = ordem[proximo ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1)];
            if (anterior)
                politica = foco::Alinhamento::VisivelNoInicio;
        }
    }
    if (!alvo || alvo == focado)
        return;
    if (m_rolagemSuave)
        foco::rolarSuave(alvo, politica);
    else
        alvo->forceActiveFocus(Qt::TabFocusReason);
    evento->accept();
}

} // namespace telvio
