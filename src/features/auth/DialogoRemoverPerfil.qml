import QtQuick
import Telvio

// Confirms a profile's removal: true from "Remover", false from "Cancelar".
DialogoTv {
    id: d
    descricao: "O histórico e a Minha lista deste perfil deixam de aparecer."
    botoes: [
        BotaoDialogoTv {
            objectName: "cancelar"
            text: "Cancelar"
            focus: true
            onClicked: d.painel.responder(false)
        },
        BotaoDialogoTv {
            objectName: "remover"
            text: "Remover"
            onClicked: d.painel.responder(true)
        }
    ]
}
