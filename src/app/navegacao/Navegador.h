#pragma once

#include "app/navegacao/Conclusao.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariant>
#include <memory>
#include <qqmlregistration.h>
#include <vector>

#include <qcoro/qcorotask.h>
#include <qcoro/qcoroqmltask.h>

namespace telvio {

class Navegador;

// Logs that the view `nome` is now what the user sees, on the category
// "telvio.telas.mostradas", which is off unless a logging rule enables it.
void anunciarTela(const QString& nome);

// `Navegador.pilha` in QML: the navigator that holds the item it is read on.
class NavegadorAnexo : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(telvio::Navegador* pilha READ pilha CONSTANT)
public:
    explicit NavegadorAnexo(QObject* alvo) : QObject(alvo), m_alvo(alvo) {}
    Navegador* pilha() const;

private:
    QObject* m_alvo;
};

// The page stack. Every page fills the navigator; the top page has the focus.
// A page that is not opaque (a `Pagina` with `opaca` false) leaves the pages
// below it drawn and alive; an opaque page hides what lies under it. Pages
// leave the stack by pop, replace, pop-to-first or removal from any position;
// each push completes with the page's result when the page leaves (none, an
// invalid QVariant, unless a result was given).
class Navegador : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(NavegadorAnexo)
    Q_PROPERTY(QQmlComponent* paginaInicial READ paginaInicial WRITE definirPaginaInicial NOTIFY paginaInicialMudou)
    Q_PROPERTY(int profundidade READ profundidade NOTIFY pilhaMudou)
    Q_PROPERTY(QQuickItem* topo READ topo NOTIFY pilhaMudou)
    // The TV remote's back arrives as Escape or Backspace on a PC keyboard.
    Q_PROPERTY(bool voltarComEsc READ voltarComEsc WRITE definirVoltarComEsc NOTIFY voltarComEscMudou)
public:
    explicit Navegador(QQuickItem* parent = nullptr);
    ~Navegador() override;

    static NavegadorAnexo* qmlAttachedProperties(QObject* objeto) { return new NavegadorAnexo(objeto); }
    // The navigator that holds `item`, or null.
    static Navegador* de(const QQuickItem* item);

    QQmlComponent* paginaInicial() const { return m_paginaInicial; }
    void definirPaginaInicial(QQmlComponent* componente);
    int profundidade() const { return int(m_pilha.size()); }
    QQuickItem* topo() const;
    QQuickItem* pagina(int indice) const;
    int indiceDe(const QQuickItem* pagina) const;
    bool voltarComEsc() const { return m_voltarComEsc; }
    void definirVoltarComEsc(bool sim);

    // C++ side. The navigator takes ownership of the page.
    QCoro::Task<QVariant> empurrar(QQuickItem* pagina);
    QCoro::Task<QVariant> substituir(QQuickItem* pagina, const QVariant& resultadoDaAnterior = {});
    // Builds a page from a component (or a QML file's address) with initial properties.
    QQuickItem* criar(const QVariant& fonte, const QVariantMap& propriedades = {});

    // QML side: `fonte` is a Component, a QML file's address or an Item.
    Q_INVOKABLE QCoro::QmlTask empurrar(const QVariant& fonte, const QVariantMap& propriedades = {});
    Q_INVOKABLE QCoro::QmlTask substituir(const QVariant& fonte, const QVariantMap& propriedades = {});

    // Closes the top page; the first page never leaves this way.
    Q_INVOKABLE bool voltar(const QVariant& resultado = {});
    Q_INVOKABLE void voltarAoPrimeiro();
    // Closes every page above `pagina`, which stays.
    void voltarAte(const QQuickItem* pagina);
    // Takes a page out from any position, the top included.
    Q_INVOKABLE bool remover(QQuickItem* pagina);
    Q_INVOKABLE bool fechar(QQuickItem* pagina, const QVariant& resultado = {});
    // What the back key does: asks the top page, which may refuse. True when
    // the request was taken (the page closed or refused), false when there is
    // nothing to close. A sole page is asked only when it refuses back (it
    // handles back itself) and is never closed.
    Q_INVOKABLE bool pedirVolta();

signals:
    void paginaInicialMudou();
    void pilhaMudou();
    void voltarComEscMudou();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& novo, const QRectF& antigo) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct Entrada {
        QPointer<QQuickItem> pagina;
        std::shared_ptr<Conclusao> conclusao;
        QMetaObject::Connection destruida;
    };
    struct Saida {
        std::shared_ptr<Conclusao> conclusao;
        QVariant resultado;
    };

    std::shared_ptr<Conclusao> inserir(QQuickItem* pagina, size_t posicao);
    Saida retirar(size_t indice, const QVariant& resultado);
    void aoDestruir(QObject* objeto);
    void reorganizar();
    static void concluirTodas(std::vector<Saida>& saidas);

    std::vector<Entrada> m_pilha;
    QPointer<QQmlComponent> m_paginaInicial;
    bool m_voltarComEsc = false;
    bool m_encerrando = false;
    QPointer<QQuickItem> m_topoAnunciado;
};

} // namespace telvio
