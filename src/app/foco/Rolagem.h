#pragma once

#include <QEasingCurve>
#include <QQuickItem>
#include <chrono>

namespace telvio::foco {

// The scrolling of one list (a Flickable) along one axis. Every scroll that
// code asks for goes through here, so each axis has at most one animation:
// a later request stops the running one and starts from where it stood.
enum class EixoRolagem { X, Y };

struct Limites {
    qreal minimo = 0;
    qreal maximo = 0;
};

bool ehRolavel(const QQuickItem* item);
// The nearest list around `item` that scrolls sideways, or null.
QQuickItem* listaHorizontalDe(const QQuickItem* item);

qreal deslocamento(const QQuickItem* lista, EixoRolagem eixo);
// The offsets the list can stand at, its margins included.
Limites limites(const QQuickItem* lista, EixoRolagem eixo);

// Animates the axis to `destino` (clamped to its limits).
void animarRolagem(QQuickItem* lista, EixoRolagem eixo, qreal destino, std::chrono::milliseconds duracao,
                   QEasingCurve curva);
// Puts the axis at `destino` at once.
void saltarRolagem(QQuickItem* lista, EixoRolagem eixo, qreal destino);

// While a focus move is being delivered, the scrolls its focus listeners ask
// for (a row going back to its start, a control centring itself) are marked
// as that move's; the move's own scroll afterwards leaves those axes alone.
class MovimentoDeFoco {
public:
    MovimentoDeFoco();
    ~MovimentoDeFoco();
    MovimentoDeFoco(const MovimentoDeFoco&) = delete;
    MovimentoDeFoco& operator=(const MovimentoDeFoco&) = delete;

    // Asked for by a listener during this move.
    bool reivindicado(const QQuickItem* lista, EixoRolagem eixo) const;

private:
    quint64 m_id;
    quint64 m_anterior;
};

// The focus step of a coded move, run inside the move's `MovimentoDeFoco`:
// `rolagemPorFoco` is set while `no` takes the focus, so every listener of
// this change sees it (a row entered from above goes back to its start), and
// it is cleared by a queued call, after the change has been delivered and
// before any later work.
void focarPorMovimento(QQuickItem* no);

} // namespace telvio::foco
