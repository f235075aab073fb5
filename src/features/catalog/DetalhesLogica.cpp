/*
 * Supplies the values a details layout binds to and turns its buttons into playback, menus, marks
 * and downloads. The data comes from the page state in `m_pai`: a change there first refreshes the
 * cast and queues the extra server reads, then tells the layout to read again, and last tries a
 * requested automatic play. Changes that bring no new copy of the title, such as a mark or another
 * season's episodes, skip the first step. Texts are worked out on demand from a fresh snapshot of
 * facts. Until `definirPai` gives a page, the getters fall back to neutral values and the actions
 * do nothing.
 */
#include "features/catalog/DetalhesLogica.h"

#include "app/avisos/HostAvisos.h"
#include "core/async/SemEsperar.h"
#include "core/downloads/DownloadManager.h"
#include "features/catalog/BaixarComAviso.h"
#include "features/catalog/RegrasDetalhes.h"
#include "features/catalog/tv/TitulosDaPessoaTv.h"

#include <QVariantMap>

namespace telvio {

DetalhesLogica::DetalhesLogica(QObject* parent) : QObject(parent)
{
    // Goes to `reconstruir` and not to `sincronizar`: a toggled mark redraws the layout but asks
    // the server for nothing again.
    connect(&m_marcas, &MarcasDetalhes::mudou, this, &DetalhesLogica::reconstruir);
}

void DetalhesLogica::definirPai(DetailsScreenState* pai)
{
    // Writing the same page again causes no rebuild and no signals.
    if (m_pai == pai)
        return;
    // With null signal and slot this drops every connection from the old page to this object, the
    // lambda below included, since `this` is its context. Otherwise the old page would go on
    // triggering rebuilds.
    if (m_pai)
        disconnect(m_pai, nullptr, this, nullptr);
    m_pai = pai;
    // Before this object hears the page: a rebuild shows the marks of the new copy.
    m_marcas.definirPai(pai);
    m_menus.definirPai(pai);
    if (m_pai) {
        m_elenco.definirCliente(m_pai->client());
        // The order matters: the cast is refreshed before the layout is told to read it, and the
        // automatic play comes last, when the new state is in place.
        connect(m_pai, &DetailsScreenState::mudou, this, [this] {
            sincronizar();
            emit mudou();
            tocarSePedido();
        });
        connect(m_pai, &DetailsScreenState::episodiosMudaram, this, &DetalhesLogica::reconstruir);
        // The page may already hold a title, from its opener or the cache, whose signal fired
        // before this connection existed.
        sincronizar();
    }
    emit paiMudou();
    emit mudou();
}

void DetalhesLogica::reconstruir()
{
    emit mudou();
    tocarSePedido();
}

// `mudou` fires for many reasons, so the page's revision tells whether a new copy of the title
// came in. The stored value starts at -1 and the page counts from 0, so the first title always
// passes.
void DetalhesLogica::sincronizar()
{
    if (!m_pai || !m_pai->item() || m_pai->revisao() == m_revisaoSincronizada)
        return;
    m_revisaoSincronizada = m_pai->revisao();
    const JfItem titulo = *m_pai->item();
    m_elenco.definir(titulo.cast);
    // A copy from the cache only fills the cast. The server's copy has a revision of its own, so
    // it comes through here again and starts the reads below.
    if (!m_pai->loadedFromServer())
        return;
    // Queued so that the reads start after the current signal has been delivered. The title is
    // captured by value because the page may replace its own meanwhile, and the call is dropped if
    // this object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, titulo] {
            if (titulo.isSeries())
                semEsperar(buscarEpisodioAlvo(titulo));
            else
                semEsperar(buscarAtmos(titulo.id));
            // The extra rows are read once per object, while the target episode or the Atmos
            // versions are read again for each server copy.
            if (!m_recsLoaded) {
                m_recsLoaded = true;
                semEsperar(carregarRecs(titulo));
            }
        },
        Qt::QueuedConnection);
}

// Looks only in the selected season's list, so an episode of another season gives none.
std::optional<JfItem> DetalhesLogica::episodioPorId(const QString& id) const
{
    if (!m_pai)
        return std::nullopt;
    for (const JfItem& e : m_pai->episodes()) {
        if (e.id == id)
            return e;
    }
    return std::nullopt;
}

