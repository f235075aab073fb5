#pragma once

#include <QPointer>
#include <QQuickItem>

namespace telvio::foco {

// The control that held the focus when a menu or panel opened over a
// screen, given the focus back when it closes. Every TV screen that opens
// one returns the focus this way, so "can it still take the focus" is
// asked in one place.
class VoltaDoFoco {
public:
    void guardar(QQuickItem* focado) { m_antes = focado; }
    void esquecer() { m_antes = nullptr; }

    // At once, not on the rescue's next key (that key is the user's): the
    // kept control takes the focus again when it is still there, shown,
    // enabled and, with `dentro` given, inside it. Whether it did; it is
    // forgotten either way, and when it did not, the caller chooses another.
    bool devolver(const QQuickItem* dentro = nullptr);

private:
    QPointer<QQuickItem> m_antes;
};

} // namespace telvio::foco
