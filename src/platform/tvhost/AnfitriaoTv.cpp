/*
 * Plays the part of a TV host inside the process: it keeps a table of open player views and routes
 * method calls between them and the program. instalar sets the settings and the factory,
 * abrirVista has the factory make a player and registers its channel, and fecharVista undoes both.
 * Calls towards the program go out through avisarPrograma, which drops their result. All of it
 * works on one static Estado without locking, so calls must not overlap across threads.
 */
#include "platform/tvhost/AnfitriaoTv.h"

#include "platform/tvhost/MethodChannel.h"

#include <map>

namespace telvio {

ParametrosVista ParametrosVista::de(const QVariantMap& creationParams, const QString& embedding)
{
    // Filled by position, so the order must match the struct's fields; a missing key gives an
    // empty string.
    return {creationParams.value(QStringLiteral("modo")).toString(),
            creationParams.value(QStringLiteral("dv")).toString(),
            creationParams.value(QStringLiteral("audio")).toString(), embedding};
}

namespace anfitriaoTv {
namespace {

struct Estado {
    ConfiguracaoAnfitriao configuracao;
    FabricaReprodutor fabrica;
    std::map<int, std::unique_ptr<ReprodutorNativo>> vistas;
    int ultimoId = 0;
};

Estado& estado()
{
    static Estado e;
    return e;
}

// Parameters are taken by value because the coroutine can still be running after avisarPrograma
// has returned, when references to its arguments might be dead.
QCoro::Task<void> chamarSemResposta(QString canal, QString metodo, QVariant argumentos)
{
    try {
        co_await MethodChannel::chamarPrograma(std::move(canal), std::move(metodo), std::move(argumentos));
    } catch (...) {
    }
}

} // namespace

QString canalDaVista(int id)
{
    return QStringLiteral("telvio/exo_") + QString::number(id);
}

void instalar(ConfiguracaoAnfitriao configuracao, FabricaReprodutor fabrica)
{
    Estado& e = estado();
    e.configuracao = std::move(configuracao);
    e.fabrica = std::move(fabrica);
    const QString aparelho = QString::fromLatin1(kCanalAparelho);
    if (!e.configuracao.capacidade4k) {
        MethodChannel::registerHandler(aparelho, {});
        return;
    }
    const QMap<QString, bool> capacidades = *e.configuracao.capacidade4k;
    MethodChannel::registerHandler(aparelho, [capacidades, aparelho](const QString& metodo, const QVariant&) {
        if (metodo != QLatin1String("capacidade4k"))
            throw MissingHandlerError(metodo, aparelho);
        QVariantMap mapa;
        for (auto it = capacidades.cbegin(); it != capacidades.cend(); ++it)
            mapa.insert(it.key(), it.value());
        return QVariant(mapa);
    });
}

void desinstalar()
{
    Estado& e = estado();
    // Each pass erases the entry it closes, so the loop ends. Views go before the settings are
    // reset, so a stopping player can still read them through configuracao. ultimoId is kept, so
    // ids carry on after a new instalar.
    while (!e.vistas.empty())
        fecharVista(e.vistas.begin()->first);
    e.configuracao = {};
    e.fabrica = {};
    MethodChannel::registerHandler(QString::fromLatin1(kCanalAparelho), {});
}

const ConfiguracaoAnfitriao& configuracao()
{
    return estado().configuracao;
}

int abrirVista(const ParametrosVista& parametros)
{
    Estado& e = estado();
    // The id is used up even when no player results: if the last was 4, an opening without a
    // factory returns 5 and the next view gets 6.
    const int id = ++e.ultimoId;
    if (!e.fabrica)
        return id;
    const QString canal = canalDaVista(id);
    std::unique_ptr<ReprodutorNativo> novo = e.fabrica(id, canal, parametros);
    if (!novo)
        return id;
    ReprodutorNativo* r = novo.get();
    e.vistas.emplace(id, std::move(novo));
    // The player is looked up on every call: a call queued before the view
    // closed finds no handler instead of a destroyed player.
    MethodChannel::registerHandler(canal, [id, r](const QString& metodo, const QVariant& argumentos) {
        if (reprodutor(id) != r)
            throw MissingHandlerError(metodo, canalDaVista(id));
        return r->responder(metodo, argumentos);
    });
    return id;
}

ReprodutorNativo* reprodutor(int id)
{
    const auto& vistas = estado().vistas;
    const auto achada = vistas.find(id);
    return achada == vistas.end() ? nullptr : achada->second.get();
}

void fecharVista(int id)
{
    // The channel is withdrawn before the player is destroyed, and also for an id that has no open
    // view.
    MethodChannel::retirar(canalDaVista(id));
    auto& vistas = estado().vistas;
    const auto achada = vistas.find(id);
    if (achada == vistas.end())
        return;
    // Out of the table before it is destroyed, so nothing it triggers while
    // stopping reaches it again.
    std::unique_ptr<ReprodutorNativo> fechado = std::move(achada->second);
    vistas.erase(achada);
    fechado.reset();
}

void avisarPrograma(const QString& canal, const QString& metodo, const QVariant& argumentos)
{
    // Dropped at once: the call runs to its end on its own.
    auto chamada = chamarSemResposta(canal, metodo, argumentos);
}

} // namespace anfitriaoTv
} // namespace telvio