// The next episode to watch wins, then the series' first one, then the first of the selected
// season while neither is known. The list's own copy is preferred when it has the same id; a
// target from another season is returned as it was found.
std::optional<JfItem> DetalhesLogica::alvoSerie() const
{
    if (!m_pai)
        return std::nullopt;
    const std::optional<JfItem>& p = m_nextUp ? m_nextUp : m_firstEp;
    if (!p)
        return m_pai->episodes().isEmpty() ? std::nullopt : std::optional(m_pai->episodes().first());
    if (std::optional<JfItem> naLista = episodioPorId(p->id))
        return naLista;
    return p;
}

// Tells "continue" from "start". A next episode with a saved position continues; so does one at
// position 0 that differs from the first, say the third when the first is already seen. If it is
// the first episode itself at position 0, the series is only starting.
bool DetalhesLogica::continuarSerie() const
{
    if (!m_nextUp)
        return false;
    if (m_nextUp->playbackPositionTicks.value_or(0) > 0)
        return true;
    return !m_firstEp || m_nextUp->id != m_firstEp->id;
}

std::optional<JfVersion> DetalhesLogica::versaoAlvo(const JfItem& titulo) const
{
    QList<JfVersion> fontes;
    if (titulo.isSeries()) {
        if (const std::optional<JfItem> alvo = alvoSerie())
            fontes = alvo->mediaSources;
    } else {
        fontes = titulo.mediaSources;
    }
    // Must come before the return below: `value_or` evaluates its argument even when a version was
    // chosen, and `first()` needs a list that is not empty.
    if (fontes.isEmpty() || !m_pai)
        return std::nullopt;
    return m_pai->versaoAuto(fontes).value_or(fontes.first());
}

QCoro::Task<void> DetalhesLogica::baixar(JfItem item)
{
    DownloadManager& downloads = DownloadManager::instance();
    // A second request for the same id only shows a notice and starts no other download.
    if (downloads.isDownloading(item.id)) {
        HostAvisos::instancia().mostrar(QStringLiteral("Já está baixando — veja em Downloads"), HostAvisos::duracaoPadrao);
        co_return;
    }
    HostAvisos::instancia().mostrar(QStringLiteral("Download iniciado — acompanhe na área Downloads"),
                                    HostAvisos::duracaoPadrao);
    // The version the page would play, not the primary one the item's own id gives.
    const std::optional<JfVersion> versao = m_pai->versaoAuto(item.mediaSources);
    // Outlives the page; its own failure is told when it comes.
    semEsperar(baixarComAviso(*m_pai->client(), item, versao ? std::optional(versao->id) : std::nullopt));
}

// Called on every rebuild, so it returns quietly until the server's copy is in and does nothing
// once the page has been marked as played.
void DetalhesLogica::tocarSePedido()
{
    if (!m_pai || m_pai->tocouAuto() || !m_pai->argumentos().tocar || !m_pai->loadedFromServer() || !m_pai->item())
        return;
    const JfItem titulo = *m_pai->item();
    QPointer<DetailsScreenState> pai = m_pai;
    if (titulo.isSeries()) {
        const std::optional<JfItem> alvo = alvoSerie();
        // `alvoSerie` can fall back to the selected season's first episode, which may not be the
        // one to continue. Waiting for a found target leaves the page unmarked, so a later rebuild
        // tries again.
        if (!alvo || (!m_nextUp && !m_firstEp))
            return;
        // Marked before the call is queued: another rebuild could arrive before it runs and would
        // open a second player.
        m_pai->marcarTocouAuto();
        QMetaObject::invokeMethod(
            this,
            [this, pai, alvo] {
                if (pai)
                    semEsperar(pai->assistir(*alvo, continuarSerie() ? std::optional(true) : std::nullopt));
            },
            Qt::QueuedConnection);
        return;
    }
    m_pai->marcarTocouAuto();
    // The comparison is strict: at 61 s the movie resumes without asking, while at exactly 60 s no
    // choice is passed to `assistir`.
    const bool retomar = titulo.resumePosition() > DetailsScreenState::limiteRetomada;
    QMetaObject::invokeMethod(
        this,
        [pai, titulo, retomar] {
            if (pai)
                semEsperar(pai->assistir(titulo, retomar ? std::optional(true) : std::nullopt));
        },
        Qt::QueuedConnection);
}

