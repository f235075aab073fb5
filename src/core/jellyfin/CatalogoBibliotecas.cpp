// The libraries, collections and the browsing of one library.
#include "core/jellyfin/CatalogoInterno.h"
#include "core/media/LeituraJson.h"

#include <QJsonArray>
#include <algorithm>

namespace telvio {

using namespace detail::catalogo;
using detail::Estado;

namespace {

// The last libraries list read, shared by all clients of the run.
struct MemoBibliotecas {
    // None until a list has been read; an empty list is a real answer and is reused like any
    // other.
    std::optional<QList<JfItem>> lista;
    qint64 lidaEm = 0;   // on the monotonic clock
    // The memo outlives a client, so it records whose list it holds; another user's list must not
    // be reused.
    QString usuario;
};

MemoBibliotecas& memoBibliotecas()
{
    static MemoBibliotecas memo;
    return memo;
}

// Must stay equal to the query in collectionsCached for both to give the same collections in the
// same order.
net::Consulta consultaColecoes()
{
    return {{QStringLiteral("includeItemTypes"), QStringLiteral("BoxSet")},
            {QStringLiteral("recursive"), QStringLiteral("true")},
            {QStringLiteral("sortBy"), QStringLiteral("SortName")},
            {QStringLiteral("fields"), QStringLiteral("ProviderIds")}};
}

// The library is the first ancestor of its kind.
std::optional<QString> bibliotecaNosAncestrais(const QJsonValue& resposta)
{
    // An absent reply is let through: toArray() then gives an empty array and the result is none.
    // Only a value of another kind is an error.
    if (!json::ausente(resposta) && !resposta.isArray())
        throw json::ErroTipo("the ancestors are not a list");
    for (const QJsonValue& ancestral : resposta.toArray()) {
        const QJsonObject objeto = ancestral.toObject();
        // The "Id" of the first match is returned and later ancestors are not looked at. For
        // Season, Series, CollectionFolder "a1", the answer is "a1". An element that is not an
        // object reads as an empty one and is passed over.
        if (objeto.value(QStringLiteral("Type")).toString() == QLatin1String("CollectionFolder"))
            return json::texto(objeto, QStringLiteral("Id"));
    }
    return std::nullopt;
}

} // namespace

namespace detail::catalogo {

QCoro::Task<QList<JfItem>> colecoes(Estado estado)
{
    // The path must be built before `estado` is moved into the request below.
    const QString path = doUsuario(estado->session) + QStringLiteral("/Items");
    co_return itensObrigatorios(co_await detail::getJson(std::move(estado), path, consultaColecoes(), std::nullopt));
}

QCoro::Task<QList<JfItem>> itensDaColecao(Estado estado, QString colecao)
{
    const QString path = doUsuario(estado->session) + QStringLiteral("/Items");
    const net::Consulta query{{QStringLiteral("parentId"), colecao},
                              {QStringLiteral("limit"), QStringLiteral("12")},
                              {QStringLiteral("fields"), camposFileira}};
    co_return itens(co_await detail::getJson(std::move(estado), path, query, std::nullopt));
}

} // namespace detail::catalogo

// Drops both memos, so the next views() and libraryIdOf() calls ask the server again.
void JellyfinClient::esquecerMemosCatalogo()
{
    memoBibliotecas() = MemoBibliotecas{};
    bibliotecaDe().clear();
}

QCoro::Task<QList<JfItem>> JellyfinClient::views()
{
    Estado estado = m_estado;
    const QString usuario = estado->session.userId;
    const MemoBibliotecas& memo = memoBibliotecas();
    // Reused only when a list exists, it belongs to this user and it is younger than the limit.
    // The monotonic clock keeps a change of the system time from stretching or cutting that age.
    if (memo.lista && memo.usuario == usuario && relogio().agoraMs() - memo.lidaEm < validadeBibliotecas.count())
        co_return *memo.lista;

    const QJsonObject resposta =
        co_await detail::getJson(estado, doUsuario(estado->session) + QStringLiteral("/Views"), {}, std::nullopt);
    // Throws when the list is missing, before the memo is touched, so an earlier list survives a
    // bad reply.
    QList<JfItem> lista = itensObrigatorios(resposta);
    lista.removeIf([](const JfItem& i) { return i.collectionType == QLatin1String("boxsets"); });
    // The age counts from the arrival of the reply, not from the request. The user is the one read
    // before the wait, so the list is filed under whoever it was asked for.
    memoBibliotecas() = MemoBibliotecas{lista, relogio().agoraMs(), usuario};
    co_return lista;
}

QCoro::Task<QList<JfItem>> JellyfinClient::collections()
{
    return colecoes(m_estado);
}

QCoro::Task<QList<JfItem>> JellyfinClient::collectionItems(QString collectionId)
{
    return itensDaColecao(m_estado, std::move(collectionId));
}

QCoro::Task<std::optional<QString>> JellyfinClient::libraryIdOf(QString itemId)
{
    // Tests for presence rather than for a value, because "belongs to no library" is remembered
    // too. A failed request throws before the insert and is tried again next time. Entries have no
    // age limit here.
    if (bibliotecaDe().contains(itemId))
        co_return bibliotecaDe().value(itemId);

    Estado estado = m_estado;
    const QString path = QStringLiteral("/Items/") + net::segmento(itemId) + QStringLiteral("/Ancestors");
    net::Consulta query{{QStringLiteral("userId"), estado->session.userId}};
    const QJsonValue resposta = co_await detail::getDireto(estado, path, std::move(query), std::nullopt, true);
    const std::optional<QString> biblioteca = bibliotecaNosAncestrais(resposta);
    bibliotecaDe().insert(itemId, biblioteca);
    co_return biblioteca;
}

QCoro::Task<JellyfinClient::PaginaBiblioteca> JellyfinClient::libraryItemsFiltered(
    QString libraryId, bool descending, std::optional<QString> genre, int limit, std::optional<QString> sortKey,
    int startIndex, std::optional<int> year)
{
    Estado estado = m_estado;
    net::Consulta query{{QStringLiteral("parentId"), libraryId},
                        {QStringLiteral("recursive"), QStringLiteral("true")},
                        {QStringLiteral("includeItemTypes"), QStringLiteral("Movie,Series")}};
    // Without a sort key neither parameter is sent, and `descending` has no effect.
    if (sortKey) {
        query.append({QStringLiteral("sortBy"), *sortKey});
        query.append({QStringLiteral("sortOrder"), descending ? QStringLiteral("Descending") : QStringLiteral("Ascending")});
    }
    if (genre)
        query.append({QStringLiteral("genres"), *genre});
    if (year)
        query.append({QStringLiteral("years"), QString::number(*year)});
    query.append({QStringLiteral("startIndex"), QString::number(startIndex)});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    query.append({QStringLiteral("fields"), camposGrade});

    const QJsonObject resposta =
        co_await detail::getJson(estado, doUsuario(estado->session) + QStringLiteral("/Items"), query, std::nullopt);
    PaginaBiblioteca pagina;
    pagina.itens = JfItem::groupSeriesVersions(parseItems(resposta));
    // Counts the elements as the server sent them, before grouping. If 30 arrive and grouping
    // leaves 28, this is 30, and the next page must start 30 further on; stepping by 28 would read
    // two again.
    pagina.lidos = int(json::lista(resposta, QStringLiteral("Items")).value_or(QJsonArray()).size());
    // Without a total from the server, the size of this page stands in for it.
    pagina.total = int(json::inteiro(resposta, QStringLiteral("TotalRecordCount")).value_or(pagina.lidos));
    co_return pagina;
}

QCoro::Task<QList<int>> JellyfinClient::yearsOf(QString libraryId)
{
    Estado estado = m_estado;
    const net::Consulta query{{QStringLiteral("parentId"), libraryId},
                              {QStringLiteral("userId"), estado->session.userId},
                              {QStringLiteral("recursive"), QStringLiteral("true")},
                              {QStringLiteral("includeItemTypes"), QStringLiteral("Movie,Series")},
                              {QStringLiteral("sortBy"), QStringLiteral("SortName")},
                              {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
                              {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")}};
    const QJsonObject resposta = co_await detail::getJson(estado, QStringLiteral("/Years"), query, std::nullopt);
    QList<int> anos;
    for (const QJsonValue& elemento : json::lista(resposta, QStringLiteral("Items")).value_or(QJsonArray())) {
        const QJsonValue nome = elemento.toObject().value(QStringLiteral("Name"));
        // The name may come as text or as a number; 1999 and "1999" both become the text "1999".
        const QString texto = nome.isString() ? nome.toString() : nome.toVariant().toString();
        bool ok = false;
        const int ano = texto.toInt(&ok);
        // Names that are not whole numbers are skipped, and a year already in the list is not
        // added twice.
        if (ok && !anos.contains(ano))
            anos.append(ano);
    }
    // Sorted again as numbers, newest first, whatever order the names came in.
    std::sort(anos.begin(), anos.end(), std::greater<>());
    co_return anos;
}

// Keeps the server's order by name. Entries whose name is not text are skipped, and a reply
// without "Items" gives an empty list.
QCoro::Task<QStringList> JellyfinClient::genresOf(QString libraryId)
{
    Estado estado = m_estado;
    const net::Consulta query{{QStringLiteral("parentId"), libraryId},
                              {QStringLiteral("userId"), estado->session.userId},
                              {QStringLiteral("sortBy"), QStringLiteral("SortName")},
                              {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")}};
    const QJsonObject resposta = co_await detail::getJson(estado, QStringLiteral("/Genres"), query, std::nullopt);
    QStringList generos;
    for (const QJsonValue& elemento : json::lista(resposta, QStringLiteral("Items")).value_or(QJsonArray())) {
        const QJsonValue nome = elemento.toObject().value(QStringLiteral("Name"));
        if (nome.isString())
            generos.append(nome.toString());
    }
    co_return generos;
}

} // namespace telvio
