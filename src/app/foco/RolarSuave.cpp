#include "app/foco/RolarSuave.h"

#include "core/Globais.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <algorithm>

namespace telvio::foco {
namespace {

bool ehRolavel(const QQuickItem* item)
{
    return item->inherits("QQuickFlickable");
}

qreal lerReal(const QObject* o, const char* nome)
{
    return o->property(nome).toReal();
}

// The offset that puts [inicio, fim) (in content coordinates) where the policy
// wants it, or none when the policy leaves the view as it is.
std::optional<qreal> alvo(qreal atual, qreal vista, qreal origem, qreal conteudo, qreal inicio, qreal fim,
                          Alinhamento politica, qreal alinhamento)
{
    if (conteudo <= vista)
        return std::nullopt;
    const qreal minimo = origem;
    const qreal maximo = origem + conteudo - vista;
    const auto revelar = [&](qreal a) { return std::clamp(inicio - a * (vista - (fim - inicio)), minimo, maximo); };
    switch (politica) {
    case Alinhamento::Explicito:
        return revelar(alinhamento);
    case Alinhamento::VisivelNoFim: {
        const qreal t = revelar(1.0);
        return t > atual ? std::optional<qreal>(t) : std::nullopt;
    }
    case Alinhamento::VisivelNoInicio: {
        const qreal t = revelar(0.0);
        return t < atual ? std::optional<qreal>(t) : std::nullopt;
    }
    }
    return std::nullopt;
}

void animar(QQuickItem* rolavel, const char* propriedade, qreal destino)
{
    const QByteArray nome = QByteArray("telvio_anim_") + propriedade;
    if (auto* anterior = rolavel->property(nome.constData()).value<QObject*>())
        static_cast<QPropertyAnimation*>(anterior)->stop();
    if (qFuzzyCompare(lerReal(rolavel, propriedade) + 1, destino + 1))
        return;
    auto* anim = new QPropertyAnimation(rolavel, propriedade, rolavel);
    anim->setDuration(int(duracaoRolagem.count()));
    anim->setEasingCurve(QEasingCurve::OutCubic);
    anim->setStartValue(lerReal(rolavel, propriedade));
    anim->setEndValue(destino);
    rolavel->setProperty(nome.constData(), QVariant::fromValue<QObject*>(anim));
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void mostrarNaRolagem(QQuickItem* no, Alinhamento politica, qreal alinhamento)
{
    for (QQuickItem* r = no->parentItem(); r; r = r->parentItem()) {
        if (!ehRolavel(r))
            continue;
        const auto* conteudo = r->property("contentItem").value<QQuickItem*>();
        if (!conteudo)
            continue;
        const QRectF ret = no->mapRectToItem(conteudo, QRectF(0, 0, no->width(), no->height()));
        if (auto x = alvo(lerReal(r, "contentX"), r->width(), lerReal(r, "originX"), lerReal(r, "contentWidth"),
                          ret.left(), ret.right(), politica, alinhamento))
            animar(r, "contentX", *x);
        if (auto y = alvo(lerReal(r, "contentY"), r->height(), lerReal(r, "originY"), lerReal(r, "contentHeight"),
                          ret.top(), ret.bottom(), politica, alinhamento))
            animar(r, "contentY", *y);
    }
}

void rolarSuave(QQuickItem* no, std::optional<Alinhamento> politica, std::optional<qreal> alinhamento,
                std::optional<std::chrono::milliseconds>, std::optional<QEasingCurve>)
{
    if (!no)
        return;
    globais().rolagemPorFoco = true;
    no->forceActiveFocus(Qt::TabFocusReason);
    // Queued after whatever the focus change itself queued.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { globais().rolagemPorFoco = false; }, Qt::QueuedConnection);
    if (!no->window())
        return;
    mostrarNaRolagem(no, politica.value_or(Alinhamento::Explicito), alinhamento.value_or(1.0));
}

} // namespace telvio::foco
