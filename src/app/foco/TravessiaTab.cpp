#include "app/foco/TravessiaTab.h"

#include "app/foco/RolarSuave.h"
#include "app/foco/Travessia.h"
#include "core/Globais.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace telvio {
namespace foco {
namespace {

// How long the scroll to a control reached by Tab takes: short, it follows
// the keys.
constexpr std::chrono::milliseconds duracaoRolagemTab{150};
// A view that shows one page at a time: only the page shown is walked.
constexpr int faixaEstrita = 2;    // ItemView::StrictlyEnforceRange
constexpr int posicaoConter = 4;   // ItemView::Contain

bool ehVista(const QQuickItem* item)
{
    return item && item->inherits("QQuickItemView");
}

QQuickItem* conteudoDe(const QQuickItem* vista)
{
    return vista->property("contentItem").value<QQuickItem*>();
}

// The rows of a list or grid as they stand in its content: their order in
// the tree is the order they were built in.
bool ehConteudoDeVista(const QQuickItem* item)
{
    return ehVista(item->parentItem()) && conteudoDe(item->parentItem()) == item;
}

// A stop of Tab: what Qt's own chain stops at, a control that is a focus
// scope of its own (a drop-down list) included.
bool paradaDoTab(const QQuickItem* item)
{
    return podeFocar(item) && item->activeFocusOnTab() && item->width() > 0 && item->height() > 0;
}

void coletarTab(QQuickItem* item, QList<QQuickItem*>& saida, const QQuickItem* focado, qsizetype& posFocado)
{
    QList<QQuickItem*> filhos = item->childItems();
    if (ehConteudoDeVista(item)) {
        std::stable_sort(filhos.begin(), filhos.end(), [](const QQuickItem* a, const QQuickItem* b) {
            const qreal ya = std::round(a->y()), yb = std::round(b->y());
            return ya != yb ? ya < yb : a->x() < b->x();
        });
    }
    for (QQuickItem* filho : filhos) {
        if (filho == focado)
            posFocado = saida.size();
        if (!filho->isVisible() || !filho->isEnabled())
            continue;
        if (paradaDoTab(filho))
            saida.append(filho);
        coletarTab(filho, saida, focado, posFocado);
    }
}

// The row of `vista` that holds `item`, and its index; {null, -1} outside.
std::pair<QQuickItem*, int> linhaDe(QQuickItem* vista, QQuickItem* item)
{
    QQuickItem* conteudo = conteudoDe(vista);
    for (QQuickItem* i = item; i && i != vista; i = i->parentItem()) {
        if (i->parentItem() != conteudo)
            continue;
        int indice = -1;
        QMetaObject::invokeMethod(vista, "indexAt", Q_RETURN_ARG(int, indice),
                                  Q_ARG(qreal, i->x() + i->width() / 2), Q_ARG(qreal, i->y() + i->height() / 2));
        return {i, indice};
    }
    return {nullptr, -1};
}

QQuickItem* linhaNoIndice(QQuickItem* vista, int indice)
{
    QQuickItem* linha = nullptr;
    QMetaObject::invokeMethod(vista, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, linha), Q_ARG(int, indice));
    return linha;
}

// Where Tab goes from `focado` among `ordem`; null when `ordem` is empty.
QQuickItem* vizinho(const QList<QQuickItem*>& ordem, const QQuickItem* focado, qsizetype posFocado, bool adiante)
{
    if (ordem.isEmpty())
        return nullptr;
    const qsizetype n = ordem.size();
    const bool incluido = posFocado >= 0 && posFocado < n && ordem.at(posFocado) == focado;
    qsizetype i = 0;
    if (posFocado < 0)
        i = adiante ? 0 : n - 1;
    else if (adiante)
        i = incluido ? posFocado + 1 : posFocado;
    else
        i = posFocado - 1;
    return ordem.at(((i % n) + n) % n);
}

} // namespace

QList<QQuickItem*> ordemDoTab(QQuickItem* escopo)
{
    QList<QQuickItem*> ordem;
    qsizetype pos = -1;
    if (escopo)
        coletarTab(escopo, ordem, nullptr, pos);
    return ordem;
}

bool moverPorTab(QQuickWindow* janela, bool adiante)
{
    QQuickItem* focado = janela ? janela->activeFocusItem() : nullptr;
    if (!focado)
        return false;
    QQuickItem* pagina = paginaDe(focado, janela->contentItem());
    if (pagina == janela->contentItem())
        return false;
    QList<QQuickItem*> ordem;
    qsizetype pos = -1;
    coletarTab(pagina, ordem, focado, pos);
    QQuickItem* alvo = vizinho(ordem, focado, pos, adiante);
    // Past the last row a list has built, its next row is built first: each
    // list the focus would leave, from the nearest, is asked for the row
    // beside the focused one when that row does not exist yet.
    for (QQuickItem* v = focado->parentItem(); v && v != pagina; v = v->parentItem()) {
        if (!ehVista(v) || (alvo && v->isAncestorOf(alvo)) || v->property("highlightRangeMode").toInt() == faixaEstrita)
            continue;
        const auto [linha, indice] = linhaDe(v, focado);
        const int seguinte = indice + (adiante ? 1 : -1);
        if (!linha || indice < 0 || seguinte < 0 || seguinte >= v->property("count").toInt()
            || linhaNoIndice(v, seguinte))
            continue;
        QMetaObject::invokeMethod(v, "positionViewAtIndex", Q_ARG(int, seguinte), Q_ARG(int, posicaoConter));
        ordem.clear();
        pos = -1;
        coletarTab(pagina, ordem, focado, pos);
        alvo = vizinho(ordem, focado, pos, adiante);
        break;
    }
    if (!alvo || alvo == focado)
        return alvo != nullptr;
    alvo->forceActiveFocus(adiante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    mostrarNaRolagem(alvo, Alinhamento::Visivel, 0, duracaoRolagemTab);
    return true;
}

} // namespace foco

TravessiaTab::TravessiaTab(QQuickItem* parent) : QQuickItem(parent)
{
    setActiveFocusOnTab(false);
    // Made with a parent already in a window, it was told of that window
    // before it was a TravessiaTab.
    m_janela.seguir(window());
}

TravessiaTab::~TravessiaTab() = default;

void TravessiaTab::itemChange(ItemChange mudanca, const ItemChangeData& dado)
{
    QQuickItem::itemChange(mudanca, dado);
    if (mudanca == ItemSceneChange)
        m_janela.seguir(dado.window);
}

bool TravessiaTab::tratar(QKeyEvent* evento)
{
    if (globais().ehTv || evento->type() != QEvent::KeyPress)
        return false;
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool atras = evento->key() == Qt::Key_Backtab
        || (evento->key() == Qt::Key_Tab && (evento->modifiers() & Qt::ShiftModifier));
    if (!atras && evento->key() != Qt::Key_Tab)
        return false;
    return foco::moverPorTab(m_janela.janela(), !atras);
}

bool TravessiaTab::eventFilter(QObject* alvo, QEvent* evento)
{
    if (alvo == m_janela.janela() && evento->type() == QEvent::KeyPress && tratar(static_cast<QKeyEvent*>(evento)))
        return true;
    return QQuickItem::eventFilter(alvo, evento);
}

} // namespace telvio
