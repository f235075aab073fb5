#pragma once

#include "platform/tvhost/ConfiguracaoAnfitriao.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace telvio {

// The creation parameters of a native player view, as the view hands them over.
struct ParametrosVista {
    QString modo;          // "auto" or "textura"
    QString dv;            // "auto" or "off": recorded, nothing else
    QString audio;         // "auto" (passthrough) or "pcm"
    QString embutimento;   // "hybrid" or "texture"

    static ParametrosVista de(const QVariantMap& creationParams, const QString& embedding);
};

// The native player of one view: answers the methods the program calls on the
// view's channel. Every answer is immediate; an error reply is a thrown
// PlatformError. It calls the program through `avisarPrograma`.
class ReprodutorNativo {
public:
    virtual ~ReprodutorNativo() = default;
    virtual QVariant responder(const QString& metodo, const QVariant& argumentos) = 0;
};

// Makes the player of a new view; `canal` is the view's channel name.
using FabricaReprodutor =
    std::function<std::unique_ptr<ReprodutorNativo>(int id, const QString& canal, const ParametrosVista& parametros)>;

// The stand-in TV host: its settings, the back-end that plays, and the open
// views with their channels.
namespace anfitriaoTv {

inline const char* const kTipoVista = "telvio/exo-view";
inline const char* const kCanalAparelho = "telvio/aparelho";

// "telvio/exo_" and the view's id.
QString canalDaVista(int id);

// Installs the host: "telvio/aparelho" answers "capacidade4k" when the
// settings have a 4K answer, and each new view gets its player from
// `fabrica`. Views already open keep theirs.
void instalar(ConfiguracaoAnfitriao configuracao, FabricaReprodutor fabrica);
// Back to no host: views already open are closed.
void desinstalar();
// The settings in force; a default one while nothing is installed.
const ConfiguracaoAnfitriao& configuracao();

// A view is created: it takes the next id of the run (ids are never reused),
// gets its player and its channel, registered before the id is returned.
// Without a host installed the view has an id but no channel.
int abrirVista(const ParametrosVista& parametros);
// The player of an open view, or null.
ReprodutorNativo* reprodutor(int id);
// The view is gone: its player stops and its channel name stays unregistered.
void fecharVista(int id);

// The host calls the program on `canal` in a later turn; the answer and any
// error are ignored, as a host does once the program has let the view go.
void avisarPrograma(const QString& canal, const QString& metodo, const QVariant& argumentos = {});

} // namespace anfitriaoTv

} // namespace telvio
