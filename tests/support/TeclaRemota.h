#pragma once

// Keys as the TV's remote delivers them: straight to the window, which hands
// them to its focused item, with the repeat flag a held key carries.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace telvio::testes {

// One key event of `tipo` (a press or a release) on `janela`.
inline void enviarTecla(QWindow& janela, QEvent::Type tipo, int tecla, bool repeticao = false,
                        Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QKeyEvent evento(tipo, tecla, modificadores, QString(), repeticao);
    QGuiApplication::sendEvent(&janela, &evento);
}

// A key of the remote pressed and let go: an arrow, OK (Return, Enter or
// Select), Back (Escape or Back). With `repeticao`, one step of a held key.
inline void teclaRemota(QWindow& janela, int tecla, bool repeticao = false,
                        Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    enviarTecla(janela, QEvent::KeyPress, tecla, repeticao, modificadores);
    enviarTecla(janela, QEvent::KeyRelease, tecla, repeticao, modificadores);
}

} // namespace telvio::testes
