import QtQuick
import Telvio

// A dialog over the current page, which stays drawn and alive behind a dim
// barrier. Its push completes with the value given to `responder`, or with
// none when it is dismissed (a tap on the barrier, Escape, back). Both run
// the closing transition first; `fechar` closes at once.
//
// `posicao`: "centro" fades and grows in (180 ms, linear, from 0.96);
// "direita" sits at the right edge and slides in from 15 % of its width to
// the right (200 ms, ease-out cubic) while it fades in linearly.
Pagina {
    id: modal
    opaca: false
    property bool dispensavel: true
    property color corBarreira: Tema.barreira
    property string posicao: "centro"
    property real margem: posicao === "direita" ? 18 : 0
    // What screen readers say for the barrier.
    property string rotuloBarreira: "Fechar"
    default property alias conteudo: caixa.data

    readonly property bool naDireita: posicao === "direita"
    readonly property int duracao: naDireita ? 200 : 180
    // 0 closed, 1 open; the transition runs it linearly and each placement
    // shapes it.
    property real progresso: 0
    readonly property bool saindo: _saida.running || _resposta.dada

    // Closes with `valor` once the transition has run backwards.
    function responder(valor) {
        if (_resposta.dada)
            return
        _resposta.dada = true
        _resposta.valor = valor
        _entrada.stop()
        _saida.from = modal.progresso
        _saida.start()
    }
    function dispensar() {
        if (modal.dispensavel)
            responder(undefined)
    }

    QtObject {
        id: _resposta
        property bool dada: false
        property var valor
    }
    NumberAnimation {
        id: _entrada
        target: modal
        property: "progresso"
        from: 0
        to: 1
        duration: modal.duracao * (1 - modal.progresso)
    }
    NumberAnimation {
        id: _saida
        target: modal
        property: "progresso"
        to: 0
        duration: modal.duracao * modal.progresso
        onFinished: modal.fechar(_resposta.valor)
    }
    Component.onCompleted: _entrada.start()

    Rectangle {
        anchors.fill: parent
        color: modal.corBarreira
        opacity: modal.progresso
        Accessible.role: Accessible.Button
        Accessible.name: modal.rotuloBarreira
        MouseArea {
            anchors.fill: parent
            onClicked: modal.dispensar()
        }
    }

    Item {
        id: caixa
        x: modal.naDireita
           ? modal.width - modal.margem - width + (1 - modal._curva) * 0.15 * width
           : (modal.width - width) / 2
        y: (modal.height - height) / 2
        width: childrenRect.width
        height: childrenRect.height
        opacity: modal.progresso
        scale: modal.naDireita ? 1 : 0.96 + 0.04 * modal.progresso
        enabled: !modal.saindo
        // Presses on the dialog's own surface are not taps on the barrier.
        MouseArea {
            anchors.fill: parent
            z: -1
        }
    }
    readonly property real _curva: 1 - Math.pow(1 - progresso, 3)

    Keys.onEscapePressed: (evento) => {
        evento.accepted = true
        modal.dispensar()
    }
    // A back request runs the closing transition instead of closing at once.
    podeVoltar: false
    onVoltaRecusada: modal.dispensar()
}
