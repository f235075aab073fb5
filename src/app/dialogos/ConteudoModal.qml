import QtQuick
import Telvio

// The view a caller hands a dialog page: built from `componente` with
// `propriedades`, and handed the page (`painel`) to answer through. A focus
// scope, so the control the view focuses keeps the focus.
FocusScope {
    id: vaga
    property Component componente
    property var propriedades: ({})
    property Item painel
    property Item item: null

    implicitWidth: item ? item.implicitWidth : 0
    implicitHeight: item ? item.implicitHeight : 0

    Component.onCompleted: {
        if (!componente)
            return
        item = componente.createObject(vaga, propriedades || {})
        if (item && "painel" in item)
            item.painel = painel
    }
}
