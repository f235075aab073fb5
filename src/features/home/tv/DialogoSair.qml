import QtQuick
import Telvio

// The TV home's question before leaving the application: "Ficar" (focused)
// answers false, "Sair" true.
DialogoTv {
    id: dialogo
    objectName: "dialogoSair"
    titulo: "Sair do Telvio+?"
    descricao: "Seu progresso fica salvo para quando você voltar."

    botoes: [
        BotaoDialogoTv {
            objectName: "ficar"
            text: "Ficar"
            primario: true
            focus: true
            Component.onCompleted: forceActiveFocus()
            onClicked: if (dialogo.painel) dialogo.painel.responder(false)
        },
        BotaoDialogoTv {
            objectName: "sair"
            text: "Sair"
            onClicked: if (dialogo.painel) dialogo.painel.responder(true)
        }
    ]
}
