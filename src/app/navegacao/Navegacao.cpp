#include "app/navegacao/Navegacao.h"

#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "app/navegacao/RegistroTelas.h"
#include "app/navegacao/SemResultado.h"

#include <QLoggingCategory>
#include <QQmlEngine>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcNavegacao, "telvio.navegacao")

} // namespace

Navegacao::Navegacao(Pagina* pagina) : QObject(pagina), m_pagina(pagina) {}

Navegador* Navegacao::navegador() const
{
    return m_pagina ? m_pagina->navegador() : nullptr;
}

bool Navegacao::naPilha() const
{
    return navegador() != nullptr;
}

QQuickItem* Navegacao::criarTela(QStringView nome, const QVariantMap& propriedades) const
{
    Navegador* pilha = navegador();
    QQmlEngine* engine = pilha ? qmlEngine(pilha) : nullptr;
    if (!engine) {
        qCWarning(lcNavegacao) << "a page outside the stack cannot open" << nome;
        return nullptr;
    }
    QQmlComponent* componente = RegistroTelas::de(*engine).componente(nome.toString());
    if (!componente)
        return nullptr;
    return pilha->criar(QVariant::fromValue<QObject*>(componente), propriedades);
}

QCoro::Task<QVariant> Navegacao::abrir(QQuickItem* pagina)
{
    Navegador* pilha = navegador();
    if (!pilha || !pagina) {
        delete pagina;
        return semResultado();
    }
    return pilha->empurrar(pagina);
}

QCoro::Task<std::optional<QVariant>> Navegacao::abrirDialogo(QString nome, QVariantMap propriedades)
{
    // A page that has left asks for nothing: no warning, no dialog.
    QQuickItem* dialogo = naPilha() ? criarTela(nome, propriedades) : nullptr;
    if (!dialogo)
        co_return std::nullopt;
    QCoro::Task<QVariant> aberto = abrir(dialogo);
    // From here on `this` may be gone: only the awaited value is read.
    const QVariant valor = co_await std::move(aberto);
    if (!valor.isValid())
        co_return std::nullopt;
    co_return valor;
}

QCoro::Task<QVariant> Navegacao::substituirPor(QQuickItem* pagina, const QVariant& resultado)
{
    Navegador* pilha = navegador();
    if (!pilha || !pagina) {
        delete pagina;
        return semResultado();
    }
    if (pilha->topo() != m_pagina) {
        // Not on top: the new page opens above and this one leaves from under it.
        QCoro::Task<QVariant> aberta = pilha->empurrar(pagina);
        pilha->fechar(m_pagina, resultado);
        return aberta;
    }
    return pilha->substituir(pagina, resultado);
}

bool Navegacao::fechar(const QVariant& resultado)
{
    Navegador* pilha = navegador();
    if (!pilha || pilha->indiceDe(m_pagina) <= 0)
        return false;
    return pilha->fechar(m_pagina, resultado);
}

void Navegacao::fecharAcima()
{
    if (Navegador* pilha = navegador())
        pilha->voltarAte(m_pagina);
}

QCoro::Task<QVariant> Navegacao::abrirSozinha(QQuickItem* pagina)
{
    Navegador* pilha = navegador();
    if (!pilha || !pagina) {
        delete pagina;
        return semResultado();
    }
    QCoro::Task<QVariant> aberta = pilha->empurrar(pagina);
    // This page leaves too, and this object with it: only `pilha` from here on.
    while (pilha->profundidade() > 1)
        pilha->remover(pilha->pagina(0));
    return aberta;
}

} // namespace telvio
