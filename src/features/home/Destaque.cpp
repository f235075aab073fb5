/*
 * Drives a carousel of titles: the row's items show first, fetched copies replace them as they
 * arrive, and a repeating alarm asks for the next page. A new client or a different set of ids
 * goes through reiniciar, which raises m_geracao so that answers to earlier requests are dropped.
 * publicar rebuilds the page model from the best copy of each title and raises m_versao. m_naLista
 * holds the list marks changed here, ahead of the fetched data.
 */
#include "features/home/Destaque.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "features/catalog/DetailsScreen.h"
#include "features/catalog/DuracaoTv.h"

#include <algorithm>

namespace telvio {

double alturaDestaque(double altura)
{
    // Two thirds of the height, roughly, within limits: 800 gives 528, 600 gives 420 instead of
    // 396, and 1080 gives 640 instead of 712.8.
    return std::clamp(altura * 0.66, 420.0, 640.0);
}

QString informacaoDestaque(const JfItem& item)
{
    QStringList partes;
    if (item.productionYear)
        partes << QString::number(*item.productionYear);
    if (item.runTimeTicks && !item.isSeries())
        partes << duracaoTv(*item.runTimeTicks);
    partes << item.genres.mid(0, 3);
    return partes.join(QStringLiteral("  ·  "));
}

DestaqueState::DestaqueState(QObject* parent) : EstadoTela(parent), m_paginas(new ModeloItens(this)) {}

DestaqueState::~DestaqueState() = default;

void DestaqueState::definirClient(const QVariant& client)
{
    auto novo = client.value<std::shared_ptr<JellyfinClient>>();
    if (novo == m_client)
        return;
    m_client = std::move(novo);
    emit clientMudou();
    reiniciar();
}

QVariantList DestaqueState::itens() const
{
    QVariantList lista;
    for (const JfItem& item : m_itens)
        lista << QVariant::fromValue(item);
    return lista;
}

void DestaqueState::definirItens(const QVariantList& itens)
{
    QList<JfItem> novos;
    QString chave;
    for (const QVariant& v : itens) {
        novos << v.value<JfItem>();
        chave += novos.last().id;
    }
    m_itens = std::move(novos);
    emit itensMudou();
    // The same ids in the same order: the new copies are published, but the current page, the
    // fetched details and the marks stay, so a refreshed row does not send the carousel back to
    // its start.
    if (chave == m_chave) {
        publicar();
        return;
    }
    m_chave = chave;
    reiniciar();
}

void DestaqueState::reiniciar()
{
    // Another set of titles is another carousel: nothing of the last one stays.
    ++m_geracao;
    m_detalhes.clear();
    m_naLista.clear();
    m_mudando.clear();
    if (m_atual != 0) {
        m_atual = 0;
        emit atualMudou();
    }
    publicar();
    agendar();
    if (!m_client)
        return;
    // The generation travels with the request, so its answer can be told from one for a later set.
    for (const JfItem& item : std::as_const(m_itens))
        semEsperar(buscar(item.id, m_geracao));
}

bool DestaqueState::timerAtivo() const
{
    return m_timer && m_timer->ativo();
}

void DestaqueState::definirRetido(bool retido)
{
    if (m_retido == retido)
        return;
    m_retido = retido;
    emit retidoMudou();
    agendar();
}

void DestaqueState::agendar()
{
    // Dropping the old alarm first makes the period start over. Fewer than two titles, or a held
    // carousel, leaves no alarm running.
    m_timer.reset();
    if (m_itens.size() < 2 || m_retido)
        return;
    m_timer = relogio().criarAlarme();
    // The signal asks for a page and leaves m_atual alone; paginaMudou records the move. The
    // remainder wraps the end: with 3 titles on page 2, (2 + 1) % 3 gives 0.
    connect(m_timer.get(), &Alarme::disparou, this,
            [this] { emit avancarPara(int((m_atual + 1) % m_itens.size())); });
    m_timer->iniciar(periodo, true);
}

void DestaqueState::paginaMudou(int indice)
{
    if (indice < 0 || indice >= m_itens.size())
        return;
    if (indice != m_atual) {
        m_atual = indice;
        emit atualMudou();
    }
    // Runs for an unchanged index too, so the page on show gets a full period.
    agendar();
}

QCoro::Task<void> DestaqueState::buscar(QString id, int geracao)
{
    auto vivo = guardar(this);
    std::shared_ptr<JellyfinClient> client = m_client;
    try {
        const std::optional<JfItem> guardado = co_await client->itemFromCache(id);
        // The order matters: m_geracao is a member and can be read once vivo has shown that the
        // object still exists.
        if (!vivo || geracao != m_geracao)
            co_return;
        // A copy already stored, such as one from a request for a repeated id, is not replaced by
        // the cached one.
        if (guardado && !m_detalhes.contains(id)) {
            m_detalhes.insert(id, *guardado);
            publicar();
        }
        const JfItem fresco = co_await client->item(id);
        if (!vivo || geracao != m_geracao)
            co_return;
        m_detalhes.insert(id, fresco);
        publicar();
    } catch (...) {
        // The page keeps the row's copy, or the cached one.
    }
}

// Prefers the fetched copy, then the row's own, and gives an empty item for an id that is in
// neither.
JfItem DestaqueState::itemDaPagina(const QString& id) const
{
    if (m_detalhes.contains(id))
        return m_detalhes.value(id);
    for (const JfItem& item : m_itens) {
        if (item.id == id)
            return item;
    }
    return {};
}

void DestaqueState::publicar()
{
    QList<JfItem> paginas;
    for (const JfItem& item : std::as_const(m_itens))
        paginas << itemDaPagina(item.id);
    m_paginas->definir(paginas);
    ++m_versao;
    emit mudou();
}

bool DestaqueState::listado(const QString& id) const
{
    // A mark changed here wins over the item's own, which may have been fetched before the change.
    if (m_naLista.contains(id))
        return m_naLista.value(id);
    return itemDaPagina(id).isFavorite;
}

QString DestaqueState::informacao(const QVariant& item) const
{
    return informacaoDestaque(item.value<JfItem>());
}

QString DestaqueState::enderecoFundo(const QVariant& item) const
{
    const JfItem i = item.value<JfItem>();
    return m_client && !i.id.isEmpty() ? m_client->imageUrl(i, 1080, false, QStringLiteral("Backdrop")) : QString();
}

QString DestaqueState::enderecoLogo(const QVariant& item) const
{
    const JfItem i = item.value<JfItem>();
    return m_client && i.logoTag ? m_client->imageUrl(i, 300, false, QStringLiteral("Logo")) : QString();
}

void DestaqueState::abrir(const QString& id, bool tocar)
{
    if (!navegacao())
        return;
    JfItem item = itemDaPagina(id);
    DetailsScreen detalhes{m_client, id, item, item.versions, tocar};
    semEsperar(detalhes.abrirEm(*navegacao()));
}

void DestaqueState::alternarLista(const QString& id)
{
    // While a change of this title runs, another click would send the
    // opposite change, and the server may apply the two in either order.
    if (m_mudando.contains(id) || !m_client)
        return;
    semEsperar(alternar(id));
}

QCoro::Task<void> DestaqueState::alternar(QString id)
{
    auto vivo = guardar(this);
    const int geracao = m_geracao;
    std::shared_ptr<JellyfinClient> client = m_client;
    // The mark flips before the server answers, and estava keeps the old value so that a failed
    // call can put it back.
    const bool estava = listado(id);
    m_naLista.insert(id, !estava);
    m_mudando.insert(id);
    ++m_versao;
    emit mudou();
    bool certo = true;
    try {
        co_await client->setFavorite(id, !estava);
    } catch (...) {
        certo = false;
    }
    // Comes before the check below because the server has taken the change: the catalogue counter
    // must move even if this carousel is gone or shows other titles.
    if (certo)
        catalogoMudou().incrementar();
    // After a restart m_mudando may hold a newer change of the same title, and removing the id
    // here would let another click through while that one runs.
    if (!vivo || geracao != m_geracao)
        co_return;
    m_mudando.remove(id);
    if (certo) {
        HostAvisos::instancia().mostrar(estava ? QStringLiteral("Removido da Minha lista")
                                               : QStringLiteral("Adicionado à Minha lista"));
    } else {
        m_naLista.insert(id, estava);
    }
    ++m_versao;
    emit mudou();
}

} // namespace telvio
