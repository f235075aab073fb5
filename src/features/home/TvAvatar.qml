import QtQuick
import Telvio

// A profile's round avatar: its colour and the first letter of its name,
// or a person icon. Gold without a profile.
Rectangle {
    id: avatar
    property bool temPerfil: false
    property string nome: ""
    property int numero: 0
    property real size: 26

    width: size
    height: size
    radius: size / 2
    color: temPerfil ? Tema.corPerfil(numero) : Tema.primaria

    readonly property string inicial: {
        if (!temPerfil || nome.length === 0)
            return ""
        // The first character as the user sees it: a surrogate pair stays whole.
        const codigo = nome.codePointAt(0)
        return String.fromCodePoint(codigo).toUpperCase()
    }

    TextoSimples {
        anchors.centerIn: parent
        visible: avatar.inicial !== ""
        text: avatar.inicial
        color: Tema.sobrePrimaria
        font.pixelSize: Math.round(0.44 * avatar.size)
        font.weight: Font.ExtraBold
    }
    Icone {
        anchors.centerIn: parent
        visible: avatar.inicial === ""
        nome: "person"
        tamanho: 0.6 * avatar.size
        color: Tema.sobrePrimaria
    }
}
