#include "features/catalog/DetalhesLogica.h"

#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/downloads/DownloadManager.h"
#include "features/catalog/BaixarComAviso.h"
#include "features/catalog/RegrasDetalhes.h"
#include "features/catalog/tv/TitulosDaPessoaTv.h"

#include <QVariantMap>
#include <algorithm>

namespace telvio {
namespace {

QVariantMap acao(const QString& chave, const QString& icone, const QString& rotulo, const QString& dica, bool ativo)
{
    return {{QStringLiteral("chave"), chave},
            {QStringLiteral("icone"), icone},
            {QStringLiteral("rotulo"), rotulo},
            {QStringLiteral("dica"), dica},
            {QStringLiteral("ativo"), ativo}};
}

QVariantMap pecaDica(const QString& texto, bool destaque)
{
    return {{QStringLiteral("texto"), texto}, {QStringLiteral("destaque"), destaque}};
}

QVariantMap itemMeta(const QString& texto, const QString& tipo)
{
    return {{QStringLiteral("texto"), texto}, {QStringLiteral("tipo"), tipo}};
}

// Whole minutes left of `ep`, or none below one.
std::optional<qint64> minutosRestantes(const JfItem& ep)
{
    if (!ep.runTimeTicks)
        return std::nullopt;
    const qint64 m = (*ep.runTimeTicks - ep.playbackPositionTicks.value_or(0)) / 600000000;
    return m >= 1 ? std::optional(m) : std::nullopt;
}

} // namespace

DetalhesLogica::DetalhesLogica(QObject* parent) : QObject(parent) {}

void DetalhesLogica::definirPai(DetailsScreenState* pai)
{
    if (m_pai == pai)
        return;
    if (m_pai)
        disconnect(m_pai, nullptr, this, nullptr);
    m_pai = pai;
    if (m_pai) {
        m_elenco.definirCliente(m_pai->client());
        connect(m_pai, &DetailsScreenState::mudou, this, [this] {
            sincronizar();
            emit mudou();
            tocarSePedido();
        });
        connect(m_pai, &DetailsScreenState::episodiosMudaram, this, &DetalhesLogica::reconstruir);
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

void DetalhesLogica::sincronizar()
{
    if (!m_pai || !m_pai->item() || m_pai->revisao() == m_revisaoSincronizada)
        return;
    m_revisaoSincronizada = m_pai->revisao();
    const JfItem titulo = *m_pai->item();
    // Each server copy is the truth again: a playback may have marked the title played.
    m_inList = titulo.isFavorite;
    m_watched.reset();
    m_listaConfirmada = titulo.isFavorite;
    m_vistoConfirmado = titulo.played;
    m_elenco.definir(titulo.cast);
    if (!m_pai->loadedFromServer())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, titulo] {
            if (titulo.isSeries())
                semEsperar(buscarEpisodioAlvo(titulo));
            else
                semEsperar(buscarAtmos(titulo.id));
            if (!m_recsLoaded) {
                m_recsLoaded = true;
                semEsperar(carregarRecs(titulo));
            }
        },
        Qt::QueuedConnection);
}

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
    if (fontes.isEmpty() || !m_pai)
        return std::nullopt;
    return m_pai->versaoAuto(fontes).value_or(fontes.first());
}

QCoro::Task<void> DetalhesLogica::buscarEpisodioAlvo(JfItem serie)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    QCoro::Task<std::optional<JfItem>> proximo = client->nextUpOf(serie.id);
    if (!m_firstEp || m_firstEp->seriesId != serie.id) {
        std::optional<JfItem> primeiro = co_await buscarPrimeiroEp();
        if (!vivo)
            co_return;
        m_firstEp = primeiro;
    }
    std::optional<JfItem> resposta = co_await std::move(proximo);
    if (!vivo || !m_pai || !m_pai->item() || m_pai->item()->id != serie.id)
        co_return;
    m_nextUp = resposta;
    reconstruir();
    if (const std::optional<JfItem> alvo = alvoSerie())
        co_await buscarAtmos(alvo->id);
}

