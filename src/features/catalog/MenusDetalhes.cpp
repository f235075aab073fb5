/*
 * Runs the option dialogs of the details page: playing a chosen version, picking a track, and the
 * action menus of films, series and episodes. Each coroutine keeps its own `QPointer` to the page,
 * shows a list, checks after the wait that the page still exists, and passes the pick to the page,
 * the marks object or another dialog. Lists of values go through one helper that keys rows by
 * position, while action menus compare fixed text keys. A menu's rows reflect the state at the
 * moment it opened.
 */
#include "features/catalog/MenusDetalhes.h"

#include "app/avisos/HostAvisos.h"
#include "app/dialogos/PainelTv.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "features/catalog/DialogoIdioma.h"
#include "features/catalog/InfoMidia.h"
#include "features/catalog/MenuItem.h"
#include "features/catalog/RegrasDetalhes.h"

namespace telvio {
namespace {

// One row per value, keyed by its position; the first marked one has the focus.
template <typename T, typename Marcada>
QCoro::Task<std::optional<T>> escolherTv(Navegacao& de, QString titulo, QList<std::pair<T, QString>> itens,
                                         Marcada ehMarcada)
{
    // Stays empty when no row is marked, and the dialog then gets no focus key.
    std::optional<QString> foco;
    QList<Opcao> linhas;
    // Positions as keys keep values with equal labels apart and ask nothing of the value type.
    for (int i = 0; i < itens.size(); ++i) {
        const bool marcada = ehMarcada(i);
        if (marcada && !foco)
            foco = QString::number(i);
        linhas.append({QString::number(i), marcada ? QStringLiteral("check") : QStringLiteral("radio_button_unchecked"),
                       itens[i].second});
    }
    const std::optional<QString> chave = co_await escolherOpcao(de, titulo, linhas, foco);
    if (!chave)
        co_return std::nullopt;
    // The key must be a number inside the list before it may index `itens`. With three rows, "2"
    // gives the last value, while "3" or a word gives none, just like a dismissal.
    bool ok = false;
    const int i = chave->toInt(&ok);
    if (!ok || i < 0 || i >= itens.size())
        co_return std::nullopt;
    co_return itens[i].first;
}

} // namespace

MenusDetalhes::MenusDetalhes(MarcasDetalhes* marcas, QObject* parent) : QObject(parent), m_marcas(marcas) {}

QCoro::Task<void> MenusDetalhes::dialogoReproduzirVersao(JfItem item)
{
    auto vivo = guardar(this);
    // A local pointer, because reading `m_pai` after the wait would need this object to be alive
    // still. It turns null when the page is destroyed.
    QPointer<DetailsScreenState> pai = m_pai;
    if (!pai || !pai->navegacao() || item.mediaSources.isEmpty())
        co_return;
    // The version picked by `versaoAuto` gets the check mark and the focus, matched by id; without
    // one, no row is marked.
    const std::optional<JfVersion> marcada = pai->versaoAuto(item.mediaSources);
    QList<std::pair<JfVersion, QString>> itens;
    for (const JfVersion& v : std::as_const(item.mediaSources))
        itens.append({v, rotuloVersao(v)});
    const std::optional<JfVersion> escolhida = co_await escolherTv(
        *pai->navegacao(), QStringLiteral("Reproduzir versão"), itens,
        [&](int i) { return marcada && itens[i].first.id == marcada->id; });
    if (!escolhida || !pai)
        co_return;
    co_await pai->assistir(item, std::nullopt, escolhida->id);
}

QCoro::Task<void> MenusDetalhes::reproduzirVersaoEpisodio(JfItem episodio)
{
    QPointer<DetailsScreenState> pai = m_pai;
    if (!pai || !pai->navegacao())
        co_return;
    // Two or more sources on the episode itself settle the matter: they are listed directly and no
    // separate copies are looked for.
    if (episodio.mediaSources.size() >= 2) {
        co_await dialogoReproduzirVersao(episodio);
        co_return;
    }
    QList<std::pair<JfItem, QString>> candidatos;
    // Keeps the first entry for an id, so an episode found twice takes a single row.
    const auto adicionar = [&](const JfItem& copia) {
        for (const auto& c : std::as_const(candidatos)) {
            if (c.first.id == copia.id)
                return;
        }
        candidatos.append({copia, rotuloCopia(copia)});
    };
    // Copies the page already knows are used as they are. Only without them are the other versions
    // of the series asked for, one after the other.
    if (pai->episodeCopies().contains(episodio.id)) {
        for (const JfItem& c : pai->episodeCopies().value(episodio.id))
            adicionar(c);
    } else if (pai->versions().size() >= 2) {
        // Added first, so the episode the menu was opened for heads the list; its id also marks
        // its row below.
        adicionar(episodio);
        // What the loop needs is copied from the page before the first wait, since the page may
        // change or vanish during the requests.
        const QList<JfItem> copias = pai->versions();
        const QString serieAtual = pai->serieId();
        const std::optional<int> numeroTemporada = pai->season() ? pai->season()->indexNumber : std::nullopt;
        const std::shared_ptr<JellyfinClient> client = pai->client();
        for (const JfItem& copia : copias) {
            // The series on screen has already given its episode above.
            if (copia.id == serieAtual)
                continue;
            try {
                const QList<JfItem> temporadas = co_await client->seasons(copia.id);
                if (temporadas.isEmpty())
                    continue;
                // Looks for the season with the same number: season 2 is paired with the copy's
                // season 2, or with the copy's first listed season when it has no such number. The
                // numbers are optionals, so two missing ones match each other.
                const auto mesma = std::find_if(temporadas.cbegin(), temporadas.cend(), [&](const JfItem& t) {
                    return t.indexNumber == numeroTemporada;
                });
                const JfItem temporada = mesma != temporadas.cend() ? *mesma : temporadas.first();
                const QList<JfItem> eps = co_await client->episodes(copia.id, temporada.id);
                for (const JfItem& e : eps) {
                    // Inside the season the episode number decides and the first match is enough.
                    // A copy without that number adds no row.
                    if (e.indexNumber == episodio.indexNumber && e.id != episodio.id) {
                        adicionar(e);
                        break;
                    }
                }
            } catch (...) {
                // A copy that cannot be read is simply not offered.
            }
            // The page may have left during the requests; further copies are then not asked for.
            if (!pai)
                co_return;
        }
    }
    // A single candidate leaves nothing to choose, so no dialog opens.
    if (candidatos.size() < 2 || !pai || !pai->navegacao())
        co_return;
    const std::optional<JfItem> escolhida =
        co_await escolherTv(*pai->navegacao(), QStringLiteral("Reproduzir versão"), candidatos,
                            [&](int i) { return candidatos[i].first.id == episodio.id; });
    // Each candidate is an item of its own, so it is played without a version id, unlike the
    // sources of one item.
    if (escolhida && pai)
        co_await pai->assistir(*escolhida);
}

QCoro::Task<void> MenusDetalhes::escolherFaixaFicha(JfItem item, JfVersion versao, bool audio)
{
    QPointer<DetailsScreenState> pai = m_pai;
    if (!pai || !pai->navegacao())
        co_return;
    // Gives the position of the current track, or none, from the version and the page's language
    // preference.
    const FichaTecnica ficha = FichaTecnica::daApresentacao(globais().ehTv);
    // Positions in the version's own lists: a track is the same track by where it stands.
    QList<std::pair<std::optional<JfTrack>, QString>> itens;
    std::optional<int> marcada;
    if (audio) {
        const std::optional<int> atual = ficha.audio(versao, pai->langPref());
        for (const JfTrack& f : std::as_const(versao.audios))
            itens.append({f, f.rotulo});
        marcada = atual;
    } else {
        const std::optional<int> atual = ficha.legenda(versao, pai->langPref());
        itens.append({std::nullopt, QStringLiteral("Desligadas")});
        for (const JfTrack& f : std::as_const(versao.legendas))
            itens.append({f, f.rotulo});
        // The "Desligadas" row takes position 0 and pushes the tracks down by one: track 1 is row
        // 2, and no current track marks row 0.
        marcada = atual ? *atual + 1 : 0;
    }
    // For this element type the result is an optional inside an optional. An empty outer one is a
    // dismissal, an empty inner one is the "Desligadas" row, so the check below must look at the
    // outer one only.
    const auto escolhida =
        co_await escolherTv(*pai->navegacao(), audio ? QStringLiteral("Áudio") : QStringLiteral("Legendas"), itens,
                            [&](int i) { return marcada == i; });
    if (!escolhida || !pai)
        co_return;
    co_await pai->aplicarFaixa(item, *escolhida, audio);
}

QCoro::Task<void> MenusDetalhes::maisAcoesFilme(JfItem filme, std::optional<JfVersion> versao)
{
    auto vivo = guardar(this);
    QPointer<DetailsScreenState> pai = m_pai;
    if (!pai || !pai->navegacao())
        co_return;
    const FichaTecnica ficha = FichaTecnica::daApresentacao(globais().ehTv);
    QList<Opcao> linhas;
    // With fewer than two sources there is no version to choose, and the row is left out.
    if (filme.mediaSources.size() >= 2)
        linhas.append({QStringLiteral("versao"), QStringLiteral("play_arrow"), QStringLiteral("Assistir a versão")});
    if (versao && !versao->audios.isEmpty()) {
        const std::optional<int> a = ficha.audio(*versao, pai->langPref());
        linhas.append({QStringLiteral("audio"), QStringLiteral("volume_up"),
                       QStringLiteral("Áudio — ") + (a ? versao->audios.at(*a).rotulo : QString())});
    }
    if (versao && !versao->legendas.isEmpty()) {
        const std::optional<int> l = ficha.legenda(*versao, pai->langPref());
        linhas.append({QStringLiteral("legendas"), QStringLiteral("subtitles"),
                       QStringLiteral("Legendas — ") + (l ? versao->legendas.at(*l).rotulo : QStringLiteral("Desligadas"))});
    }
    if (!m_marcas)
        co_return;
    const bool naLista = m_marcas->naLista(filme);
    // Kept for after the menu closes: the toggle must get the state whose label the user pressed,
    // even if the mark has changed meanwhile.
    const bool visto = m_marcas->visto(filme);
    linhas.append(naLista ? Opcao{QStringLiteral("lista"), QStringLiteral("bookmark_remove"), QStringLiteral("Remover da Minha lista")}
                          : Opcao{QStringLiteral("lista"), QStringLiteral("bookmark_add"), QStringLiteral("Adicionar à Minha lista")});
    linhas.append(visto ? Opcao{QStringLiteral("visto"), QStringLiteral("remove_done"), QStringLiteral("Marcar como não assistido")}
                        : Opcao{QStringLiteral("visto"), QStringLiteral("check_circle"), QStringLiteral("Marcar como assistido")});
    // A missing position counts as 0 and hides the row.
    if (filme.playbackPositionTicks.value_or(0) > 0)
        linhas.append({QStringLiteral("continuar"), QStringLiteral("restart_alt"),
                       QStringLiteral("Remover de \"Continuar assistindo\"")});
    linhas.append({QStringLiteral("info"), QStringLiteral("info_outline"), QStringLiteral("Informações da mídia")});

    const std::optional<QString> chave = co_await escolherOpcao(*pai->navegacao(), QStringLiteral("Mais ações"), linhas);
    // The guard covers this object, whose members and methods the branches use; the pointer covers
    // the page, whose navigation is asked for again.
    if (!vivo || !pai || !chave || !pai->navegacao())
        co_return;
    if (*chave == u"versao") {
        co_await dialogoReproduzirVersao(filme);
    } else if ((*chave == u"audio" || *chave == u"legendas") && versao) {
        co_await escolherFaixaFicha(filme, *versao, *chave == u"audio");
    } else if (*chave == u"lista" && m_marcas) {
        co_await m_marcas->alternarLista(filme);
    } else if (*chave == u"visto" && m_marcas) {
        co_await m_marcas->alternarVisto(filme, visto);
    } else if (*chave == u"continuar") {
        try {
            co_await pai->client()->clearResume(filme.id);
        } catch (...) {
            // Shown, as the item menu shows its failures.
            const std::optional<QString> erro = mensagemDeErro(std::current_exception());
            // The notice needs both a text from `mensagemDeErro` and a page that is still there.
            if (erro && pai)
                HostAvisos::instancia().mostrar(*erro, HostAvisos::duracaoPadrao);
            co_return;
        }
        // Reached only when the write succeeded. The counter goes up even if the page has left
        // meanwhile, while the reload needs the page.
        catalogoMudou().incrementar();
        if (pai)
            co_await pai->carregar();
    } else if (*chave == u"info") {
        co_await mostrarInfoMidia(*pai->navegacao(), pai->client(), filme);
    }
}

QCoro::Task<void> MenusDetalhes::maisAcoesSerie(JfItem serie)
{
    auto vivo = guardar(this);
    QPointer<DetailsScreenState> pai = m_pai;
    if (!pai || !pai->navegacao())
        co_return;
    if (!m_marcas)
        co_return;
    // Decides the label now and is passed to the toggle later, so both speak of the same state.
    const bool visto = m_marcas->visto(serie);
    const QList<Opcao> linhas{
        {QStringLiteral("idioma"), QStringLiteral("translate"), QStringLiteral("Idioma desta série")},
        visto ? Opcao{QStringLiteral("visto"), QStringLiteral("remove_done"), QStringLiteral("Marcar série como não assistida")}
              : Opcao{QStringLiteral("visto"), QStringLiteral("done_all"), QStringLiteral("Marcar série como assistida")},
        {QStringLiteral("info"), QStringLiteral("info_outline"), QStringLiteral("Informações")}};
    const std::optional<QString> chave = co_await escolherOpcao(*pai->navegacao(), QStringLiteral("Mais ações"), linhas);
    if (!vivo || !pai || !chave || !pai->navegacao())
        co_return;
    if (*chave == u"idioma") {
        // Both callbacks copy the id, so they depend on neither `serie` nor this object. Their
        // closures are held by the dialog coroutine's own parameters, which keeps the captures
        // alive while the callbacks run.
        const QString id = serie.id;
        // Started outside the await: GCC 12 destroys the callbacks' temporaries
        // twice when they are built inside a co_await expression.
        QCoro::Task<void> dialogo = showLangPrefDialog(
            *pai->navegacao(), [id]() -> QCoro::Task<std::optional<LangPref>> { co_return LangPrefs::forSeries(id); },
            [id](std::optional<LangPref> escolha) -> QCoro::Task<void> {
                // Finishes without suspending; it is a coroutine only to fit the type of the save
                // callback.
                LangPrefs::setSeries(id, escolha);
                co_return;
            },
            QStringLiteral("Idioma — ") + serie.name);
        co_await std::move(dialogo);
    } else if (*chave == u"visto" && m_marcas) {
        co_await m_marcas->alternarVisto(serie, visto);
        // The reload waits for the toggle's task to end, and the page is checked again because it
        // may have left during that wait.
        if (pai)
            co_await pai->carregar();
    } else if (*chave == u"info") {
        co_await mostrarInfoMidia(*pai->navegacao(), pai->client(), serie);
    }
}

QCoro::Task<void> MenusDetalhes::abrirMenuEpisodio(JfItem episodio, bool temVersoes)
{
    QPointer<DetailsScreenState> pai = m_pai;
    // Weak pointers instead of `this`, because the callbacks below are held by the menu and may
    // run after either object is gone.
    QPointer<MenusDetalhes> eu = this;
    if (!pai || !pai->navegacao())
        co_return;
    // Strictly above the limit: a position equal to it counts as not started. Above it, the first
    // row reads "Continuar" and a row to start over is added.
    const bool retomavel = episodio.resumePosition() > DetailsScreenState::limiteRetomada;
    ExtrasMenuItem extras;
    extras.extras.append({QStringLiteral("play"), QStringLiteral("play_arrow"),
                          retomavel ? QStringLiteral("Continuar") : QStringLiteral("Assistir")});
    if (retomavel)
        extras.extras.append({QStringLiteral("inicio"), QStringLiteral("replay"), QStringLiteral("Assistir do início")});
    if (temVersoes)
        extras.extras.append({QStringLiteral("versao"), QStringLiteral("video_settings"), QStringLiteral("Reproduzir versão…")});
    // This callback returns nothing and cannot be awaited, so the reload is started and left to
    // run on its own.
    extras.onChanged = [pai] {
        if (pai)
            semEsperar(pai->carregar());
    };
    // Uses the flag captured when the menu opened, so that "play" does what its label said: a
    // resumable episode passes true and another passes none, while "inicio" passes false.
    extras.onExtra = [pai, eu, episodio, retomavel](QString chave) -> QCoro::Task<void> {
        if (!pai)
            co_return;
        if (chave == u"play")
            co_await pai->assistir(episodio, retomavel ? std::optional(true) : std::nullopt);
        else if (chave == u"inicio")
            co_await pai->assistir(episodio, false);
        else if (chave == u"versao" && eu)
            co_await eu->reproduzirVersaoEpisodio(episodio);
    };
    // The extras move into the menu's coroutine and stay there while it awaits `onExtra`, so the
    // captures last as long as the callback needs them.
    co_await showItemContextMenu(*pai->navegacao(), pai->client(), episodio, std::move(extras));
}

} // namespace telvio
