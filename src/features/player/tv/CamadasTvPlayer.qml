import QtQuick
import Telvio.Player

// What the TV player shows over the native video, bottom to top.
Item {
    id: camadas
    required property TvPlayerScreenState estado
}