QCoro::Task<std::optional<JfItem>> DetalhesLogica::buscarPrimeiroEp()
{
    auto vivo = guardar(this);
    if (!m_pai || m_pai->seasons().isEmpty())
        co_return std::nullopt;
    const QList<JfItem>& temporadas = m_pai->seasons();
    const auto regular = std::find_if(temporadas.cbegin(), temporadas.cend(),
                                      [](const JfItem& t) { return t.indexNumber.value_or(1) > 0; });
    const JfItem temporada = regular != temporadas.cend() ? *regular : temporadas.first();
    QList<JfItem> lista;
    if (m_pai->season() && m_pai->season()->id == temporada.id && !m_pai->episodes().isEmpty()) {
        lista = m_pai->episodes();
    } else {
        try {
            lista = co_await m_pai->client()->episodes(m_pai->serieId(), temporada.id);
        } catch (...) {
            co_return std::nullopt;
        }
    }
    if (!vivo || !m_pai || lista.isEmpty())
        co_return std::nullopt;
    const bool desejo = m_pai->quer4k();
    for (const JfItem& e : std::as_const(lista)) {
        if (e.indexNumber == lista.first().indexNumber && e.is4k() == desejo)
            co_return e;
    }
    co_return lista.first();
}

QCoro::Task<void> DetalhesLogica::buscarAtmos(QString itemId)
{
    if (m_atmosFor == itemId || !m_pai)
        co_return;
    auto vivo = guardar(this);
    m_atmosFor = itemId;
    QSet<QString> ids = co_await m_pai->client()->atmosVersionIds(itemId);
    if (!vivo || m_atmosFor != itemId)
        co_return;
    m_atmosIds = ids;
    reconstruir();
}

QCoro::Task<void> DetalhesLogica::carregarRecs(JfItem titulo)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    QCoro::Task<std::optional<QString>> pedidoBiblioteca = client->libraryIdOf(titulo.id);
    QCoro::Task<QList<JfItem>> pedidoBibliotecas = client->views();
    std::optional<QString> biblioteca;
    try {
        biblioteca = co_await std::move(pedidoBiblioteca);
    } catch (...) {
    }
    if (!vivo)
        co_return;
    QString tituloRecs = titulo.isSeries() ? QStringLiteral("Séries semelhantes") : QStringLiteral("Títulos semelhantes");
    if (biblioteca) {
        QList<JfItem> bibliotecas;
        try {
            bibliotecas = co_await std::move(pedidoBibliotecas);
        } catch (...) {
        }
        if (!vivo)
            co_return;
        for (const JfItem& b : std::as_const(bibliotecas)) {
            if (b.id == *biblioteca && b.name.toLower().contains(QLatin1String("anime")))
                tituloRecs = QStringLiteral("Animes semelhantes");
        }
    }
    QSet<QString> excluidos{titulo.id};
    for (const JfItem& v : std::as_const(titulo.versions))
        excluidos.insert(v.id);
    const QSet<QString> proprios = excluidos;

    QList<JfItem> semelhantes = co_await client->recommended(titulo, biblioteca);
    if (!vivo)
        co_return;
    m_recsTitle = tituloRecs;
    m_recs.definir(semelhantes);
    for (const JfItem& r : std::as_const(semelhantes))
        excluidos.insert(r.id);
    reconstruir();

    const QList<JfPerson> quatro = titulo.cast.mid(0, 4);
    std::vector<QCoro::Task<QList<JfItem>>> pedidos;
    for (const JfPerson& p : quatro)
        pedidos.push_back(client->itemsByPerson(p.id, titulo.id));
    QList<QList<JfItem>> respostas;
    for (auto& pedido : pedidos) {
        QList<JfItem> r = co_await std::move(pedido);
        respostas.append(r);
    }
    if (!vivo)
        co_return;
    for (int i = 0; i < quatro.size(); ++i) {
        QList<JfItem> restantes;
        for (const JfItem& t : std::as_const(respostas[i])) {
            if (!proprios.contains(t.id))
                restantes.append(t);
        }
        if (restantes.size() >= 4) {
            m_personName = quatro[i].name;
            m_personTitles.definir(restantes);
            for (const JfItem& t : std::as_const(restantes))
                excluidos.insert(t.id);
            reconstruir();
            break;
        }
    }

    if (titulo.genres.isEmpty())
        co_return;
    const QString genero = titulo.genres.first();
    QList<JfItem> doGenero = co_await client->itemsByGenre(
        genero, QStringList(excluidos.cbegin(), excluidos.cend()), biblioteca,
        titulo.isSeries() ? QStringLiteral("Series") : QStringLiteral("Movie"));
    if (!vivo)
        co_return;
    m_genre = genero;
    m_genreTitles.definir(doGenero);
    reconstruir();
}

std::shared_ptr<FilaOrdenada> DetalhesLogica::filaDe(const QString& itemId)
{
    std::shared_ptr<FilaOrdenada>& fila = m_filas[itemId];
    if (!fila)
        fila = std::make_shared<FilaOrdenada>();
    return fila;
}

