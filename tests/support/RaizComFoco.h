#pragma once

#include <QByteArray>

namespace telvio::testes {

// The root the program gives its screens, for tests that open a screen on a
// page stack: the focus rescue, the TV traversal and the navigator ("nav"),
// whose Escape goes back.
inline const QByteArray raizComFoco = R"(
import QtQuick
import Telvio
ResgateFoco {
    focus: true
    GrupoFocoTv {
        anchors.fill: parent
        focus: true
        Navegador {
            objectName: "nav"
            anchors.fill: parent
            focus: true
            voltarComEsc: true
            paginaInicial: Component { Pagina {} }
        }
    }
}
)";

} // namespace telvio::testes