bool DetalhesLogica::ehSerie() const
{
    return m_pai && m_pai->item() && m_pai->item()->isSeries();
}

QString DetalhesLogica::nome() const
{
    return m_pai && m_pai->item() ? m_pai->item()->name : QString();
}

QString DetalhesLogica::sinopse() const
{
    return m_pai && m_pai->item() ? m_pai->item()->overview.value_or(QString()) : QString();
}

QString DetalhesLogica::comElenco() const
{
    if (!m_pai || !m_pai->item())
        return {};
    QStringList nomes;
    for (const JfPerson& p : m_pai->item()->cast.mid(0, 3))
        nomes << p.name;
    const QString texto = nomes.join(QStringLiteral(", "));
    return texto.isEmpty() ? QString() : QStringLiteral("Com ") + texto;
}

// `titulo` is filled first because the version and the marks are worked out from it, and `atmos`
// in turn needs the version. Without a title the default facts are returned.
FatosDetalhes DetalhesLogica::fatos() const
{
    FatosDetalhes f;
    if (!m_pai || !m_pai->item())
        return f;
    f.titulo = *m_pai->item();
    f.temporadas = m_pai->seasons();
    f.episodios = m_pai->episodes();
    f.alvo = alvoSerie();
    f.continuar = continuarSerie();
    f.temPrimeiro = m_firstEp.has_value();
    f.versao = versaoAlvo(f.titulo);
    f.atmos = f.versao && m_atmosIds.contains(f.versao->id);
    f.naLista = mostradoNaLista(f.titulo);
    f.visto = mostradoVisto(f.titulo);
    f.baixado = DownloadManager::instance().isDownloaded(f.titulo.id);
    return f;
}

QVariantList DetalhesLogica::meta() const
{
    return temItem() ? TextosDetalhes(fatos()).meta() : QVariantList();
}

QString DetalhesLogica::textoPrincipal() const
{
    return temItem() ? TextosDetalhes(fatos()).textoPrincipal() : QString();
}

// A series' button stays off until there is an episode to play; anything else leaves it on.
bool DetalhesLogica::principalAtivo() const
{
    return !ehSerie() || alvoSerie().has_value();
}

QVariantList DetalhesLogica::dicaPrincipal() const
{
    return temItem() ? TextosDetalhes(fatos()).dicaPrincipal() : QVariantList();
}

QString DetalhesLogica::linhaPrincipal() const
{
    return temItem() ? TextosDetalhes(fatos()).linhaPrincipal() : QString();
}

QVariantList DetalhesLogica::acoes() const
{
    return temItem() ? TextosDetalhes(fatos()).acoes() : QVariantList();
}

QVariantMap DetalhesLogica::dicas() const
{
    // Whole even before the title is in: the TV buttons read their keys.
    return TextosDetalhes(fatos()).dicas();
}

QString DetalhesLogica::textoPrincipalTv() const
{
    return temItem() ? TextosDetalhes(fatos()).textoPrincipalTv() : QString();
}

bool DetalhesLogica::naLista() const
{
    return m_pai && m_pai->item() && mostradoNaLista(*m_pai->item());
}

bool DetalhesLogica::visto() const
{
    return m_pai && m_pai->item() && mostradoVisto(*m_pai->item());
}

bool DetalhesLogica::temporadaVista() const
{
    return temItem() && TextosDetalhes(fatos()).temporadaVista();
}

bool DetalhesLogica::retomarFilme() const
{
    return temItem() && TextosDetalhes(fatos()).retomarFilme();
}

QString DetalhesLogica::nomeTemporadaAtual() const
{
    return m_pai && m_pai->season() ? nomeTemporada(*m_pai->season()) : QString();
}

QString DetalhesLogica::nomeDaTemporada(const QString& id) const
{
    if (!m_pai)
        return {};
    for (const JfItem& t : m_pai->seasons()) {
        if (t.id == id)
            return nomeTemporada(t);
    }
    return {};
}

QVariantList DetalhesLogica::temporadas() const
{
    QVariantList lista;
    if (!m_pai)
        return lista;
    for (const JfItem& t : m_pai->seasons())
        lista << QVariantMap{{QStringLiteral("id"), t.id},
                             {QStringLiteral("nome"), nomeTemporada(t)},
                             {QStringLiteral("selecionada"), m_pai->season() && m_pai->season()->id == t.id}};
    return lista;
}

