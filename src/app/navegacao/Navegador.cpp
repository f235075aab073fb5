/*
 * Keeps the pages in a vector whose last entry is the top, and lets whoever opened a page wait for
 * the result it leaves with. A change edits the vector through `inserir` or `retirar`, then
 * `reorganizar` derives stacking order, size, visibility and focus from it, and only then are the
 * pushes of the pages that left completed. That order matters: completing a push can run code that
 * opens or closes pages, so the stack must already be settled. `criar` builds pages from QML, and
 * back keys go through `pedirVolta`, where the top page may refuse.
 */
#include "app/navegacao/Navegador.h"

#include "app/navegacao/Pagina.h"
#include "app/navegacao/SemResultado.h"
#include "core/async/SemEsperar.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcNavegador, "telvio.navegador")
// Off unless a logging rule turns it on: what an outside driver of the program
// (the end-to-end walk) waits on. Names of views only, nothing they hold.
Q_LOGGING_CATEGORY(lcTelasMostradas, "telvio.telas.mostradas", QtWarningMsg)

} // namespace

Navegador* NavegadorAnexo::pilha() const
{
    // The attached object may sit on a plain QObject, so its parents are climbed to the nearest
    // item; with none, the answer is null.
    QObject* o = m_alvo;
    while (o && !qobject_cast<QQuickItem*>(o))
        o = o->parent();
    return Navegador::de(qobject_cast<QQuickItem*>(o));
}

Navegador::Navegador(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
}

Navegador::~Navegador()
{
    // Pages destroyed from here on must not reach `aoDestruir`. The pushes still waiting complete
    // with no result, once the stack is empty.
    m_encerrando = true;
    std::vector<Saida> saidas;
    for (auto& e : m_pilha) {
        QObject::disconnect(e.destruida);
        saidas.push_back({e.conclusao, {}});
    }
    m_pilha.clear();
    concluirTodas(saidas);
}

Navegador* Navegador::de(const QQuickItem* item)
{
    // The search starts at the parent, so a navigator nested in another gets the outer one, not
    // itself.
    for (auto* i = item ? item->parentItem() : nullptr; i; i = i->parentItem()) {
        if (auto* n = qobject_cast<Navegador*>(i))
            return n;
    }
    return nullptr;
}

void Navegador::definirPaginaInicial(QQmlComponent* componente)
{
    if (m_paginaInicial == componente)
        return;
    m_paginaInicial = componente;
    emit paginaInicialMudou();
}

QQuickItem* Navegador::topo() const
{
    return m_pilha.empty() ? nullptr : m_pilha.back().pagina.data();
}

QQuickItem* Navegador::pagina(int indice) const
{
    if (indice < 0 || indice >= profundidade())
        return nullptr;
    return m_pilha[size_t(indice)].pagina.data();
}

int Navegador::indiceDe(const QQuickItem* pagina) const
{
    for (size_t i = 0; i < m_pilha.size(); ++i) {
        if (m_pilha[i].pagina == pagina)
            return int(i);
    }
    return -1;
}

void Navegador::definirVoltarComEsc(bool sim)
{
    if (m_voltarComEsc == sim)
        return;
    m_voltarComEsc = sim;
    emit voltarComEscMudou();
}

QQuickItem* Navegador::criar(const QVariant& fonte, const QVariantMap& propriedades)
{
    auto* engine = qmlEngine(this);
    // A variant that holds no QObject gives null here and is taken as an address; the component
    // made for it lives only for this call.
    QQmlComponent* componente = qobject_cast<QQmlComponent*>(fonte.value<QObject*>());
    std::unique_ptr<QQmlComponent> proprio;
    if (!componente) {
        if (!engine) {
            qCWarning(lcNavegador) << "no QML engine to build a page from" << fonte;
            return nullptr;
        }
        const QUrl url = fonte.typeId() == QMetaType::QUrl ? fonte.toUrl() : QUrl(fonte.toString());
        proprio = std::make_unique<QQmlComponent>(engine, url, QQmlComponent::PreferSynchronous);
        componente = proprio.get();
    }
    if (componente->isError() || !componente->isReady()) {
        qCWarning(lcNavegador).noquote() << "page not built:" << componente->errorString();
        return nullptr;
    }
    // A component made in C++ may have no creation context; the navigator's own comes next, then
    // the engine's root.
    QQmlContext* contexto = componente->creationContext();
    if (!contexto)
        contexto = qmlContext(this);
    if (!contexto && engine)
        contexto = engine->rootContext();
    // Creation is split in two so that the parent, the size and the initial properties are in
    // place before `completeCreate` runs the bindings.
    QObject* objeto = componente->beginCreate(contexto);
    auto* item = qobject_cast<QQuickItem*>(objeto);
    if (!item) {
        // A begun creation has to be completed even when its object is turned down.
        if (objeto)
            componente->completeCreate();
        delete objeto;
        qCWarning(lcNavegador) << "a page must be an Item";
        return nullptr;
    }
    if (!propriedades.isEmpty())
        componente->setInitialProperties(item, propriedades);
    // Parented before its bindings run, so `Navegador.pilha` finds us while it builds.
    item->setParentItem(this);
    item->setParent(this);
    // At the stack's size before it completes: a layout chosen by width is then
    // built once, not first at zero width and again when the page is pushed.
    item->setSize(size());
    componente->completeCreate();
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return item;
}

