#pragma once

#include <QKeyEvent>

namespace telvio::foco {

// X11 sends a release and a new press for every auto-repeat of a held key;
// Qt marks both. Only a `Pressao` is a key the user pressed just now.
enum class TipoTecla { Pressao, Repeticao, Soltura, SolturaDeRepeticao, Outro };

// The remote's OK: hosts send it as Select, Return or the keypad's Enter.
// Every control that the OK presses asks this, so a host's new key is
// added once.
inline bool ehOk(int tecla)
{
    return tecla == Qt::Key_Select || tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// OK, or Space, which a key pad may send for it: where Space must act as
// OK does (Qt's own buttons press on Space, so the focus rescue must take
// it as well).
inline bool ehOkOuEspaco(int tecla)
{
    return ehOk(tecla) || tecla == Qt::Key_Space;
}

inline TipoTecla classificar(const QKeyEvent& evento)
{
    if (evento.type() == QEvent::KeyPress)
        return evento.isAutoRepeat() ? TipoTecla::Repeticao : TipoTecla::Pressao;
    if (evento.type() == QEvent::KeyRelease)
        return evento.isAutoRepeat() ? TipoTecla::SolturaDeRepeticao : TipoTecla::Soltura;
    return TipoTecla::Outro;
}

} // namespace telvio::foco
