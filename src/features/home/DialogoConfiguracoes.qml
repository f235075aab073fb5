import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Home

// The desktop settings: every change is written when it is made; the row
// order is edited inline when there are two rows or more to order. Titles,
// values and what each writes come from the settings table.
JanelaDesktop {
    id: janela
    objectName: "dialogoConfiguracoes"
    property HomeScreenState home
    titulo: "Configurações"
    largura: 380

    ValoresConfiguracao { id: valores }

    component Chave: Item {
        id: chave
        property string preferencia
        width: parent ? parent.width : 380
        height: 52
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - interruptor.width - 8
            TextoSimples { width: parent.width; text: valores.titulo(chave.preferencia); font.pixelSize: 14; wrapMode: Text.Wrap }
            TextoSimples { width: parent.width; text: valores.descricao(chave.preferencia); color: Tema.dica; font.pixelSize: 11; wrapMode: Text.Wrap }
        }
        Switch {
            id: interruptor
            objectName: "chave_" + chave.preferencia
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: valores.versaoValores >= 0 && valores.ligado(chave.preferencia)
            onToggled: valores.ligar(chave.preferencia, checked)
            MarcaFoco {
                ativo: interruptor.activeFocus
                raio: height / 2
            }
        }
    }
    component Escolha: Column {
        id: escolha
        property string nota
        property string preferencia
        property bool comTitulo: true
        // A setting of the TV's playback only.
        property bool daTv: false
        width: parent ? parent.width : 380
        spacing: 6
        TextoSimples {
            visible: escolha.comTitulo
            text: valores.titulo(escolha.preferencia) + (escolha.daTv ? " (TV)" : "")
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        ComboBox {
            id: lista
            objectName: "lista_" + escolha.preferencia
            width: parent.width
            textRole: "rotulo"
            valueRole: "valor"
            model: valores.opcoes(escolha.preferencia)
            Component.onCompleted: currentIndex = indexOfValue(valores.valor(escolha.preferencia))
            onActivated: valores.definir(escolha.preferencia, currentValue)
            MarcaFoco {
                ativo: lista.activeFocus
                raio: 4
                comBorda: true
            }
        }
        TextoSimples {
            visible: escolha.nota !== ""
            width: parent.width
            text: escolha.nota
            color: Tema.dica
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
                preferencia: "auto_skip_intro"
                Component.onCompleted: children[1].forceActiveFocus()
            }
            Chave { preferencia: "auto_skip_credits" }
            BotaoBase {
                id: idioma
                objectName: "idiomaPadrao"
                width: parent.width
                height: 56
                background: Rectangle {
                    radius: 8
                    color: idioma.hovered ? Tema.comAlfa(Tema.overlayPassagem, 0.06) : "transparent"
                    MarcaFoco {
                        ativo: idioma.activeFocus
                        raio: 8
                    }
                }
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
                            color: Tema.dica
                            font.pixelSize: 11
                            wrapMode: Text.Wrap
                        }
                    }
                    Icone { anchors.verticalCenter: parent.verticalCenter; nome: "chevron_right"; tamanho: 20 }
                }
                onClicked: valores.abrirIdiomaPadrao(Pagina.navegacao)
            }
            Escolha {
                preferencia: "video_quality"
                nota: "Abaixo da original, o servidor converte o vídeo na hora — use só se estiver travando."
            }
            Escolha {
                preferencia: "video_render"
                daTv: true
                nota: "Se o som toca e a imagem não aparece, use o modo compatível. O app também troca sozinho quando percebe isso."
            }
            Escolha {
                preferencia: "dolby_vision"
                daTv: true
                nota: "Se filmes 4K tocam som e legenda mas a tela fica preta, desligue: a imagem passa a vir em HDR10."
            }
            Escolha {
                preferencia: "audio_saida"
                daTv: true
                nota: "Se o vídeo para com erro de áudio, use o compatível. O app também troca sozinho quando percebe isso."
            }
            Escolha { preferencia: "preferred_version" }
            TextoSimples { text: "Legendas"; font.pixelSize: 14; font.weight: Font.DemiBold }
            TextoSimples { text: valores.titulo("subtitle_size"); color: Tema.dica; font.pixelSize: 12 }
            Escolha { comTitulo: false; preferencia: "subtitle_size" }
            TextoSimples { text: valores.titulo("subtitle_color"); color: Tema.dica; font.pixelSize: 12 }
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
                    color: Tema.dica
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
                color: Tema.dica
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