QCoro::Task<void> DetalhesLogica::alternarLista(JfItem titulo)
{
    auto vivo = guardar(this);
    const bool antes = mostradoNaLista(titulo);
    m_inList = !antes;
    ++m_pendentesLista;
    reconstruir();
    // Quick presses reach the server in the order they were made.
    const std::shared_ptr<FilaOrdenada> fila = filaDe(titulo.id);
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    auto vez = co_await fila->entrar();
    bool falhou = false;
    try {
        co_await client->setFavorite(titulo.id, !antes);
        catalogoMudou().incrementar();
        if (!vivo)
            co_return;
        m_listaConfirmada = !antes;
    } catch (...) {
        const std::optional<QString> erro = mensagemDeErro(std::current_exception());
        if (!vivo)
            co_return;
        falhou = true;
        if (erro)
            HostAvisos::instancia().mostrar(*erro, HostAvisos::duracaoPadrao);
    }
    // A press still waiting shows its own wish until it is answered; when the
    // last one fails, the button goes back to what the server last confirmed.
    if (--m_pendentesLista == 0 && falhou && m_inList != m_listaConfirmada) {
        m_inList = m_listaConfirmada;
        reconstruir();
    }
}

QCoro::Task<void> DetalhesLogica::alternarVisto(JfItem titulo, bool mostrado)
{
    auto vivo = guardar(this);
    m_watched = !mostrado;
    ++m_pendentesVisto;
    reconstruir();
    const std::shared_ptr<FilaOrdenada> fila = filaDe(titulo.id);
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    auto vez = co_await fila->entrar();
    bool falhou = false;
    try {
        co_await client->setPlayed(titulo.id, !mostrado);
        catalogoMudou().incrementar();
        if (!vivo)
            co_return;
        m_vistoConfirmado = !mostrado;
    } catch (...) {
        if (!vivo)
            co_return;
        falhou = true;
    }
    if (--m_pendentesVisto == 0 && falhou && m_watched != m_vistoConfirmado) {
        m_watched = m_vistoConfirmado;
        reconstruir();
    }
}

QCoro::Task<void> DetalhesLogica::marcarTemporada()
{
    auto vivo = guardar(this);
    if (!m_pai || m_pai->episodes().isEmpty())
        co_return;
    const QList<JfItem> episodios = m_pai->episodes();
    const bool todosVistos = std::all_of(episodios.cbegin(), episodios.cend(), [](const JfItem& e) { return e.played; });
    QStringList ids;
    for (const JfItem& e : episodios) {
        if (!ids.contains(e.id))
            ids << e.id;
        for (const JfItem& c : m_pai->episodeCopies().value(e.id)) {
            if (!ids.contains(c.id))
                ids << c.id;
        }
    }
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    std::vector<QCoro::Task<void>> pedidos;
    for (const QString& id : std::as_const(ids))
        pedidos.push_back(client->setPlayed(id, !todosVistos));
    bool algumaFalhou = false;
    for (auto& pedido : pedidos) {
        try {
            co_await std::move(pedido);
        } catch (...) {
            algumaFalhou = true;
        }
    }
    if (!vivo || !m_pai)
        co_return;
    catalogoMudou().incrementar();
    if (algumaFalhou)
        HostAvisos::instancia().mostrar(avisoFalhaTemporada, HostAvisos::duracaoPadrao);
    else
        HostAvisos::instancia().mostrar(todosVistos ? QStringLiteral("Temporada marcada como não assistida")
                                                    : QStringLiteral("Temporada marcada como assistida"),
                                        HostAvisos::duracaoPadrao);
    co_await m_pai->carregar();
}

