import QtQuick
import Telvio
import Telvio.Player

// The skip offer: OK on the video skips the segment, so the pill only says
// which one and shows the key. While a skip countdown runs, its pill instead.
Item {
    id: pular
    objectName: "pilulaPularTv"
    required property TvPlayerScreenState estado

    implicitWidth: estado.segmentos.pulando ? contagem.implicitWidth : oferta.implicitWidth
    implicitHeight: estado.segmentos.pulando ? contagem.implicitHeight : oferta.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        id: oferta
        objectName: "ofertaPularTv"
        visible: !pular.estado.segmentos.pulando
        implicitWidth: linha.implicitWidth + 40
        implicitHeight: 48
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: Tema.comAlfa(Tema.sobreFundo, 0.16)
        border.width: 1
        border.color: Tema.comAlfa(Tema.sobreFundo, 0.3)

        Row {
            id: linha
            anchors.centerIn: parent
            spacing: 12
            TextoSimples {
                objectName: "textoPularTv"
                anchors.verticalCenter: parent.verticalCenter
                text: pular.estado.segmentos.atualEhAbertura ? "Pular abertura" : "Pular créditos"
                font.pixelSize: 16
                font.weight: Font.Bold
                color: Tema.sobreFundo
            }
            Rectangle {
                objectName: "teclaOkTv"
                anchors.verticalCenter: parent.verticalCenter
                width: tecla.implicitWidth + 12
                height: 22
                radius: 5
                color: Tema.comAlfa(Tema.sobreFundo, 0.9)
                TextoSimples {
                    id: tecla
                    anchors.centerIn: parent
                    text: "OK"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: Tema.sobreClaro
                }
            }
        }
    }

    PilulaContagemTv {
        id: contagem
        visible: pular.estado.segmentos.pulando
        estado: pular.estado
    }
}
