/*
 * Turns what the home has gathered into rows, by functions that keep no state and do no input or
 * output. The central one, fileirasTv, puts continue-watching and the user's list first, then
 * walks the order from ordemHome and expands its entries into rows. That order comes from the
 * libraries as the user arranged them, the grouping of collections under libraries and the saved
 * order. The carousel's titles are then picked out of the finished rows, and the two move
 * functions compute a new order without saving it.
 */
#include "features/home/FileirasHome.h"

#include <algorithm>
#include <numeric>

namespace telvio {
namespace {

constexpr qint64 janelaRevistoSegundos = 21 * 24 * 3600;
constexpr int primeirosDestaques = 6;
constexpr int minimoDestaques = 3;

// Folds season and episode into one number that compares in viewing order: season 2, episode 5
// gives 20005, after season 1, episode 12 at 10012. This holds while episode numbers stay below
// 10000; a missing number counts as 0.
int ordemEpisodio(const JfItem& item)
{
    return item.parentIndexNumber.value_or(0) * 10000 + item.indexNumber.value_or(0);
}

// The result points into the list, so it lasts only while that list is alive and unchanged: don't
// pass a temporary. Null when no item has the id.
const JfItem* porId(const QList<JfItem>& lista, const QString& id)
{
    for (const JfItem& item : lista) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

std::optional<QDateTime> maisTarde(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return a->toUTC() < b->toUTC() ? b : a;
}

// The order before the user arranges anything: a library is followed by its own collections, and
// loose collections close the list. With libraries A and B, c under A and d loose: lib:A, col:c,
// lib:B, col:d.
QStringList ordemPadrao(const QList<JfItem>& views, const Agrupamento& grupos)
{
    QStringList ordem;
    for (const JfItem& view : views) {
        ordem << QStringLiteral("lib:") + view.id;
        for (const JfItem& colecao : grupos.grupos.value(view.id))
            ordem << QStringLiteral("col:") + colecao.id;
    }
    for (const JfItem& colecao : grupos.soltas)
        ordem << QStringLiteral("col:") + colecao.id;
    return ordem;
}

QList<TvFileira> fileirasBiblioteca(const DadosHome& dados, const JfItem& biblioteca)
{
    const QString tipo = biblioteca.collectionType.value_or(QString());
    const bool filmes = tipo == QLatin1String("movies");
    QList<TvFileira> fileiras;
    if (filmes) {
        fileiras << TvFileira{QStringLiteral("novos-") + biblioteca.id, biblioteca.name,
                              QStringLiteral("Novos filmes"), dados.novosFilmes.value(biblioteca.id), std::nullopt,
                              false};
    }
    // Other kinds of library keep only their name as the title, with no second line.
    std::optional<QString> subtitulo;
    if (filmes || tipo == QLatin1String("tvshows"))
        subtitulo = QStringLiteral("Adicionados recentemente");
    fileiras << TvFileira{QStringLiteral("view-") + biblioteca.id, biblioteca.name, subtitulo,
                          dados.recentes.value(biblioteca.id), biblioteca, false};
    // Built whatever the library's type, but HomeScreen asks for new episodes only for series
    // libraries; elsewhere the row stays empty and is not shown.
    fileiras << TvFileira{QStringLiteral("eps-") + biblioteca.id, biblioteca.name, QStringLiteral("Novos episódios"),
                          dados.novosEpisodios.value(biblioteca.id), std::nullopt, false};
    return fileiras;
}

} // namespace

QList<JfItem> resumeContinuar(const QList<JfItem>& retomar, const QList<JfItem>& proximos,
                              const QList<JfItem>& vistosRecentes, const QSet<QString>& ocultos,
                              const QDateTime& agora)
{
    const QDateTime corte = agora.toUTC().addSecs(-janelaRevistoSegundos);
    QList<JfItem> lista;
    for (const JfItem& item : retomar) {
        // An unfinished title that is not a rewatch stays, however old; the two tests below apply
        // to rewatches alone.
        if (!item.rewatching) {
            lista << item;
            continue;
        }
        // A rewatch without a date is not dropped for its age.
        if (item.lastPlayedDate && item.lastPlayedDate->toUTC() < corte)
            continue;
        if (item.isEpisode()) {
            // A rewatched episode gives way once the next one to watch lies beyond it: at season
            // 1, episode 3 (10003) with season 2, episode 1 (20001) up next, it leaves, and the
            // next episode can take its place below.
            const bool adiante = item.seriesId && std::any_of(proximos.cbegin(), proximos.cend(), [&](const JfItem& p) {
                return p.seriesId == item.seriesId && ordemEpisodio(p) > ordemEpisodio(item);
            });
            if (adiante)
                continue;
        }
        lista << item;
    }
    // Collected after the rewatches are filtered, so a series appears through its unfinished
    // episode or its next one, not both.
    QSet<QString> seriesMantidas;
    for (const JfItem& item : std::as_const(lista)) {
        if (item.seriesId)
            seriesMantidas.insert(*item.seriesId);
    }
    // An absent series id matches nothing: such an episode is always added.
    for (const JfItem& proximo : proximos) {
        if (!proximo.seriesId || !seriesMantidas.contains(*proximo.seriesId))
            lista << proximo;
    }
    // What is hidden is a series id, or the item's own id when it has no series: hiding one
    // episode's series hides its other episodes too.
    lista.removeIf([&](const JfItem& item) { return ocultos.contains(item.seriesId.value_or(item.id)); });

    // The first dated entry of a series wins and later ones are ignored, so the date is the newest
    // only if vistosRecentes arrives newest first.
    QHash<QString, QDateTime> dataDaSerie;
    for (const JfItem& visto : vistosRecentes) {
        if (visto.seriesId && visto.lastPlayedDate && !dataDaSerie.contains(*visto.seriesId))
            dataDaSerie.insert(*visto.seriesId, *visto.lastPlayedDate);
    }
    // A next episode may have no date of its own; the series' last viewing then places it. With
    // both dates, the later one counts.
    const auto quando = [&](const JfItem& item) {
        std::optional<QDateTime> daSerie;
        if (item.seriesId && dataDaSerie.contains(*item.seriesId))
            daSerie = dataDaSerie.value(*item.seriesId);
        return maisTarde(item.lastPlayedDate, daSerie);
    };
    struct Entrada {
        qsizetype posicao;
        std::optional<QDateTime> data;
    };
    QList<Entrada> entradas;
    for (qsizetype i = 0; i < lista.size(); ++i)
        entradas.append({i, quando(lista.at(i))});
    // Newest first, undated entries last. The position settles ties, which keeps the incoming
    // order although std::sort is not stable.
    std::sort(entradas.begin(), entradas.end(), [](const Entrada& a, const Entrada& b) {
        if (a.data && b.data && a.data->toUTC() != b.data->toUTC())
            return a.data->toUTC() > b.data->toUTC();
        if (a.data.has_value() != b.data.has_value())
            return a.data.has_value();
        return a.posicao < b.posicao;
    });
    QList<JfItem> ordenada;
    ordenada.reserve(entradas.size());
    for (const Entrada& e : std::as_const(entradas))
        ordenada << lista.at(e.posicao);
    return ordenada;
}

QString dobrarNome(const QString& texto)
{
    // The two strings run in parallel: the letter at one index in the first becomes the one at the
    // same index in the second. Additions must be made to both at the same place, and in lower
    // case, since the text is lowered first.
    static const QString com = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüç");
    static const QString sem = QStringLiteral("aaaaaeeeeiiiiooooouuuuc");
    QString dobrado = texto.toLower();
    for (QChar& c : dobrado) {
        const qsizetype i = com.indexOf(c);
        if (i >= 0)
            c = sem.at(i);
    }
    return dobrado;
}

Agrupamento colecoesAgrupadas(const QList<JfItem>& views, const QList<JfItem>& colecoes)
{
    Agrupamento resultado;
    // Folded once here and read by the same index as views.
    QList<QString> nomes;
    for (const JfItem& view : views)
        nomes << dobrarNome(view.name);
    for (const JfItem& colecao : colecoes) {
        // A mark naming a library that is not in the list is ignored, and the collection goes on
        // to the match by name.
        if (colecao.telvioLib && porId(views, *colecao.telvioLib)) {
            resultado.grupos[*colecao.telvioLib] << colecao;
            continue;
        }
        const QString nome = dobrarNome(colecao.name);
        qsizetype melhor = -1;
        for (qsizetype i = 0; i < views.size(); ++i) {
            const QString& daView = nomes.at(i);
            // An empty name is contained in any text, so it would claim collections that have
            // nothing to do with it.
            if (daView.isEmpty() || !nome.contains(daView))
                continue;
            // With libraries Filmes and Filmes Infantis, a collection called Filmes Infantis de
            // Natal goes to the second. Between names of equal length the earlier library stays.
            if (melhor < 0 || daView.size() > nomes.at(melhor).size())
                melhor = i;
        }
        if (melhor < 0)
            resultado.soltas << colecao;
        else
            resultado.grupos[views.at(melhor).id] << colecao;
    }
    return resultado;
}

QList<JfItem> viewsOrdenadas(const QList<JfItem>& views, const QStringList& ordemBibliotecas)
{
    if (ordemBibliotecas.isEmpty())
        return views;
    QList<JfItem> ordenadas;
    QSet<QString> postas;
    for (const QString& id : ordemBibliotecas) {
        const JfItem* view = porId(views, id);
        // Ids of libraries that no longer exist and repeated ids are skipped, so a library appears
        // once at most.
        if (view && !postas.contains(id)) {
            ordenadas << *view;
            postas.insert(id);
        }
    }
    for (const JfItem& view : views) {
        if (!postas.contains(view.id))
            ordenadas << view;
    }
    return ordenadas;
}

QStringList ordemHome(const DadosHome& dados)
{
    const QList<JfItem> views = viewsOrdenadas(dados.views, dados.ordemBibliotecas);
    // Grouped from the libraries in their original order, not the user's: otherwise rearranging
    // them could move a collection between two names of equal length.
    const Agrupamento grupos = colecoesAgrupadas(dados.views, dados.colecoes);
    const QStringList padrao = ordemPadrao(views, grupos);
    if (dados.ordemSalva.isEmpty())
        return padrao;
    QStringList ordem;
    for (const QString& entrada : dados.ordemSalva) {
        if (padrao.contains(entrada) && !ordem.contains(entrada))
            ordem << entrada;
    }
    QHash<QString, QString> bibliotecaDa;
    for (auto g = grupos.grupos.cbegin(); g != grupos.grupos.cend(); ++g) {
        for (const JfItem& colecao : g.value())
            bibliotecaDa.insert(QStringLiteral("col:") + colecao.id, QStringLiteral("lib:") + g.key());
    }
    // The default order has a library before its collections, so a library that is itself new is
    // already placed when its collection looks for it. Saved lib:B, lib:A with a new c under A
    // gives lib:B, lib:A, col:c; what has no library in the order goes to the end.
    for (const QString& entrada : padrao) {
        if (ordem.contains(entrada))
            continue;
        const qsizetype biblioteca = bibliotecaDa.contains(entrada) ? ordem.indexOf(bibliotecaDa.value(entrada)) : -1;
        if (biblioteca >= 0)
            ordem.insert(biblioteca + 1, entrada);
        else
            ordem << entrada;
    }
    return ordem;
}

QList<TvFileira> fileirasTv(const DadosHome& dados, const QDateTime& agora)
{
    QList<TvFileira> fileiras;
    fileiras << TvFileira{QStringLiteral("continuar"), QStringLiteral("Continuar assistindo"), std::nullopt,
                          resumeContinuar(dados.retomar, dados.proximos, dados.vistosRecentes, dados.ocultos, agora),
                          std::nullopt, true};
    fileiras << TvFileira{QStringLiteral("minha-lista"), QStringLiteral("Minha lista"), std::nullopt, dados.favoritos,
                          std::nullopt, false};
    for (const QString& entrada : ordemHome(dados)) {
        // Both prefixes, lib: and col:, are four characters long; the rest is the id.
        const QString id = entrada.mid(4);
        if (entrada.startsWith(QLatin1String("lib:"))) {
            if (const JfItem* view = porId(dados.views, id))
                fileiras << fileirasBiblioteca(dados, *view);
        } else if (entrada.startsWith(QLatin1String("col:"))) {
            if (const JfItem* colecao = porId(dados.colecoes, id)) {
                fileiras << TvFileira{QStringLiteral("col-") + id, colecao->name, std::nullopt,
                                      dados.itensColecao.value(id), *colecao, false};
            }
        }
    }
    return fileiras;
}

QList<JfItem> destaquesDe(const QList<TvFileira>& fileiras)
{
    for (const TvFileira& fileira : fileiras) {
        if (fileira.continuar || fileira.id == QLatin1String("minha-lista"))
            continue;
        QList<JfItem> titulos;
        for (const JfItem& item : fileira.itens) {
            // Episodes leave before the count, so a row of five episodes and two films is passed
            // over for having only two titles.
            if (!item.isEpisode())
                titulos << item;
        }
        if (titulos.size() >= minimoDestaques)
            return titulos.mid(0, primeirosDestaques);
    }
    return {};
}

QString nomeFileira(const QString& entrada, const QList<JfItem>& views, const QList<JfItem>& colecoes)
{
    const QString id = entrada.mid(4);
    // Whatever does not start with lib: is looked up as a collection.
    const JfItem* achado = entrada.startsWith(QLatin1String("lib:")) ? porId(views, id) : porId(colecoes, id);
    return achado ? achado->name : QStringLiteral("?");
}

std::optional<QStringList> moverFileira(const QStringList& ordem, int posicao, int passo)
{
    const int alvo = posicao + passo;
    if (posicao < 0 || posicao >= ordem.size() || alvo < 0 || alvo >= ordem.size())
        return std::nullopt;
    QStringList nova = ordem;
    nova.swapItemsAt(posicao, alvo);
    return nova;
}

std::optional<QStringList> reordenarFileira(const QStringList& ordem, int de, int para)
{
    if (de == para || de < 0 || de >= ordem.size() || para < 0 || para >= ordem.size())
        return std::nullopt;
    // Taking out comes first, so the target counts in the shortened list: moving a from 0 to 2 in
    // a, b, c, d gives b, c, a, d. The last position still fits, as an insertion at the end.
    QStringList nova = ordem;
    const QString entrada = nova.takeAt(de);
    nova.insert(para, entrada);
    return nova;
}

} // namespace telvio
