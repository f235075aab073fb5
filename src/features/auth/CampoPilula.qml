import QtQuick
import Telvio

// The sign-in and name fields: a pill without border, gold while focused.
CampoTexto {
    id: campo
    background: Rectangle {
        implicitHeight: 52
        radius: height / 2
        color: Tema.preenchimentoCampo
        border.width: campo.activeFocus ? 2 : 0
        border.color: Tema.primaria
    }
}
