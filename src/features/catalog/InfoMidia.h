#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

class JellyfinClient;
class Navegacao;
struct JfItem;

// One line of the media-information panel.
struct LinhaInfo {
    QString rotulo;
    QString valor;
    bool operator==(const LinhaInfo&) const = default;
};

// The panel's lines for the item's full record as the server sends it: video,
// container and size when known, then the audio and subtitle tracks, always.
QList<LinhaInfo> linhasInfoMidia(const QJsonObject& item);
// The same lines as the panel's view reads them ({rotulo, valor}).
QVariantList linhasParaPainel(const QList<LinhaInfo>& linhas);

// Fetches the item's full record and shows its technical data in the side
// panel over the page of `de` until the user closes it. A failed fetch, or a
// page gone by the time it answers, shows nothing.
QCoro::Task<void> mostrarInfoMidia(Navegacao& de, std::shared_ptr<JellyfinClient> client, JfItem item);

} // namespace telvio