QCoro::Task<void> DetalhesLogica::baixar(JfItem item)
{
    DownloadManager& downloads = DownloadManager::instance();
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

void DetalhesLogica::tocarSePedido()
{
    if (!m_pai || m_pai->tocouAuto() || !m_pai->argumentos().tocar || !m_pai->loadedFromServer() || !m_pai->item())
        return;
    const JfItem titulo = *m_pai->item();
    QPointer<DetailsScreenState> pai = m_pai;
    if (titulo.isSeries()) {
        const std::optional<JfItem> alvo = alvoSerie();
        if (!alvo || (!m_nextUp && !m_firstEp))
            return;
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

QVariantList DetalhesLogica::meta() const
{
    QVariantList lista;
    if (!m_pai || !m_pai->item())
        return lista;
    const JfItem& item = *m_pai->item();
    const std::optional<JfVersion> versao = versaoAlvo(item);
    if (item.productionYear)
        lista << itemMeta(QString::number(*item.productionYear), QStringLiteral("texto"));
    if (item.isSeries()) {
        const auto n = std::count_if(m_pai->seasons().cbegin(), m_pai->seasons().cend(),
                                     [](const JfItem& t) { return t.indexNumber != 0; });
        if (n == 1)
            lista << itemMeta(QStringLiteral("1 temporada"), QStringLiteral("texto"));
        else if (n > 1)
            lista << itemMeta(QStringLiteral("%1 temporadas").arg(n), QStringLiteral("texto"));
    } else if (const auto duracao = item.runtime()) {
        lista << itemMeta(duracaoTv(*duracao), QStringLiteral("texto"));
    }
    if (!item.genres.isEmpty())
        lista << itemMeta(item.genres.mid(0, 3).join(QStringLiteral(", ")), QStringLiteral("texto"));
    QString classificacao = item.officialRating.value_or(QString());
    if (classificacao.startsWith(QLatin1String("BR-")))
        classificacao = classificacao.mid(3);
    if (!classificacao.isEmpty())
        lista << itemMeta(classificacao, QStringLiteral("selo"));
    if (item.communityRating)
        lista << itemMeta(QString::number(*item.communityRating, 'f', 1), QStringLiteral("nota"));
    const QString qualidade = versao ? versao->resolutionLabel() : (item.is4k() ? QStringLiteral("4K") : QString());
    if (!qualidade.isEmpty() && qualidade != u"?")
        lista << itemMeta(qualidade, qualidade == u"4K" ? QStringLiteral("dourado") : QStringLiteral("selo"));
    if (versao && versao->hdr && *versao->hdr != u"SDR")
        lista << itemMeta(*versao->hdr, QStringLiteral("selo"));
    if (versao && m_atmosIds.contains(versao->id))
        lista << itemMeta(QStringLiteral("Atmos"), QStringLiteral("selo"));
    return lista;
}

QString DetalhesLogica::textoPrincipal() const
{
    if (!m_pai || !m_pai->item())
        return {};
    const JfItem& item = *m_pai->item();
    if (item.isSeries()) {
        const std::optional<JfItem> alvo = alvoSerie();
        QString texto = continuarSerie() ? QStringLiteral("Continuar") : QStringLiteral("Assistir");
        return alvo ? texto + codigoEpisodio(*alvo) : texto;
    }
    return item.resumePosition() > DetailsScreenState::limiteRetomada ? QStringLiteral("Continuar")
                                                                      : QStringLiteral("Assistir");
}

bool DetalhesLogica::principalAtivo() const
{
    return !ehSerie() || alvoSerie().has_value();
}

QVariantList DetalhesLogica::dicaPrincipal() const
{
    if (!ehSerie())
        return {};
    const std::optional<JfItem> alvo = alvoSerie();
    if (!alvo)
        return {};
    QVariantList pecas{pecaDica(alvo->name, true)};
    if (const auto m = minutosRestantes(*alvo)) {
        pecas << pecaDica(alvo->playbackPositionTicks.value_or(0) > 0 ? QStringLiteral(" · faltam %1 min").arg(*m)
                                                                     : QStringLiteral(" · %1 min").arg(*m),
                          false);
    }
    return pecas;
}

QString DetalhesLogica::linhaPrincipal() const
{
    if (!m_pai || !m_pai->item())
        return {};
    const JfItem& item = *m_pai->item();
    if (item.isSeries()) {
        QString linha;
        for (const QVariant& p : dicaPrincipal())
            linha += p.toMap().value(QStringLiteral("texto")).toString();
        return linha;
    }
    if (item.resumePosition() > DetailsScreenState::limiteRetomada) {
        if (const auto m = minutosRestantes(item))
            return QStringLiteral("Faltam %1 min").arg(*m);
    }
    return {};
}

QVariantList DetalhesLogica::acoes() const
{
    QVariantList lista;
    if (!m_pai || !m_pai->item())
        return lista;
    const JfItem& item = *m_pai->item();
    const bool naLista = mostradoNaLista(item);
    const QVariantMap minhaLista =
        acao(QStringLiteral("lista"), naLista ? QStringLiteral("check") : QStringLiteral("add"),
             QStringLiteral("Minha lista"),
             naLista ? QStringLiteral("Remover da Minha lista") : QStringLiteral("Adicionar à Minha lista"), true);
    if (item.isSeries()) {
        if (m_firstEp && continuarSerie())
            lista << acao(QStringLiteral("inicio"), QStringLiteral("replay"), QStringLiteral("Do início"),
                          QStringLiteral("Assistir desde o primeiro episódio"), true);
        lista << minhaLista;
        const QList<JfItem>& eps = m_pai->episodes();
        const bool todos = !eps.isEmpty() && std::all_of(eps.cbegin(), eps.cend(), [](const JfItem& e) { return e.played; });
        lista << acao(QStringLiteral("temporada"), QStringLiteral("done_all"), QStringLiteral("Temporada"),
                      todos ? QStringLiteral("Desmarcar temporada como assistida")
                            : QStringLiteral("Marcar temporada como assistida"),
                      !eps.isEmpty());
        lista << acao(QStringLiteral("mais"), QStringLiteral("more_horiz"), QStringLiteral("Mais"),
                      QStringLiteral("Mais ações"), true);
        return lista;
    }
    if (item.resumePosition() > DetailsScreenState::limiteRetomada)
        lista << acao(QStringLiteral("inicio"), QStringLiteral("replay"), QStringLiteral("Do início"),
                      QStringLiteral("Assistir do início"), true);
    lista << minhaLista;
    const bool visto = mostradoVisto(item);
    lista << acao(QStringLiteral("visto"), visto ? QStringLiteral("check_circle") : QStringLiteral("check_circle_outline"),
                  QStringLiteral("Assistido"),
                  visto ? QStringLiteral("Marcar como não assistido") : QStringLiteral("Marcar como assistido"), true);
    if (DownloadManager::instance().isDownloaded(item.id))
        lista << acao(QStringLiteral("baixado"), QStringLiteral("download_done"), QStringLiteral("Baixado"),
                      QStringLiteral("Já está nos Downloads"), false);
    else
        lista << acao(QStringLiteral("baixar"), QStringLiteral("file_download"), QStringLiteral("Baixar"),
                      QStringLiteral("Baixar para ver offline"), true);
    lista << acao(QStringLiteral("mais"), QStringLiteral("more_horiz"), QStringLiteral("Mais"),
                  QStringLiteral("Mais ações"), true);
    return lista;
}

QString DetalhesLogica::textoPrincipalTv() const
{
    if (!m_pai || !m_pai->item() || ehSerie() || !retomarFilme())
        return textoPrincipal();
    const std::optional<qint64> p = minutosRestantes(*m_pai->item());
    return p ? QStringLiteral("Continuar · %1 min restantes").arg(*p) : QStringLiteral("Continuar");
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
    if (!m_pai || m_pai->episodes().isEmpty())
        return false;
    const QList<JfItem>& eps = m_pai->episodes();
    return std::all_of(eps.cbegin(), eps.cend(), [](const JfItem& e) { return e.played; });
}

bool DetalhesLogica::retomarFilme() const
{
    return m_pai && m_pai->item() && !m_pai->item()->isSeries()
        && m_pai->item()->resumePosition() > DetailsScreenState::limiteRetomada;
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
    if ((tipo == u"Logo" && !item.logoTag) || (tipo == u"Backdrop" && !item.backdropTag))
        return {};
    return m_pai->client()->imageUrl(item, altura, false, tipo);
}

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
        semEsperar(alternarLista(item));
    else if (chave == u"visto")
        semEsperar(alternarVisto(item, mostradoVisto(item)));
    else if (chave == u"temporada")
        semEsperar(marcarTemporada());
    else if (chave == u"baixar")
        semEsperar(baixar(item));
    else if (chave == u"inicio") {
        if (!item.isSeries())
            semEsperar(m_pai->assistir(item, false));
        else if (m_firstEp)
            semEsperar(m_pai->assistir(*m_firstEp));
    } else if (chave == u"mais") {
        if (item.isSeries())
            semEsperar(maisAcoesSerie(item));
        else
            semEsperar(maisAcoesFilme(item, versaoAlvo(item)));
    }
}

bool DetalhesLogica::temVersoes(const JfItem& episodio) const
{
    return episodio.mediaSources.size() >= 2 || (m_pai && m_pai->episodeCopies().contains(episodio.id))
        || (m_pai && m_pai->versions().size() > 1);
}

void DetalhesLogica::tocarEpisodio(const QString& id)
{
    if (const std::optional<JfItem> ep = episodioPorId(id))
        semEsperar(m_pai->assistir(*ep));
}

void DetalhesLogica::menuEpisodio(const QString& id)
{
    if (const std::optional<JfItem> ep = episodioPorId(id))
        semEsperar(abrirMenuEpisodio(*ep, temVersoes(*ep)));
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