std::shared_ptr<Conclusao> Navegador::inserir(QQuickItem* pagina, size_t posicao)
{
    auto conclusao = std::make_shared<Conclusao>();
    // A refused page yields a conclusion already completed with no result, so its opener is not
    // left waiting.
    if (!pagina || indiceDe(pagina) >= 0) {
        qCWarning(lcNavegador) << "a page can be in the stack only once";
        conclusao->concluir();
        return conclusao;
    }
    pagina->setParentItem(this);
    pagina->setParent(this);
    pagina->setPosition({0, 0});
    pagina->setSize(size());
    Entrada e;
    e.pagina = pagina;
    e.conclusao = conclusao;
    // The connection is kept in the entry so that `retirar` can cut it; otherwise the later
    // `deleteLater` would come back to `aoDestruir` for an entry already gone.
    e.destruida = connect(pagina, &QObject::destroyed, this, &Navegador::aoDestruir);
    if (auto* p = qobject_cast<Pagina*>(pagina)) {
        p->definirNavegador(this);
        connect(p, &Pagina::opacaMudou, this, &Navegador::reorganizar);
    }
    m_pilha.insert(m_pilha.begin() + qsizetype(std::min(posicao, m_pilha.size())), std::move(e));
    return conclusao;
}

Navegador::Saida Navegador::retirar(size_t indice, const QVariant& resultado)
{
    // Only takes the page out: the caller must still run `reorganizar` and then complete the
    // returned `Saida`.
    Entrada e = std::move(m_pilha[indice]);
    m_pilha.erase(m_pilha.begin() + qsizetype(indice));
    QObject::disconnect(e.destruida);
    if (QQuickItem* p = e.pagina) {
        disconnect(p, nullptr, this, nullptr);
        if (auto* pg = qobject_cast<Pagina*>(p)) {
            pg->definirNoTopo(false);
            pg->definirNavegador(nullptr);
        }
        p->setFocus(false);
        p->setVisible(false);
        p->setEnabled(false);
        // Later, so whoever awaited this page may still read it.
        p->deleteLater();
    }
    return {e.conclusao, resultado};
}

void Navegador::concluirTodas(std::vector<Saida>& saidas)
{
    // Works on the caller's own list and on no member, because a completed push may change
    // `m_pilha` meanwhile.
    for (auto& s : saidas) {
        if (s.conclusao)
            s.conclusao->concluir(s.resultado);
    }
}

QCoro::Task<QVariant> Navegador::empurrar(QQuickItem* pagina)
{
    // This is no coroutine: the page is in the stack and arranged before the task is returned,
    // awaited or not.
    auto conclusao = inserir(pagina, m_pilha.size());
    reorganizar();
    return Conclusao::aguardar(conclusao);
}

QCoro::Task<QVariant> Navegador::substituir(QQuickItem* pagina, const QVariant& resultadoDaAnterior)
{
    if (m_pilha.empty())
        return empurrar(pagina);
    // A null page or one already stacked is left for `empurrar` to refuse, before the current top
    // is given up.
    if (!pagina || indiceDe(pagina) >= 0)
        return empurrar(pagina);
    std::vector<Saida> saidas;
    // With 3 pages the depth goes 3, 2, 3, yet `reorganizar` runs once, so `pilhaMudou` is emitted
    // only for the final state.
    saidas.push_back(retirar(m_pilha.size() - 1, resultadoDaAnterior));
    auto conclusao = inserir(pagina, m_pilha.size());
    reorganizar();
    concluirTodas(saidas);
    return Conclusao::aguardar(conclusao);
}

QCoro::QmlTask Navegador::empurrar(const QVariant& fonte, const QVariantMap& propriedades)
{
    // An item that already exists is pushed as it is, without `propriedades`; anything else goes
    // to `criar`.
    QQuickItem* item = qobject_cast<QQuickItem*>(fonte.value<QObject*>());
    if (!item)
        item = criar(fonte, propriedades);
    if (!item)
        return semResultado();
    return empurrar(item);
}

QCoro::QmlTask Navegador::substituir(const QVariant& fonte, const QVariantMap& propriedades)
{
    QQuickItem* item = qobject_cast<QQuickItem*>(fonte.value<QObject*>());
    if (!item)
        item = criar(fonte, propriedades);
    if (!item)
        return semResultado();
    return substituir(item, QVariant{});
}

bool Navegador::voltar(const QVariant& resultado)
{
    // The last page left stays; `fechar` and `remover` have no such limit.
    if (m_pilha.size() <= 1)
        return false;
    return fechar(m_pilha.back().pagina, resultado);
}

void Navegador::voltarAoPrimeiro()
{
    voltarAte(pagina(0));
}

