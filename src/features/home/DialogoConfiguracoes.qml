import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Home

// The desktop settings: every change is written when it is made; the row
// order is edited inline when there are two rows or more to order.
JanelaDesktop {
    id: janela
    objectName: "dialogoConfiguracoes"
    property HomeScreenState home
    titulo: "Configurações"
    largura: 380

    ValoresConfiguracao { id: valores }

    component Chave: Item {
        id: chave
        property string titulo
        property string subtitulo
        property string preferencia
        width: parent ? parent.width : 380
        height: 52
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - interruptor.width - 8
            TextoSimples { width: parent.width; text: chave.titulo; font.pixelSize: 14; wrapMode: Text.Wrap }
            TextoSimples { width: parent.width; text: chave.subtitulo; color: "#8A8A99"; font.pixelSize: 11; wrapMode: Text.Wrap }
        }
        Switch {
            id: interruptor
            objectName: "chave_" + chave.preferencia
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: valores.versaoValores >= 0 && valores.ligado(chave.preferencia)
            onToggled: valores.ligar(chave.preferencia, checked)
        }
    }
    component Escolha: Column {
        id: escolha
        property string titulo
        property string nota
        property string preferencia
        property bool comTitulo: true
        width: parent ? parent.width : 380
        spacing: 6
        TextoSimples { visible: escolha.comTitulo; text: escolha.titulo; font.pixelSize: 14; font.weight: Font.DemiBold }
        ComboBox {
            objectName: "lista_" + escolha.preferencia
            width: parent.width
            textRole: "rotulo"
            valueRole: "valor"
            model: valores.opcoes(escolha.preferencia)
            Component.onCompleted: currentIndex = indexOfValue(valores.valor(escolha.preferencia))
            onActivated: valores.definir(escolha.preferencia, currentValue)
        }
        TextoSimples {
            visible: escolha.nota !== ""
            width: parent.width
            text: escolha.nota
            color: "#8A8A99"
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    Flickable {
        width: parent.width
        height: Math.min(conteudo.implicitHeight, (janela.height || 800) - 200)
        contentHeight: conteudo.implicitHeight
        clip: true
        Column {
            id: conteudo
            width: parent.width
            spacing: 12

            Chave {
                titulo: "Pular aberturas automaticamente"
                subtitulo: "Sem botão: a abertura é pulada sozinha"
                preferencia: "auto_skip_intro"
                Component.onCompleted: children[1].forceActiveFocus()
            }
            Chave {
                titulo: "Pular créditos automaticamente"
                subtitulo: "Pula os créditos finais sozinho"
                preferencia: "auto_skip_credits"
            }
            BotaoBase {
                id: idioma
                objectName: "idiomaPadrao"
                width: parent.width
                height: 56
                background: Rectangle { radius: 8; color: idioma.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                contentItem: Row {
                    spacing: 10
                    Icone { anchors.verticalCenter: parent.verticalCenter; nome: "translate"; tamanho: 20 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: idioma.width - 60
                        TextoSimples { text: "Idioma padrão"; font.pixelSize: 14 }
                        TextoSimples {
                            width: parent.width
                            text: "Áudio e legenda de tudo que você assistir (cada série pode ter o seu)"
                            color: "#8A8A99"
                            font.pixelSize: 11
                            wrapMode: Text.Wrap
                        }
                    }
                    Icone { anchors.verticalCenter: parent.verticalCenter; nome: "chevron_right"; tamanho: 20 }
                }
                onClicked: valores.abrirIdiomaPadrao(Pagina.navegacao)
            }
            Escolha {
                titulo: "Qualidade de vídeo"
                preferencia: "video_quality"
                nota: "Abaixo da original, o servidor converte o vídeo na hora — use só se estiver travando."
            }
            Escolha {
                titulo: "Modo de vídeo (TV)"
                preferencia: "video_render"
                nota: "Se o som toca e a imagem não aparece, use o modo compatível. O app também troca sozinho quando percebe isso."
            }
            Escolha {
                titulo: "Dolby Vision (TV)"
                preferencia: "dolby_vision"
                nota: "Se filmes 4K tocam som e legenda mas a tela fica preta, desligue: a imagem passa a vir em HDR10."
            }
            Escolha {
                titulo: "Áudio (TV)"
                preferencia: "audio_saida"
                nota: "Se o vídeo para com erro de áudio, use o compatível. O app também troca sozinho quando percebe isso."
            }
            Escolha {
                titulo: "Quando houver versão 4K"
                preferencia: "preferred_version"
            }
            TextoSimples { text: "Legendas"; font.pixelSize: 14; font.weight: Font.DemiBold }
            TextoSimples { text: "Tamanho"; color: "#8A8A99"; font.pixelSize: 12 }
            Escolha { comTitulo: false; preferencia: "subtitle_size" }
            TextoSimples { text: "Cor"; color: "#8A8A99"; font.pixelSize: 12 }
            Escolha { comTitulo: false; preferencia: "subtitle_color" }
            Column {
                objectName: "secaoOrdem"
                visible: janela.home && janela.home.ordem.count >= 2
                width: parent.width
                spacing: 6
                TextoSimples { text: "Ordem da tela inicial"; font.pixelSize: 14; font.weight: Font.DemiBold }
                TextoSimples {
                    width: parent.width
                    text: "Arraste bibliotecas e coleções pra qualquer posição (na TV, use as setas)."
                    color: "#8A8A99"
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                }
                ListaOrdemFileiras {
                    width: parent.width
                    height: implicitHeight
                    home: janela.home
                }
            }
            Item { width: 1; height: 8 }
            TextoSimples {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Telvio+ — versão " + valores.versaoApp
                color: "#8A8A99"
                font.pixelSize: 12
            }
        }
    }
    acoes: BotaoPreenchido {
        objectName: "fechar"
        text: "FECHAR"
        onClicked: janela.responder(true)
    }
}
