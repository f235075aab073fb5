#pragma once

#include <QKeyEvent>

namespace telvio::foco {

// X11 sends a release and a new press for every auto-repeat of a held key;
// Qt marks both. Only a `Pressao` is a key the user pressed just now.
enum class TipoTecla { Pressao, Repeticao, Soltura, SolturaDeRepeticao, Outro };

inline TipoTecla classificar(const QKeyEvent& evento)
{
    if (evento.type() == QEvent::KeyPress)
        return evento.isAutoRepeat() ? TipoTecla::Repeticao : TipoTecla::Pressao;
    if (evento.type() == QEvent::KeyRelease)
        return evento.isAutoRepeat() ? TipoTecla::SolturaDeRepeticao : TipoTecla::Soltura;
    return TipoTecla::Outro;
}

} // namespace telvio::foco
