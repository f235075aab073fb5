import QtQuick
import Telvio

// The TV player's progress bar: the played part in gold at the position, and
// the thumb at the pending seek target while there is one, marked on the
// track; the gold part stays at the real position. Times in milliseconds;
// `alvo` below 0 means no target.
Item {
    id: barra
    property real posicao: 0
    property real duracao: 0
    property real alvo: -1

    function fracao(ms) {
        const t = Math.floor(duracao)
        if (t <= 0)
            return 0
        return Math.max(0, Math.min(1, Math.floor(ms) / t))
    }

    implicitHeight: 16
    height: 16
    clip: false

    Rectangle {
        objectName: "trilhoBarra"
        anchors.verticalCenter: parent.verticalCenter
        width: barra.width
        height: 5
        radius: 3
        color: Tema.comAlfa(Tema.sobreFundo, 0.25)
    }
    Rectangle {
        objectName: "tocadoBarra"
        anchors.verticalCenter: parent.verticalCenter
        width: barra.fracao(barra.posicao) * barra.width
        height: 5
        radius: 3
        color: Tema.primaria
    }
    Rectangle {
        objectName: "marcaAlvo"
        visible: barra.alvo >= 0
        x: barra.fracao(barra.alvo) * barra.width - width / 2
        y: -3
        width: 2
        height: barra.height + 6
        color: Tema.secundaria
    }
    Rectangle {
        objectName: "polegarBarra"
        readonly property real centro: barra.fracao(barra.alvo >= 0 ? barra.alvo : barra.posicao) * barra.width
        x: centro - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 13
        height: 13
        radius: 6.5
        color: Tema.sobreFundo
    }
}
