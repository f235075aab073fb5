import QtQuick
import Telvio

// The TV home's highlight of the focused title: its logo (or name), a line
// of episode, year, run time, genres, age rating and 4K, the overview and
// the cast. `dados` is the state's `destaque`.
Column {
    id: realce
    objectName: "realceTv"
    property var dados: ({})
    readonly property bool temLogo: !!realce.dados.logo

    spacing: 0

    Item {
        id: blocoTitulo
        width: realce.width
        height: 78
        ImagemRede {
            id: logo
            objectName: "logoRealce"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: 300
            height: 78
            endereco: realce.dados.logo || ""
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignBottom
            visible: realce.temLogo
            opacity: status === Image.Ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        TextoSimples {
            objectName: "nomeRealce"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: parent.width
            visible: !realce.temLogo || logo.status !== Image.Ready
            text: realce.dados.nome || ""
            font.pixelSize: 36
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.5
            lineHeight: 1.05
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    Item { width: 1; height: 9 }
    Row {
        id: linha
        objectName: "linhaRealce"
        spacing: 13
        height: 18
        TextoSimples {
            objectName: "episodioRealce"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: realce.dados.episodio || ""
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        TextoSimples {
            objectName: "anoRealce"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: realce.dados.ano || ""
            font.pixelSize: 13
        }
        TextoSimples {
            objectName: "duracaoRealce"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: realce.dados.duracao || ""
            font.pixelSize: 13
        }
        TextoSimples {
            objectName: "generosRealce"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            text: realce.dados.generos || ""
            font.pixelSize: 13
            color: Tema.sobreSuperficieSuave
            elide: Text.ElideRight
            // What the line leaves after the parts before it and the
            // rating and 4K boxes after it.
            width: Math.min(implicitWidth, Math.max(0, realce.width - x
                                                     - (classificacao.visible ? classificacao.width + 13 : 0)
                                                     - (selo4k.visible ? selo4k.width + 13 : 0)))
        }
        Rectangle {
            id: classificacao
            objectName: "classificacaoRealce"
            anchors.verticalCenter: parent.verticalCenter
            visible: textoClassificacao.text !== ""
            width: textoClassificacao.implicitWidth + 10
            height: textoClassificacao.implicitHeight + 4
            radius: 3
            color: "transparent"
            border.width: 1
            border.color: Tema.comAlfa(Tema.sobreSuperficie, 0.6)
            TextoSimples {
                id: textoClassificacao
                anchors.centerIn: parent
                text: realce.dados.classificacao || ""
                font.pixelSize: 10
                font.weight: Font.Bold
            }
        }
        Rectangle {
            id: selo4k
            objectName: "selo4kRealce"
            anchors.verticalCenter: parent.verticalCenter
            visible: !!realce.dados.tem4k
            width: texto4k.implicitWidth + 10
            height: texto4k.implicitHeight + 4
            radius: 3
            color: Tema.primaria
            TextoSimples {
                id: texto4k
                anchors.centerIn: parent
                text: "4K"
                color: Tema.sobrePrimaria
                font.pixelSize: 10
                font.weight: Font.ExtraBold
            }
        }
    }
    Item { width: 1; height: 10 }
    TextoSimples {
        objectName: "sinopseRealce"
        width: realce.width
        text: realce.dados.sinopse || ""
        color: Tema.sobreSuperficieSuave
        font.pixelSize: 13
        lineHeight: 1.45
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    Item { width: 1; height: 6; visible: elenco.visible }
    TextoSimples {
        id: elenco
        objectName: "elencoRealce"
        width: realce.width
        visible: text !== ""
        text: realce.dados.elenco || ""
        color: Tema.dica
        font.pixelSize: 11
        elide: Text.ElideRight
    }
}