void Navegador::voltarAte(const QQuickItem* alvo)
{
    const int indice = indiceDe(alvo);
    if (indice < 0 || size_t(indice) + 1 >= m_pilha.size())
        return;
    // All leave before any push completes: an opener that opens again as its
    // page leaves opens above `alvo`, not into this loop.
    std::vector<Saida> saidas;
    // With 5 pages and `indice` 1, pages 4, 3 and 2 leave in that order, and their pushes complete
    // in it too.
    while (m_pilha.size() > size_t(indice) + 1)
        saidas.push_back(retirar(m_pilha.size() - 1, {}));
    reorganizar();
    concluirTodas(saidas);
}

bool Navegador::remover(QQuickItem* pagina)
{
    return fechar(pagina, {});
}

bool Navegador::fechar(QQuickItem* pagina, const QVariant& resultado)
{
    // A page not in the stack gives false, so closing the same page twice does nothing the second
    // time.
    const int i = indiceDe(pagina);
    if (i < 0)
        return false;
    std::vector<Saida> saidas;
    saidas.push_back(retirar(size_t(i), resultado));
    reorganizar();
    concluirTodas(saidas);
    return true;
}

bool Navegador::pedirVolta()
{
    if (m_pilha.empty())
        return false;
    QQuickItem* alto = m_pilha.back().pagina;
    // A sole page that handles back itself (a step inside it) is asked too;
    // it still never leaves this way.
    if (auto* p = qobject_cast<Pagina*>(alto); p && !p->podeVoltar()) {
        // True though nothing moved: the request is used up, so the key goes no further.
        emit p->voltaRecusada();
        return true;
    }
    if (m_pilha.size() <= 1)
        return false;
    return voltar();
}

void Navegador::aoDestruir(QObject* objeto)
{
    if (m_encerrando)
        return;
    for (size_t i = 0; i < m_pilha.size(); ++i) {
        // Qt clears a QPointer before it emits `destroyed`, so the entry is normally found by its
        // null page.
        if (m_pilha[i].pagina.isNull() || m_pilha[i].pagina == objeto) {
            auto conclusao = m_pilha[i].conclusao;
            m_pilha.erase(m_pilha.begin() + qsizetype(i));
            reorganizar();
            conclusao->concluir();
            return;
        }
    }
}

void Navegador::reorganizar()
{
    // From the top down, pages stay drawn until the first opaque one.
    bool coberta = false;
    // Example from the top: C with `opaca` false, B opaque, then A. C and B are shown, and B sets
    // `coberta`, so A is hidden.
    for (size_t k = m_pilha.size(); k-- > 0;) {
        QQuickItem* p = m_pilha[k].pagina;
        if (!p)
            continue;
        p->setZ(qreal(k));
        p->setSize(size());
        p->setVisible(!coberta);
        const bool noTopo = k + 1 == m_pilha.size();
        if (auto* pg = qobject_cast<Pagina*>(p)) {
            pg->definirNoTopo(noTopo);
            if (pg->opaca())
                coberta = true;
        } else {
            // A plain item has no `opaca` to ask, so it counts as opaque.
            coberta = true;
        }
        if (!noTopo)
            p->setFocus(false);
    }
    if (QQuickItem* alto = topo()) {
        alto->setFocus(true);
        // Active focus is taken only when the navigator already holds the focus in its scope, so a
        // push does not steal it from elsewhere.
        if (window() && hasFocus())
            alto->forceActiveFocus(Qt::OtherFocusReason);
        // This method also runs when only `opaca` changed or a lower page left; the view is logged
        // only when the top differs from the last one logged.
        if (alto != m_topoAnunciado) {
            m_topoAnunciado = alto;
            anunciarTela(alto->objectName());
        }
    }
    emit pilhaMudou();
}

void Navegador::componentComplete()
{
    QQuickItem::componentComplete();
    // By now QML has set `paginaInicial`. A stack already filled is left alone.
    if (m_paginaInicial && m_pilha.empty()) {
        if (QQuickItem* p = criar(QVariant::fromValue<QObject*>(m_paginaInicial.data())))
            semEsperar(empurrar(p));
    }
}

void Navegador::geometryChange(const QRectF& novo, const QRectF& antigo)
{
    QQuickItem::geometryChange(novo, antigo);
    // Hidden pages are resized too, so they fit when uncovered.
    for (auto& e : m_pilha) {
        if (e.pagina)
            e.pagina->setSize(novo.size());
    }
}

void Navegador::keyPressEvent(QKeyEvent* evento)
{
    // Only keys no control used come here: a text field with the focus keeps
    // its Backspace for deleting.
    const bool teclaDoControle = evento->key() == Qt::Key_Escape || evento->key() == Qt::Key_Backspace;
    const bool ehVolta = evento->key() == Qt::Key_Back || (m_voltarComEsc && teclaDoControle);
    // Auto-repeat is left out so that a held key closes one page, not one after another. An
    // ignored event goes on to the parent items.
    if (ehVolta && !evento->isAutoRepeat() && pedirVolta()) {
        evento->accept();
        return;
    }
    evento->ignore();
}

void anunciarTela(const QString& nome)
{
    qCInfo(lcTelasMostradas).noquote() << "shown" << nome;
}

} // namespace telvio
