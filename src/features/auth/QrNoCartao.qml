import QtQuick
import Telvio
import Telvio.Auth

// A QR code on a white tile with rounded corners and a white margin.
Rectangle {
    id: cartao
    property alias conteudo: qr.conteudo
    property real lado: 170
    property real margem: 10
    width: lado + 2 * margem
    height: width
    radius: 12
    color: Tema.fundoQr

    CodigoQr {
        id: qr
        objectName: "codigoQr"
        x: cartao.margem
        y: cartao.margem
        width: cartao.lado
        height: cartao.lado
    }
}
