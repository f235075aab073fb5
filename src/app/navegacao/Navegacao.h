#pragma once

#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringView>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegador;
class Pagina;

// What a screen's state may ask of the page stack, always on behalf of its
// own page: build a screen from the registry, open it above, open a
// registered dialog, put it in its place, close its page with a result, close
// what lies above it. Every page has one (`Pagina.navegacao`); a state is
// handed its page's and never looks for the stack itself.
class Navegacao : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("every page has its own")
public:
    explicit Navegacao(Pagina* pagina);

    // The page of a registered screen, built with initial properties but not
    // shown; the stack owns it. Null when its page is in no stack, the
    // registry has no such screen or the page does not build.
    QQuickItem* criarTela(QStringView nome, const QVariantMap& propriedades = {}) const;

    // Opens `pagina` above every page; completes with its result when it leaves.
    QCoro::Task<QVariant> abrir(QQuickItem* pagina);
    // The one way to show a dialog: the page registered as `nome`, built with
    // `propriedades`, above every page. Completes with the value it closed
    // with, or none when it was dismissed or could not be opened (this page
    // in no stack, no such dialog). Nothing of this page is touched once the
    // dialog is shown, so the caller may be gone when it answers.
    QCoro::Task<std::optional<QVariant>> abrirDialogo(QString nome, QVariantMap propriedades = {});
    // Puts `pagina` where this page is on top; this page's own opener gets
    // `resultado`. Completes when the new page leaves.
    QCoro::Task<QVariant> substituirPor(QQuickItem* pagina, const QVariant& resultado = {});
    // Closes this page wherever it is; its opener gets `resultado`. The first
    // page stays: something must remain on screen. False when nothing closed.
    Q_INVOKABLE bool fechar(const QVariant& resultado = {});
    // Closes every page above this one.
    Q_INVOKABLE void fecharAcima();
    // Opens `pagina` above every page, then closes every other page, this
    // one too: the new page is left alone in the stack. Completes when it leaves.
    QCoro::Task<QVariant> abrirSozinha(QQuickItem* pagina);

    // Whether this page is in a stack: false before it is shown and after it left.
    bool naPilha() const;

private:
    // The stack this page is in, null before it is shown and after it left.
    // Only this class reaches it: states ask for what they need above.
    Navegador* navegador() const;

    QPointer<Pagina> m_pagina;
};

// The state object a screen's page exposes as its `estado` property, or null
// when the page has none of that type.
template <typename Estado>
Estado* estadoDaTela(const QQuickItem* pagina)
{
    return pagina ? qobject_cast<Estado*>(pagina->property("estado").template value<QObject*>()) : nullptr;
}

// The one way a screen's state starts: with its opener's arguments, once its
// page is built (by the opener below, or by the start gate that embeds the
// screen as its content). False when the page has no state of that type.
template <typename Estado, typename Argumentos>
bool iniciarTela(const QQuickItem* pagina, Argumentos&& argumentos)
{
    Estado* estado = estadoDaTela<Estado>(pagina);
    if (!estado)
        return false;
    estado->iniciar(std::forward<Argumentos>(argumentos));
    return true;
}

// What every screen's opener does: builds the registered page `nome` from the
// page of `de` and starts its state with the opener's arguments. Null when the
// page did not build or has no state of that type.
template <typename Estado, typename Argumentos>
QQuickItem* criarTelaCom(const Navegacao& de, QStringView nome, Argumentos&& argumentos)
{
    QQuickItem* pagina = de.criarTela(nome);
    if (!iniciarTela<Estado>(pagina, std::forward<Argumentos>(argumentos))) {
        if (pagina)
            qWarning() << "the page of" << nome << "has no state of its screen";
        delete pagina;
        return nullptr;
    }
    return pagina;
}

} // namespace telvio
