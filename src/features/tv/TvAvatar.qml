import QtQuick
import Telvio
import Telvio.Tv

// A profile's round avatar: its colour and the first letter of its name as
// a reader sees it, or a person icon. Gold without a profile. `perfil` is a
// map of "nome" and "avatar", or null.
Rectangle {
    id: avatar
    objectName: "TvAvatar"
    property var perfil: null
    property real size: 26
    readonly property string inicial: avatar.perfil && avatar.perfil.nome ? TvMenuGlobal.inicial(avatar.perfil.nome) : ""

    width: size
    height: size
    radius: size / 2
    color: avatar.perfil ? Tema.corPerfil(avatar.perfil.avatar) : Tema.primaria

    TextoSimples {
        objectName: "inicialAvatar"
        anchors.centerIn: parent
        visible: avatar.inicial !== ""
        text: avatar.inicial
        color: Tema.sobrePrimaria
        font.pixelSize: 0.44 * avatar.size
        font.weight: Font.ExtraBold
    }
    Icone {
        objectName: "iconeAvatar"
        anchors.centerIn: parent
        visible: avatar.inicial === ""
        nome: "person"
        tamanho: 0.6 * avatar.size
        color: Tema.sobrePrimaria
    }
}
