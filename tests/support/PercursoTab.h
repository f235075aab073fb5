#pragma once

// A walk of a desktop screen by Tab alone, as a keyboard user makes it: each
// control reached must come into the window and be drawn focused.

#include "support/AVista.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>

namespace telvio::testes {

// Whether `controle` draws that it has the focus: its focus mark (a
// `MarcaFoco`, "marcaFoco") on, its frame ("moldura": a poster's, a card's,
// a field's) drawn with a line, or, for the controls the TV shares with the
// desktop, its fill turned light.
inline bool focoDesenhado(QQuickItem* controle)
{
    if (controle && controle->property("corFundo").value<QColor>() == QColor(0xF2, 0xF2, 0xF5))
        return true;
    std::function<bool(QQuickItem*)> olhar = [&](QQuickItem* i) {
        if (!i->isVisible())
            return false;
        if (i->objectName() == QLatin1String("marcaFoco") && i->property("ativo").toBool())
            return true;
        if (i->objectName() == QLatin1String("moldura")) {
            auto* borda = i->property("border").value<QObject*>();
            if (borda && borda->property("width").toReal() > 0
                && borda->property("color").value<QColor>().alpha() > 0)
                return true;
        }
        for (QQuickItem* filho : i->childItems()) {
            if (olhar(filho))
                return true;
        }
        return false;
    };
    return controle && olhar(controle);
}

// The name a walk records for a control: its object name, or its type.
inline QString nomeDoControle(const QQuickItem* c)
{
    if (!c->objectName().isEmpty())
        return c->objectName();
    QString tipo = QString::fromLatin1(c->metaObject()->className());
    return tipo.left(tipo.indexOf(QLatin1String("_QML")));
}

struct PercursoTab {
    QStringList nomes;                  // in the order Tab reached them
    QList<QPointer<QQuickItem>> itens;
    QString falha;                      // the first stop out of sight or drawn unfocused
};

// Presses Tab (or Shift+Tab) up to `maximo` times, or until the focus comes
// back to the control it reached first. After each press the control that
// has the focus must come wholly into the window (the page scrolls to it)
// and draw its focus.
inline PercursoTab percorrerPorTab(QQuickWindow& janela, int maximo, bool adiante = true)
{
    PercursoTab p;
    // The control that has the focus before the first Tab is a stop too.
    if (QQuickItem* f = janela.activeFocusItem(); f && f->activeFocusOnTab()) {
        p.nomes.append(nomeDoControle(f));
        p.itens.append(f);
    }
    for (int i = 0; i < maximo; ++i) {
        QTest::keyClick(&janela, Qt::Key_Tab, adiante ? Qt::NoModifier : Qt::ShiftModifier);
        QQuickItem* f = janela.activeFocusItem();
        if (!f) {
            p.falha = QStringLiteral("no control has the focus after Tab %1").arg(i + 1);
            return p;
        }
        if (!p.itens.isEmpty() && f == p.itens.first())
            return p;
        p.nomes.append(nomeDoControle(f));
        p.itens.append(f);
        // The scroll to it is a short animation.
        if (!QTest::qWaitFor([&] { return aVista(f) && focoDesenhado(f); }, 3000) && p.falha.isEmpty()) {
            p.falha = QStringLiteral("stop %1 (%2) is %3").arg(i + 1).arg(nomeDoControle(f),
                                                                  aVista(f) ? QStringLiteral("not drawn focused")
                                                                            : QStringLiteral("out of sight"));
        }
    }
    return p;
}

// The names of `esperados` that `vistos` lacks in that order (each found
// after the one before it); empty when all are there. A walk goes round, so
// `vistos` is read from the first of `esperados` on, round to its start.
inline QStringList faltamNaOrdem(QStringList vistos, const QStringList& esperados)
{
    if (!esperados.isEmpty() && vistos.indexOf(esperados.first()) > 0) {
        const qsizetype i = vistos.indexOf(esperados.first());
        vistos = vistos.mid(i) + vistos.first(i);
    }
    QStringList faltam;
    qsizetype de = 0;
    // A name ending in "-" stands for every name it starts (cards named by their item).
    const auto indice = [&vistos](const QString& nome, qsizetype de) -> qsizetype {
        for (qsizetype k = de; k < vistos.size(); ++k) {
            if (vistos.at(k) == nome || (nome.endsWith(u'-') && vistos.at(k).startsWith(nome)))
                return k;
        }
        return -1;
    };
    for (const QString& nome : esperados) {
        const qsizetype achado = indice(nome, de);
        if (achado < 0)
            faltam.append(nome);
        else
            de = achado + 1;
    }
    return faltam;
}

} // namespace telvio::testes
