import QtQuick
import Telvio

// A network image (poster, backdrop, logo), decoded at the size it is shown
// at and kept in the disk and memory caches.
Image {
    property string endereco: ""

    source: ImagensRede.fonte(endereco)
    asynchronous: true
    cache: false
    fillMode: Image.PreserveAspectCrop
    sourceSize: Qt.size(Math.ceil(width), Math.ceil(height))
}
