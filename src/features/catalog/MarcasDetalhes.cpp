/*
 * Toggles a title's list and watched marks ahead of the server, and marks a whole season. A press
 * goes to one of two optimistic toggles together with a sending function, which waits its turn in
 * the title's queue, writes to the server and bumps the catalogue counter. Both toggles share one
 * queue per item id and are reset from the page's title when its revision changes. The season path
 * sends its writes directly and ends by reloading the page.
 */
#include "features/catalog/MarcasDetalhes.h"

#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/backend/MensagemDeErro.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace telvio {
namespace {

// Given to the list toggle alone. A failure for which `mensagemDeErro` has no text shows nothing.
void avisarFalhaDaLista(std::exception_ptr falha)
{
    if (const std::optional<QString> erro = mensagemDeErro(falha))
        HostAvisos::instancia().mostrar(*erro, HostAvisos::duracaoPadrao);
}

// The arguments are taken by value so that the coroutine owns them: the write can finish after the
// object holding the queues is gone.
QCoro::Task<void> enviarFavorito(std::shared_ptr<FilaOrdenada> fila, std::shared_ptr<JellyfinClient> client,
                                 QString id, bool valor)
{
    // Held in a named local so that the turn lasts through the write. The counter is reached only
    // if the write did not throw.
    auto vez = co_await fila->entrar();
    co_await client->setFavorite(id, valor);
    catalogoMudou().incrementar();
}

QCoro::Task<void> enviarVisto(std::shared_ptr<FilaOrdenada> fila, std::shared_ptr<JellyfinClient> client, QString id,
                              bool valor)
{
    auto vez = co_await fila->entrar();
    co_await client->setPlayed(id, valor);
    catalogoMudou().incrementar();
}

} // namespace

MarcasDetalhes::MarcasDetalhes(QObject* parent) : QObject(parent), m_lista(avisarFalhaDaLista)
{
    connect(&m_lista, &AlternanciaOtimista::mudou, this, &MarcasDetalhes::mudou);
    connect(&m_visto, &AlternanciaOtimista::mudou, this, &MarcasDetalhes::mudou);
}

void MarcasDetalhes::definirPai(DetailsScreenState* pai)
{
    if (m_pai == pai)
        return;
    if (m_pai)
        disconnect(m_pai, nullptr, this, nullptr);
    m_pai = pai;
    // Makes the next sync take the new page's title even when its revision number equals the
    // previous page's.
    m_revisaoSincronizada = -1;
    if (m_pai) {
        connect(m_pai, &DetailsScreenState::mudou, this, &MarcasDetalhes::sincronizar);
        // The page may have had its title before the connection was made, so it is read at once.
        sincronizar();
    }
}

void MarcasDetalhes::sincronizar()
{
    // Change signals without a new revision leave the toggles alone.
    if (!m_pai || !m_pai->item() || m_pai->revisao() == m_revisaoSincronizada)
        return;
    m_revisaoSincronizada = m_pai->revisao();
    // A playback may have marked the title played.
    const JfItem& titulo = *m_pai->item();
    m_lista.redefinir(titulo.isFavorite, titulo.isFavorite);
    m_visto.redefinir(std::nullopt, titulo.played);
}

std::shared_ptr<FilaOrdenada> MarcasDetalhes::filaDe(const QString& itemId)
{
    std::shared_ptr<FilaOrdenada>& fila = m_filas[itemId];
    if (!fila)
        fila = std::make_shared<FilaOrdenada>();
    return fila;
}

QCoro::Task<void> MarcasDetalhes::alternarLista(JfItem titulo)
{
    if (!m_pai)
        co_return;
    // Captures the queue, client and id instead of `this`, so sending needs neither this object
    // nor the page.
    const AlternanciaOtimista::Envio enviar = [fila = filaDe(titulo.id), client = m_pai->client(),
                                               id = titulo.id](bool valor) {
        return enviarFavorito(fila, client, id, valor);
    };
    QCoro::Task<void> toque = m_lista.alternar(naLista(titulo), enviar);
    co_await std::move(toque);
}

QCoro::Task<void> MarcasDetalhes::alternarVisto(JfItem titulo, bool mostrado)
{
    if (!m_pai)
        co_return;
    const AlternanciaOtimista::Envio enviar = [fila = filaDe(titulo.id), client = m_pai->client(),
                                               id = titulo.id](bool valor) {
        return enviarVisto(fila, client, id, valor);
    };
    QCoro::Task<void> toque = m_visto.alternar(mostrado, enviar);
    co_await std::move(toque);
}

QCoro::Task<void> MarcasDetalhes::marcarTemporada()
{
    auto vivo = guardar(this);
    if (!m_pai || m_pai->episodes().isEmpty())
        co_return;
    const QList<JfItem> episodios = m_pai->episodes();
    // One unwatched episode is enough to mark everything watched: with two of three played, each
    // id is sent true. Only the listed episodes are tested, not their copies.
    const bool todosVistos = std::all_of(episodios.cbegin(), episodios.cend(), [](const JfItem& e) { return e.played; });
    QStringList ids;
    for (const JfItem& e : episodios) {
        // An id may turn up both as an episode and among the copies; it gets one request.
        if (!ids.contains(e.id))
            ids << e.id;
        for (const JfItem& c : m_pai->episodeCopies().value(e.id)) {
            if (!ids.contains(c.id))
                ids << c.id;
        }
    }
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    std::vector<QCoro::Task<void>> pedidos;
    // QCoro tasks start when created, so the requests are under way together and the next loop
    // only collects their results.
    for (const QString& id : std::as_const(ids))
        pedidos.push_back(client->setPlayed(id, !todosVistos));
    bool algumaFalhou = false;
    for (auto& pedido : pedidos) {
        // Caught one by one, so that a failure does not stop the wait for the remaining requests.
        try {
            co_await std::move(pedido);
        } catch (...) {
            algumaFalhou = true;
        }
    }
    // The guard comes first because `m_pai` is a member and may not be read once this object is
    // gone.
    if (!vivo || !m_pai)
        co_return;
    // Bumped after a partial failure too, since some marks may have reached the server.
    catalogoMudou().incrementar();
    if (algumaFalhou)
        HostAvisos::instancia().mostrar(avisoFalhaTemporada, HostAvisos::duracaoPadrao);
    else
        HostAvisos::instancia().mostrar(todosVistos ? QStringLiteral("Temporada marcada como não assistida")
                                                    : QStringLiteral("Temporada marcada como assistida"),
                                        HostAvisos::duracaoPadrao);
    co_await m_pai->carregar();
}

} // namespace telvio