bool DetalhesLogica::falhaEpisodios() const
{
    return m_pai && m_pai->falhaEpisodios();
}

bool DetalhesLogica::episodiosVazios() const
{
    return m_pai && m_pai->episodiosVazios();
}

QString DetalhesLogica::tituloPessoa() const
{
    return m_personName ? QStringLiteral("Mais com ") + *m_personName : QString();
}

QString DetalhesLogica::tituloGenero() const
{
    return m_genre ? QStringLiteral("Mais de ") + *m_genre : QString();
}

QVariant DetalhesLogica::clientQml() const
{
    return m_pai ? QVariant::fromValue(m_pai->client()) : QVariant();
}

QString DetalhesLogica::imagem(const QString& tipo, int altura) const
{
    if (!m_pai || !m_pai->item() || !m_pai->client())
        return {};
    const JfItem& item = *m_pai->item();
    // Without its tag a logo or backdrop gives an empty address, so no request is made for it.
    // Other types are not checked.
    if ((tipo == u"Logo" && !item.logoTag) || (tipo == u"Backdrop" && !item.backdropTag))
        return {};
    return m_pai->client()->imageUrl(item, altura, false, tipo);
}

// Follows the same resume rules as the automatic play, but accepts the selected season's first
// episode as target, since here the user asked.
void DetalhesLogica::principal()
{
    if (!m_pai || !m_pai->item())
        return;
    const JfItem item = *m_pai->item();
    if (item.isSeries()) {
        if (const std::optional<JfItem> alvo = alvoSerie())
            semEsperar(m_pai->assistir(*alvo, continuarSerie() ? std::optional(true) : std::nullopt));
        return;
    }
    const bool retomar = item.resumePosition() > DetailsScreenState::limiteRetomada;
    semEsperar(m_pai->assistir(item, retomar ? std::optional(true) : std::nullopt));
}

void DetalhesLogica::acionar(const QString& chave)
{
    if (!m_pai || !m_pai->item())
        return;
    const JfItem item = *m_pai->item();
    if (chave == u"lista")
        semEsperar(m_marcas.alternarLista(item));
    else if (chave == u"visto")
        semEsperar(m_marcas.alternarVisto(item, mostradoVisto(item)));
    else if (chave == u"temporada")
        semEsperar(m_marcas.marcarTemporada());
    else if (chave == u"baixar")
        semEsperar(baixar(item));
    else if (chave == u"inicio") {
        // A movie is told to start over. A series opens its first episode with no choice passed,
        // so a position past 60 s is still asked about; until that episode is known the key does
        // nothing.
        if (!item.isSeries())
            semEsperar(m_pai->assistir(item, false));
        else if (m_firstEp)
            semEsperar(m_pai->assistir(*m_firstEp));
    } else if (chave == u"mais") {
        if (item.isSeries())
            semEsperar(m_menus.maisAcoesSerie(item));
        else
            semEsperar(m_menus.maisAcoesFilme(item, versaoAlvo(item)));
    }
}

// One source is enough if the episode has folded copies or the title has another catalogue copy:
// one source and two title versions give true.
bool DetalhesLogica::temVersoes(const JfItem& episodio) const
{
    return episodio.mediaSources.size() >= 2 || (m_pai && m_pai->episodeCopies().contains(episodio.id))
        || (m_pai && m_pai->versions().size() > 1);
}

void DetalhesLogica::tocarEpisodio(const QString& id)
{
    // A found episode also proves that `m_pai` is set, as the search gives none without a page.
    if (const std::optional<JfItem> ep = episodioPorId(id))
        semEsperar(m_pai->assistir(*ep));
}

void DetalhesLogica::menuEpisodio(const QString& id)
{
    if (const std::optional<JfItem> ep = episodioPorId(id))
        semEsperar(m_menus.abrirMenuEpisodio(*ep, temVersoes(*ep)));
}

void DetalhesLogica::abrirPessoa(int indice)
{
    // The row's own list: one person listed twice is one tile, so the title's
    // cast and the tiles do not line up past it.
    if (!m_pai || !m_pai->navegacao() || indice < 0 || indice >= m_elenco.linhas().size())
        return;
    const TitulosDaPessoaTv pagina{m_pai->client(), m_elenco.linhas().at(indice)};
    semEsperar(pagina.abrirEm(*m_pai->navegacao()));
}

} // namespace telvio
