/*
 * Drives the details page of one title: loads the title, its seasons and one season's episodes,
 * plays what the user picks and reloads afterwards. iniciar must run first, as it stores the
 * client and the id that the loads read. carregar asks the server while pintarDoCache, at once or
 * after the first frame, shows a cached copy; both lead into selecionarTemporada, which fills the
 * episode model. Loads can overlap, so their answers are checked against the generation, the
 * series id or the selected season before they are applied.
 */
#include "features/catalog/DetailsScreen.h"

#include "app/avisos/HostAvisos.h"
#include "app/dialogos/Opcao.h"
#include "app/dialogos/PainelTv.h"
#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/backend/TelvioApi.h"
#include "core/downloads/DownloadManager.h"
#include "core/settings/AppSettings.h"
#include "features/catalog/RegrasDetalhes.h"
#include "features/player/PlayerDaApresentacao.h"

#include <utility>

namespace telvio {
namespace {

// The copies of one series share its language choice.
void ligarCopiasDeSerie(const QList<JfItem>& copias)
{
    QStringList ids;
    for (const JfItem& c : copias) {
        if (c.isSeries())
            ids << c.id;
    }
    // Titles that are not series were skipped above, so two copies of a film leave the list empty
    // and nothing is linked.
    if (ids.size() >= 2)
        LangPrefs::ligarCopiasDaSerie(ids);
}

} // namespace

QQuickItem* DetailsScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<DetailsScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> DetailsScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

DetailsScreenState::DetailsScreenState(QObject* parent) : EstadoTela(parent)
{
    connect(&reproducaoEncerrada(), &ContadorObservavel::mudou, this, &DetailsScreenState::aoEncerrarReproducao);
    // "Baixar" turns into "Baixado" at the first rebuild after the download ends.
    connect(&DownloadManager::instance(), &DownloadManager::mudou, this, &DetailsScreenState::mudou);
}

void DetailsScreenState::iniciar(DetailsScreen argumentos)
{
    m_args = std::move(argumentos);
    m_modeloEpisodios.definirCliente(m_args.client);
    m_serieId = m_args.itemId;
    m_versions = m_args.versions;
    ligarCopiasDeSerie(m_versions);
    // An episode is never the page's title: its series is, once it arrives.
    if (m_args.item && !m_args.item->isEpisode()) {
        m_item = m_args.item;
        // Set before carregar runs, so that the cache read is put off until
        // primeiroQuadroMostrado; the page already has this item to show.
        m_antesDoPrimeiroQuadro = true;
    }
    m_versionPref = AppSettings::preferredVersion();
    semEsperar(DownloadManager::instance().load());
    semEsperar(carregar());
    if (m_versions.size() >= 2) {
        // After the first frame: the page shows the copy it was opened with first.
        QMetaObject::invokeMethod(
            this, [this] { semEsperar(aplicarAutoVersaoSerie()); }, Qt::QueuedConnection);
    }
    emit mudou();
}

QString DetailsScreenState::titulo() const
{
    // Until m_item arrives, a page opened from an episode shows the name of its series, or nothing
    // if the episode carries none.
    if (m_item)
        return m_item->name;
    if (m_args.item && m_args.item->isEpisode() && m_args.item->seriesName)
        return *m_args.item->seriesName;
    return {};
}

bool DetailsScreenState::ehTv() const
{
    return globais().ehTv;
}

bool DetailsScreenState::quer4k() const
{
    return quer4k(m_versionPref);
}

bool DetailsScreenState::quer4k(const QString& preferencia) const
{
    return quer4kDe(preferencia, globais().ehTv, globais().suporta4k);
}

std::optional<JfVersion> DetailsScreenState::versaoAuto(const QList<JfVersion>& fontes) const
{
    // The telvio:: prefix is needed: inside the class, the plain name finds this one-argument
    // member, which hides the free function.
    return telvio::versaoAuto(fontes, m_versionPref, globais().ehTv, globais().suporta4k);
}

QCoro::Task<void> DetailsScreenState::carregar(bool retry)
{
    auto vivo = guardar(this);
    // Only the newest load applies its answer: a reload started before the
    // stop report landed must not overwrite a fresher one.
    const int geracao = ++m_geracao;
    // Copied, because trocarSerie can change m_serieId while this coroutine is suspended, and the
    // answer must be checked against the series it was asked for.
    const QString serie = m_serieId;
    const std::shared_ptr<JellyfinClient> client = m_args.client;
    // While the first frame is pending only the generation is kept. A later load overwrites it, so
    // a single cache read is left to start.
    if (m_antesDoPrimeiroQuadro)
        m_cacheAdiado = geracao;
    else
        semEsperar(pintarDoCache(geracao));

    std::exception_ptr falha;
    try {
        // For a page opened with a series, the seasons are requested at once and travel alongside
        // the item. Otherwise they are requested only when the answer turns out to be a series.
        const bool serieDeAntemao = m_args.item && m_args.item->isSeries();
        std::optional<QCoro::Task<QList<JfItem>>> pedidoTemporadas;
        if (serieDeAntemao)
            pedidoTemporadas.emplace(client->seasons(serie));
        JfItem resposta = co_await client->item(serie);
        if (!vivo)
            co_return;
        // From here on pintarDoCache must not put its older copy on the page, even while the
        // seasons are still awaited.
        m_loadedFromServer = true;
        QList<JfItem> temporadas;
        if (resposta.isSeries()) {
            if (pedidoTemporadas)
                temporadas = co_await std::move(*pedidoTemporadas);
            else
                temporadas = co_await client->seasons(resposta.id);
        }
        if (!vivo || !vale(geracao, serie))
            co_return;
        m_item = std::move(resposta);
        m_modeloTemporadas.definir(temporadas);
        ++m_revisao;
        emit mudou();

        if (!seasons().isEmpty()) {
            // Keeps the chosen season across a reload. With seasons A, B, C and B selected, mesma
            // is 1, so B is fetched again while its list stays up. If B is gone or nothing was
            // selected, mesma is -1, index 0 is taken and the list is emptied first.
            const int mesma = m_season ? m_modeloTemporadas.indiceDe(m_season->id) : -1;
            const JfItem alvo = seasons().at(std::max(mesma, 0));
            semEsperar(selecionarTemporada(alvo, mesma >= 0));
        }

        const JfItem titulo = *m_item;
        // The lambda gets its values as parameters, not captures: parameters live in the coroutine
        // frame, while captures would live in the temporary lambda, which is gone after this
        // statement even if the coroutine is still suspended.
        semEsperar([](DetailsScreenState* self, JfItem titulo, std::shared_ptr<JellyfinClient> client, int geracao,
                      QString serie) -> QCoro::Task<void> {
            auto vivo = guardar(self);
            std::optional<LangPref> pref = co_await LangPrefs::resolve(titulo, *client);
            if (!vivo || !self->vale(geracao, serie))
                co_return;
            self->m_langPref = pref;
            emit self->mudou();
        }(this, titulo, client, geracao, serie));

        const bool filmeOuSerie = titulo.isSeries() || titulo.type == QLatin1String("Movie");
        // The server is asked for other copies only when there is nothing to choose from yet, that
        // is, with fewer than two sources and fewer than two known copies.
        if (filmeOuSerie && titulo.mediaSources.size() < 2 && m_versions.size() < 2) {
            semEsperar([](DetailsScreenState* self, JfItem titulo, std::shared_ptr<JellyfinClient> client,
                          QString serie) -> QCoro::Task<void> {
                auto vivo = guardar(self);
                QList<JfItem> copias = co_await client->seriesVersionsOf(titulo);
                if (!vivo || copias.size() < 2 || serie != self->m_serieId)
                    co_return;
                self->m_versions = copias;
                ligarCopiasDeSerie(copias);
                emit self->mudou();
                co_await self->aplicarAutoVersaoSerie();
            }(this, titulo, client, serie));
        }
    } catch (...) {
        falha = std::current_exception();
    }
    // An overtaken load fails silently; the newer one settles what the page shows.
    if (!falha || !vivo || !vale(geracao, serie))
        co_return;
    // The second try passes false, so another failure goes on to the message instead of waiting
    // again. A load started during the wait makes this one give up.
    if (retry) {
        co_await esperar(esperaNovaTentativa);
        if (vivo && vale(geracao, serie))
            co_await carregar(false);
        co_return;
    }
    // Anything but the server's own refusal reads as a slow server here.
    const std::optional<QString> texto = mensagemDeErro(falha, mensagemDemora);
    if (!texto)
        co_return;
    const QString mensagem = *texto;
    semEsperar(TelvioApi::reportarErro(mensagem, {}, QStringLiteral("detalhes")));
    // The error takes over the page only when there is no title to show; otherwise the content
    // stays and a notice tells of the failure.
    if (!m_item) {
        m_erro = mensagem;
        emit mudou();
    } else {
        HostAvisos::instancia().mostrar(mensagem, HostAvisos::duracaoPadrao);
    }
}

QCoro::Task<void> DetailsScreenState::pintarDoCache(int geracao)
{
    auto vivo = guardar(this);
    const QString serie = m_serieId;
    const std::shared_ptr<JellyfinClient> client = m_args.client;
    const std::optional<JfItem> copia = co_await client->itemFromCache(serie);
    // The server may have answered while the cache was being read, and its copy must stay.
    if (!vivo || !copia || m_loadedFromServer || !vale(geracao, serie))
        co_return;
    m_item = *copia;
    ++m_revisao;
    emit mudou();
    if (!copia->isSeries())
        co_return;
    const std::optional<QList<JfItem>> temporadas = co_await client->seasonsFromCache(serie);
    // Checked again after the second wait: seasons already listed, or a switch to another copy,
    // leave the cached ones unused.
    if (!vivo || !temporadas || temporadas->isEmpty() || m_loadedFromServer || !seasons().isEmpty()
        || serie != m_serieId)
        co_return;
    m_modeloTemporadas.definir(*temporadas);
    emit mudou();
    co_await selecionarTemporada(seasons().first());
}

// Selects a season and fills its episodes from the cache and the server at the same time. The
// cached list is taken only while nothing is listed, whereas the server's answer replaces whatever
// is there. With manterLista the current episodes stay up during the refresh.
QCoro::Task<void> DetailsScreenState::selecionarTemporada(JfItem temporada, bool manterLista)
{
    auto vivo = guardar(this);
    const QString serie = m_serieId;
    const std::shared_ptr<JellyfinClient> client = m_args.client;
    m_season = temporada;
    m_falhaEpisodios = false;
    m_episodiosVazios = false;
    if (!manterLista)
        definirEpisodios({});
    emit mudou();
    // `vivo` is tested first, since members must not be read once the state is gone. Comparing ids
    // drops an answer for a season that has been left meanwhile.
    const auto aindaSelecionada = [&] { return vivo && m_season && m_season->id == temporada.id && serie == m_serieId; };

    semEsperar([](DetailsScreenState* self, std::shared_ptr<JellyfinClient> client, QString serie,
                  QString temporadaId) -> QCoro::Task<void> {
        auto vivo = guardar(self);
        const std::optional<QList<JfItem>> lista = co_await client->episodesFromCache(serie, temporadaId);
        if (!vivo || !lista || !self->m_season || self->m_season->id != temporadaId || serie != self->m_serieId
            || !self->episodes().isEmpty())
            co_return;
        self->definirEpisodios(*lista);
    }(this, client, serie, temporada.id));

    try {
        const QList<JfItem> lista = co_await client->episodes(serie, temporada.id);
        if (!aindaSelecionada())
            co_return;
        // Set before definirEpisodios emits its signal, so that views reading the empty list find
        // it already marked as empty.
        m_episodiosVazios = lista.isEmpty();
        definirEpisodios(lista);
    } catch (...) {
        if (!aindaSelecionada())
            co_return;
        // Not a spinner for good: the list offers to ask again.
        m_falhaEpisodios = true;
        emit episodiosMudaram();
    }
}

void DetailsScreenState::definirEpisodios(const QList<JfItem>& lista)
{
    m_modeloEpisodios.definir(agruparEpisodios(lista, quer4k(), m_episodeCopies));
    // An empty list leaves both flags alone: it is also used just to clear the model, and
    // selecionarTemporada may have set m_episodiosVazios right before the call.
    if (!lista.isEmpty()) {
        m_falhaEpisodios = false;
        m_episodiosVazios = false;
    }
    emit episodiosMudaram();
}

QCoro::Task<void> DetailsScreenState::aplicarAutoVersaoSerie()
{
    if (m_autoVersionDone || m_versions.size() < 2)
        co_return;
    // Marked only once there are two copies, so an early call with fewer does not use up the
    // single automatic switch.
    m_autoVersionDone = true;
    const bool desejo = quer4k(AppSettings::preferredVersion());
    // With a 4K wish and copies in 1080p and 4K, the second is chosen; if none matches, the first
    // is. The page reloads only when the choice differs from the copy shown.
    const auto achado = std::find_if(m_versions.cbegin(), m_versions.cend(),
                                     [&](const JfItem& c) { return c.is4k() == desejo; });
    const JfItem& escolhida = achado != m_versions.cend() ? *achado : m_versions.first();
    if (escolhida.id != m_serieId)
        trocarSerie(escolhida.id);
}

void DetailsScreenState::trocarSerie(const QString& id)
{
    // The new id goes in first, so answers still on their way for the old copy fail their series
    // check, and carregar reads it as it starts. With m_item emptied, a failed load shows its
    // error on the page and not as a notice.
    m_serieId = id;
    m_item.reset();
    m_modeloTemporadas.definir({});
    m_season.reset();
    m_episodiosVazios = false;
    definirEpisodios({});
    emit mudou();
    semEsperar(carregar());
}

QCoro::Task<void> DetailsScreenState::assistir(JfItem alvo, std::optional<bool> retomar,
                                               std::optional<QString> sourceId)
{
    // `retomar` has three states: false starts at zero, true leaves `inicio` empty without asking,
    // and none asks when the resume position is above limiteRetomada. An empty `inicio` is handed
    // to the player as it is.
    auto vivo = guardar(this);
    std::optional<std::chrono::microseconds> inicio;
    if (retomar == false)
        inicio = std::chrono::microseconds(0);
    if (!retomar && alvo.resumePosition() > limiteRetomada) {
        if (!navegacao())
            co_return;
        const QList<Opcao> linhas{{QStringLiteral("continuar"), QStringLiteral("play_arrow"), QStringLiteral("Continuar")},
                                  {QStringLiteral("inicio"), QStringLiteral("replay"), QStringLiteral("Do início")}};
        const std::optional<QString> chave = co_await escolherOpcao(
            *navegacao(), QStringLiteral("Você parou em ") + formatarPosicao(alvo.resumePosition()), linhas);
        // Leaving the dialog without a choice cancels playback.
        if (!vivo || !chave)
            co_return;
        if (*chave == QLatin1String("inicio"))
            inicio = std::chrono::microseconds(0);
    }
    if (!vivo || !navegacao())
        co_return;
    // A source named by the caller wins; the automatic pick applies only when there are at least
    // two to choose between.
    if (!sourceId && alvo.mediaSources.size() >= 2) {
        if (const std::optional<JfVersion> v = versaoAuto(alvo.mediaSources))
            sourceId = v->id;
    }
    PlayerDaApresentacao player;
    player.client = m_args.client;
    player.item = alvo;
    player.posicaoInicial = inicio;
    player.sourceId = sourceId;
    co_await player.abrirEm(*navegacao());
    if (vivo)
        co_await carregar();
}

QCoro::Task<void> DetailsScreenState::aplicarFaixa(JfItem alvo, std::optional<JfTrack> faixa, bool audio)
{
    // The choice is remembered before resolve is called, so that the preference read back can
    // reflect it. No subtitle track is a choice, kept as "off"; no audio track is not one, and
    // nothing changes.
    auto vivo = guardar(this);
    if (audio && !faixa)
        co_return;
    if (audio) {
        LangPrefs::rememberFromPlayback(alvo, LangPrefs::canonical(faixa->language), std::nullopt);
    } else if (!faixa) {
        LangPrefs::rememberFromPlayback(alvo, std::nullopt, QStringLiteral("off"));
    } else {
        QString codigo = LangPrefs::canonical(faixa->language);
        // A forced track is told apart from a full one: if the canonical code is "por",
        // "por-forced" is remembered.
        if (faixa->forced)
            codigo += QStringLiteral("-forced");
        LangPrefs::rememberFromPlayback(alvo, std::nullopt, codigo);
    }
    const std::shared_ptr<JellyfinClient> client = m_args.client;
    const JfItem titulo = m_item.value_or(alvo);
    std::optional<LangPref> pref = co_await LangPrefs::resolve(titulo, *client);
    if (!vivo)
        co_return;
    m_langPref = pref;
    emit mudou();
}

void DetailsScreenState::primeiroQuadroMostrado()
{
    // Acts once; later calls find the flag down. Loads started after that begin their cache read
    // directly in carregar.
    if (!m_antesDoPrimeiroQuadro)
        return;
    m_antesDoPrimeiroQuadro = false;
    // The server's answer may have come first: the copy it brought stays.
    if (const std::optional<int> geracao = std::exchange(m_cacheAdiado, std::nullopt); geracao && !m_loadedFromServer)
        semEsperar(pintarDoCache(*geracao));
}

void DetailsScreenState::selecionarTemporadaId(const QString& id)
{
    // Choosing the season already selected must not empty its list and fetch it again.
    if (m_season && m_season->id == id)
        return;
    // An id that is not in the list gives a negative index and is ignored.
    const int indice = m_modeloTemporadas.indiceDe(id);
    if (indice >= 0)
        semEsperar(selecionarTemporada(seasons().at(indice)));
}

void DetailsScreenState::tentarDeNovo()
{
    // Cleared and announced before the load, so the old error is not left up while the answer is
    // awaited.
    m_erro.reset();
    emit mudou();
    semEsperar(carregar());
}

void DetailsScreenState::tentarEpisodiosDeNovo()
{
    if (m_season)
        semEsperar(selecionarTemporada(*m_season));
}

void DetailsScreenState::fechar()
{
    if (navegacao())
        navegacao()->fechar();
}

void DetailsScreenState::aoEncerrarReproducao()
{
    // Can overlap the reload that assistir makes after the player; the generation check lets the
    // newer one settle the page.
    semEsperar(carregar());
}

} // namespace telvio
