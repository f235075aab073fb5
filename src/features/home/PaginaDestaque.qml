import QtQuick
import QtQuick.Layouts
import Telvio
import Telvio.Home

// One page of the carousel: the backdrop under two fades, the logo or the
// name, the information line, the overview and the buttons.
Item {
    id: pagina
    property DestaqueState estado
    property var item
    property string itemId
    property string nome
    property bool temLogo: false
    // The page the carousel shows: only its buttons are in the keyboard's
    // order, so Tab and the arrows never land on a page out of sight.
    property bool mostrada: true
    readonly property bool listado: estado.versao >= 0 && estado.listado(itemId)

    // This page's button of that name, or null.
    function botao(nome) {
        for (const b of [assistir, maisInformacoes, minhaLista]) {
            if (b.objectName === nome)
                return b
        }
        return null
    }

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Tema.preenchimentoCampo
    }
    ImagemRede {
        anchors.fill: parent
        endereco: pagina.estado.enderecoFundo(pagina.item)
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        sourceSize: Qt.size(0, 1080)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Tema.comAlfa(Tema.fundoPagina, 0.95) }
            GradientStop { position: 0.35; color: Tema.comAlfa(Tema.fundoPagina, 0.7) }
            GradientStop { position: 0.7; color: Tema.comAlfa(Tema.fundoPagina, 0) }
        }
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.55; color: Tema.comAlfa(Tema.fundoPagina, 0) }
            GradientStop { position: 1; color: Tema.fundoPagina }
        }
    }

    Column {
        x: 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 64
        width: 540
        spacing: 0

        Item {
            width: 360
            height: logo.visible ? 120 : nomeTexto.implicitHeight
            ImagemRede {
                id: logo
                objectName: "logoDestaque"
                anchors.fill: parent
                visible: pagina.temLogo && status !== Image.Error
                endereco: pagina.temLogo ? pagina.estado.enderecoLogo(pagina.item) : ""
                fillMode: Image.PreserveAspectFit
                horizontalAlignment: Image.AlignLeft
                verticalAlignment: Image.AlignBottom
                sourceSize: Qt.size(0, 300)
            }
            TextoSimples {
                id: nomeTexto
                objectName: "nomeDestaque"
                visible: !logo.visible
                width: 540
                text: pagina.nome
                font.pixelSize: 46
                font.weight: Font.ExtraBold
                lineHeight: 1.05
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                style: Text.Raised
                styleColor: Tema.comAlfa(Tema.sombraTexto, 0.5)
            }
        }
        Item { width: 1; height: 14 }
        TextoSimples {
            objectName: "infoDestaque"
            width: parent.width
            text: pagina.estado.informacao(pagina.item)
            color: Tema.sobreSuperficieSuave
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Item { width: 1; height: 10; visible: visaoGeral.visible }
        TextoSimples {
            id: visaoGeral
            visible: text !== ""
            width: parent.width
            text: pagina.estado.versao >= 0 ? (pagina.estado.sinopse(pagina.itemId)) : ""
            font.pixelSize: 15
            lineHeight: 1.5
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        Item { width: 1; height: 18 }
        Flow {
            width: parent.width
            spacing: 10
            BotaoPreenchido {
                id: assistir
                objectName: "assistir"
                activeFocusOnTab: pagina.mostrada
                text: "▶  Assistir"
                onClicked: pagina.estado.abrir(pagina.itemId, true)
            }
            BotaoTexto {
                id: maisInformacoes
                objectName: "maisInformacoes"
                activeFocusOnTab: pagina.mostrada
                text: "Mais informações"
                corTexto: Tema.sobreSuperficie
                background: FundoClaro { botao: maisInformacoes }
                onClicked: pagina.estado.abrir(pagina.itemId, false)
            }
            BotaoTexto {
                id: minhaLista
                objectName: "minhaListaDestaque"
                activeFocusOnTab: pagina.mostrada
                text: (pagina.listado ? "✓  " : "+  ") + "Minha lista"
                corTexto: Tema.sobreSuperficie
                background: FundoClaro { botao: minhaLista }
                onClicked: pagina.estado.alternarLista(pagina.itemId)
            }
        }
    }

    // The translucent fill of the two light buttons, with the focus mark.
    component FundoClaro: Rectangle {
        required property Item botao
        implicitHeight: 40
        radius: height / 2
        color: Tema.comAlfa(Tema.sobreSuperficie, botao.hovered ? 0.2 : 0.14)
        MarcaFoco {
            ativo: botao.activeFocus
            raio: parent.radius
        }
    }
}
