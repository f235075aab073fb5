#pragma once

#include "app/foco/RolarSuave.h"
#include "app/foco/TeclaTv.h"
#include "app/foco/Travessia.h"

#include <algorithm>
#include <cmath>

#include <QObject>
#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// The focus helpers the views call: `Foco.centrar(item)`.
class FocoQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Foco)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Every list around `item` scrolls so that it stands in the middle of
    // what the list shows.
    Q_INVOKABLE void centrar(QQuickItem* item) const
    {
        if (item && item->window())
            foco::mostrarNaRolagem(item, foco::Alinhamento::Explicito, 0.5, duracaoCentrar);
    }

    // Every list around `item` scrolls just enough to show the whole of it.
    Q_INVOKABLE void mostrar(QQuickItem* item) const
    {
        if (item && item->window())
            foco::mostrarNaRolagem(item, foco::Alinhamento::Visivel, 0, duracaoCentrar);
    }

    // Whether `tecla` is the remote's OK (`TeclaTv.h`).
    Q_INVOKABLE bool ehOk(int tecla) const { return foco::ehOk(tecla); }

    // The row jump from the focused control among the controls under `no`
    // (`Travessia.h`); whether the focus moved.
    Q_INVOKABLE bool irParaFileira(QQuickItem* no, bool baixo) const { return foco::irParaFileira(no, baixo); }

    // `perdido` was hidden or disabled while it held the focus: the nearest
    // control under `escopo` takes it, as a move of the remote would give
    // it (its row and section come into view). Whether one did.
    Q_INVOKABLE bool entregarFoco(QQuickItem* perdido, QQuickItem* escopo) const
    {
        QQuickItem* alvo = foco::maisProximo(perdido, escopo);
        if (!alvo)
            return false;
        const foco::MovimentoDeFoco movimento;
        foco::focarPorMovimento(alvo);
        return true;
    }

    // Scrolls the list down or up to `destino` (clamped to its ends) over
    // `duracaoMs` with an ease-out cubic curve; nothing when it stands less
    // than 1 px away.
    Q_INVOKABLE void rolarVerticalPara(QQuickItem* lista, qreal destino, int duracaoMs) const
    {
        if (!foco::ehRolavel(lista))
            return;
        const foco::Limites l = foco::limites(lista, foco::EixoRolagem::Y);
        destino = std::clamp(destino, l.minimo, l.maximo);
        if (std::abs(destino - foco::deslocamento(lista, foco::EixoRolagem::Y)) < 1)
            return;
        foco::animarRolagem(lista, foco::EixoRolagem::Y, destino, std::chrono::milliseconds(duracaoMs),
                            QEasingCurve::OutCubic);
    }

    static constexpr std::chrono::milliseconds duracaoCentrar{150};
};

} // namespace telvio
