// The fake server's browsing reads: ancestors, similar titles, years and genres.
#include "fakes/JellyfinFalso.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>

namespace telvio::fakes {
namespace {

// MD5 gives 32 hex digits, and the same seed gives the same id in every run. Callers put a prefix
// in the seed ("ano:1999", "genero:Drama", "seg:intro:<id>") so that a year, a genre and a segment
// never share a seed.
QString guidDe(const QString& semente)
{
    return QString::fromLatin1(QCryptographicHash::hash(semente.toUtf8(), QCryptographicHash::Md5).toHex());
}

QStringList csv(const QString& valor)
{
    // An absent parameter gives an empty list, which doPaiPedido reads as "no filter". Blanks are
    // trimmed after the empty parts are dropped, so "Movie, Series" yields "Movie" and "Series".
    QStringList partes;
    for (const QString& parte : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
        partes.append(parte.trimmed());
    return partes;
}

} // namespace

void JellyfinFalso::rotasDaNavegacao()
{
    rotaJson("GET", QStringLiteral("/Items/([^/]+)/Ancestors"),
             [this](const PedidoRecebido& p, const QString&) { return ancestrais(p.capturas.value(0)); });
    rotaJson("GET", QStringLiteral("/Items/([^/]+)/Similar"),
             [this](const PedidoRecebido& p, const QString&) { return similares(p, p.capturas.value(0)); });
    rotaJson("GET", QStringLiteral("/Years"), [this](const PedidoRecebido& p, const QString&) { return anos(p); });
    rotaJson("GET", QStringLiteral("/Genres"), [this](const PedidoRecebido& p, const QString&) { return generos(p); });
}

RespostaJf JellyfinFalso::ancestrais(const QString& item) const
{
    if (!m_itens.contains(item))
        return RespostaJf::naoEncontrado();
    // From the parent up to the server's root folder, a bare array.
    QJsonArray lista;
    // Climbs the `pai` links until an item has none. An id that is not in the catalogue reads as a
    // default item with an empty `pai`, which also ends the loop; a cycle in the links would not
    // end.
    for (QString pai = m_itens[item].pai; !pai.isEmpty(); pai = m_itens.value(pai).pai)
        lista.append(comCampos(m_itens[pai].dto, {}));
    // The root folder is no catalogue item, so it is built here and closes the list for every
    // known item. An item at the top level gets a list holding the root alone.
    lista.append(QJsonObject{{"Name", "root"}, {"Id", guidDe("raiz")}, {"Type", "AggregateFolder"}, {"IsFolder", true}});
    return RespostaJf::ok(lista);
}

RespostaJf JellyfinFalso::similares(const PedidoRecebido& pedido, const QString& item) const
{
    if (!m_itens.contains(item))
        return RespostaJf::naoEncontrado();
    const QJsonObject& origem = m_itens[item].dto;
    // One shared genre is enough to count as similar. An item without genres has nothing similar,
    // and candidates without genres are passed over, since none_of holds for an empty array.
    const QJsonArray seus = origem.value("Genres").toArray();
    const int limite = pedido.parametro("limit").isEmpty() ? 1000 : pedido.parametro("limit").toInt();
    const QSet<QString> campos = [&] {
        const QStringList lista = csv(pedido.parametro("fields"));
        return QSet<QString>(lista.begin(), lista.end());
    }();
    QList<QJsonObject> lista;
    for (const QString& id : m_ordem) {
        const QJsonObject& dto = m_itens[id].dto;
        const QString tipo = dto.value("Type").toString();
        // Only films and series are offered, whatever the type of the item asked about, and never
        // the item itself.
        if (id == item || (tipo != QLatin1String("Movie") && tipo != QLatin1String("Series")))
            continue;
        const QJsonArray deles = dto.value("Genres").toArray();
        if (std::none_of(deles.begin(), deles.end(), [&](const QJsonValue& g) { return seus.contains(g); }))
            continue;
        lista.append(comCampos(dto, campos));
    }
    // The total is taken before the cut: with 30 matches and limit=12 the reply carries 12 items
    // and a total of 30.
    const int total = int(lista.size());
    return RespostaJf::ok(resultado(lista.mid(0, limite), total, 0));
}

QStringList JellyfinFalso::doPaiPedido(const PedidoRecebido& pedido, bool recursivoPadrao) const
{
    const QString pai = pedido.parametro("parentId");
    const QString recursivo = pedido.parametro("recursive");
    // An absent "recursive" takes the caller's default, and any value other than "true" means
    // false. It matters only together with a parent: without "parentId" the whole catalogue is the
    // starting list in either case.
    const bool fundo = recursivo.isEmpty() ? recursivoPadrao : recursivo.compare("true", Qt::CaseInsensitive) == 0;
    QStringList ids = pai.isEmpty() ? m_ordem : (fundo ? descendentes(pai) : m_itens.value(pai).filhos);
    const QStringList tipos = csv(pedido.parametro("includeItemTypes"));
    // Drops ids without an item as well as unwanted types, so callers may look up each returned id
    // directly. Type names must match in case, unlike the value of "recursive".
    ids.removeIf([&](const QString& id) {
        return !m_itens.contains(id) || (!tipos.isEmpty() && !tipos.contains(m_itens[id].dto.value("Type").toString()));
    });
    return ids;
}

RespostaJf JellyfinFalso::anos(const PedidoRecebido& pedido) const
{
    // An unknown parent is a 404 here, so that it can be told apart from a known folder with no
    // years, which answers an empty list. An empty "parentId" means the whole catalogue.
    if (!pedido.parametro("parentId").isEmpty() && !m_itens.contains(pedido.parametro("parentId")))
        return RespostaJf::naoEncontrado();
    QList<int> vistos;
    for (const QString& id : doPaiPedido(pedido, true)) {
        // An item without a year reads as 0 and is left out; a year shared by several items is
        // listed once.
        const int ano = m_itens[id].dto.value("ProductionYear").toInt();
        if (ano > 0 && !vistos.contains(ano))
            vistos.append(ano);
    }
    std::sort(vistos.begin(), vistos.end());
    // Ascending unless the value begins with "Desc", so both "Desc" and "Descending" turn the list
    // round.
    if (pedido.parametro("sortOrder").startsWith(QLatin1String("Desc")))
        std::reverse(vistos.begin(), vistos.end());
    QList<QJsonObject> lista;
    for (int ano : vistos)
        lista.append(QJsonObject{{"Name", QString::number(ano)},
                                 {"Id", guidDe(QStringLiteral("ano:%1").arg(ano))},
                                 {"Type", "Year"},
                                 {"ProductionYear", ano}});
    return RespostaJf::ok(resultado(lista, int(lista.size()), 0));
}

RespostaJf JellyfinFalso::generos(const PedidoRecebido& pedido) const
{
    if (!pedido.parametro("parentId").isEmpty() && !m_itens.contains(pedido.parametro("parentId")))
        return RespostaJf::naoEncontrado();
    QStringList nomes;
    for (const QString& id : doPaiPedido(pedido, true)) {
        for (const QJsonValue& g : m_itens[id].dto.value("Genres").toArray()) {
            if (!nomes.contains(g.toString()))
                nomes.append(g.toString());
        }
    }
    // Plain QString order compares code units, not a language's alphabet: "Aventura" comes before
    // "Ação", because "ç" has a higher code than "v".
    std::sort(nomes.begin(), nomes.end());
    QList<QJsonObject> lista;
    // The id depends on the name alone, so a genre keeps its id whichever parent the request
    // names.
    for (const QString& nome : nomes)
        lista.append(QJsonObject{{"Name", nome}, {"Id", guidDe("genero:" + nome)}, {"Type", "Genre"}});
    return RespostaJf::ok(resultado(lista, int(lista.size()), 0));
}

} // namespace telvio::fakes

namespace telvio::fakes {

QStringList JellyfinFalso::videos() const
{
    QStringList ids;
    for (const QString& id : m_ordem) {
        const QString tipo = m_itens[id].dto.value("Type").toString();
        if (tipo == QLatin1String("Movie") || tipo == QLatin1String("Episode"))
            ids.append(id);
    }
    return ids;
}

QStringList JellyfinFalso::itensDoTipo(const QString& tipo) const
{
    QStringList ids;
    for (const QString& id : m_ordem) {
        if (m_itens[id].dto.value("Type").toString() == tipo)
            ids.append(id);
    }
    return ids;
}

void JellyfinFalso::anexarArquivo(const QString& itemId, const QString& arquivo, int segundos)
{
    if (!m_itens.contains(itemId))
        return;
    // The stream route is added once, with the first file. This test has to come before the insert
    // below, which makes the hash non-empty; later calls only add or replace a path that the route
    // looks up.
    if (m_arquivos.isEmpty()) {
        m_servidor.rota("GET", QStringLiteral("/Videos/([^/]+)/stream(\\.[A-Za-z0-9]+)?"),
                        [this](const PedidoRecebido& p) { return servirArquivo(p); });
    }
    m_arquivos.insert(itemId, arquivo);

    constexpr qint64 ticksPorSegundo = 10000000;
    // The constant is 64-bit, so the product is too: a clip of 600 s is 6,000,000,000 ticks, more
    // than an int holds.
    const qint64 duracao = segundos * ticksPorSegundo;
    // A reference into the hash, so the inserts change the stored item at once. It holds only as
    // long as nothing is added to or removed from m_itens in this method.
    QJsonObject& dto = m_itens[itemId].dto;
    dto.insert("RunTimeTicks", duracao);
    // Probing starts a process, so the result is kept by path, even an empty one. A file replaced
    // under the same path keeps the streams first read from it.
    if (!m_fluxosDeArquivo.contains(arquivo))
        m_fluxosDeArquivo.insert(arquivo, fluxosDoArquivo(arquivo));
    const QJsonArray doArquivo = m_fluxosDeArquivo.value(arquivo);
    QJsonArray fontes = dto.value("MediaSources").toArray();
    for (qsizetype i = 0; i < fontes.size(); ++i) {
        // A copy, since JSON arrays hand out values: each source must be put back in `fontes`, and
        // `fontes` back in the DTO, for the changes to last. All versions of the item get the same
        // length, size and sound, as they share one file.
        QJsonObject fonte = fontes[i].toObject();
        fonte.insert("RunTimeTicks", duracao);
        fonte.insert("Size", QFileInfo(arquivo).size());
        if (!doArquivo.isEmpty()) {
            // The picture stays the catalogue's (its versions and badges); the
            // sound and subtitles are what the file holds, so what the server
            // lists is what a conversion can carry.
            QJsonArray fluxos;
            for (const QJsonValue& f : fonte.value("MediaStreams").toArray()) {
                if (f.toObject().value("Type").toString() == u"Video")
                    fluxos.append(f);
            }
            std::optional<int> primeiroAudio;
            std::optional<int> audioMarcado;
            for (const QJsonValue& f : doArquivo) {
                fluxos.append(f);
                const QJsonObject o = f.toObject();
                if (o.value("Type").toString() != u"Audio")
                    continue;
                if (!primeiroAudio)
                    primeiroAudio = o.value("Index").toInt();
                // The first audio stream marked default wins, else the first of all: with 1
                // unmarked and 2 marked, the source's default is 2. A file without audio leaves
                // the field as it was.
                if (!audioMarcado && o.value("IsDefault").toBool())
                    audioMarcado = o.value("Index").toInt();
            }
            fonte.insert("MediaStreams", fluxos);
            if (audioMarcado || primeiroAudio)
                fonte.insert("DefaultAudioStreamIndex", audioMarcado ? *audioMarcado : *primeiroAudio);
        }
        fontes[i] = fonte;
    }
    dto.insert("MediaSources", fontes);
    // A watched position past the end of the short file would skip it all.
    QJsonObject dados = dto.value("UserData").toObject();
    // Only a started item is moved, to a third of the new length: 30 s into a clip of 90 s. A
    // position of 0 stays, so an unwatched item remains unwatched.
    if (dados.value("PlaybackPositionTicks").toDouble() > 0) {
        dados.insert("PlaybackPositionTicks", duracao / 3);
        dados.insert("PlayedPercentage", 100.0 / 3);
    }
    dto.insert("UserData", dados);

    // A few seconds of intro and credits in a clip; a tenth and a twentieth of a longer film.
    const qint64 fimIntro = std::min<qint64>(std::max(3, segundos / 10), segundos / 3) * ticksPorSegundo;
    // The caps of a third and a quarter keep intro and credits from meeting in a short clip. At 20
    // s the intro ends at 3 s and the credits take the last 2 s; at 3600 s these are 360 s and 180
    // s.
    const qint64 creditos = std::min<qint64>(std::max(2, segundos / 20), segundos / 4) * ticksPorSegundo;
    m_segmentos.insert(itemId, {QJsonObject{{"Id", guidDe("seg:intro:" + itemId)},
                                            {"ItemId", itemId},
                                            {"Type", "Intro"},
                                            {"StartTicks", ticksPorSegundo / 2},
                                            {"EndTicks", fimIntro}},
                                QJsonObject{{"Id", guidDe("seg:outro:" + itemId)},
                                            {"ItemId", itemId},
                                            {"Type", "Outro"},
                                            {"StartTicks", duracao - creditos},
                                            {"EndTicks", duracao}}});
}

RespostaFalsa JellyfinFalso::servirArquivo(const PedidoRecebido& pedido) const
{
    // An item without an attached file gives an empty path and so a 404. The file is held by a
    // shared pointer because the reply carries it on as `fonte` after this method returns.
    const QString caminho = m_arquivos.value(pedido.capturas.value(0));
    auto arquivo = std::make_shared<QFile>(caminho);
    if (caminho.isEmpty() || !arquivo->open(QIODevice::ReadOnly))
        return RespostaFalsa::vazia(404);
    const qint64 tamanho = arquivo->size();
    RespostaFalsa resposta;
    resposta.cabecalhos.append({QByteArray("Content-Type"), "video/x-matroska"});
    resposta.cabecalhos.append({QByteArray("Accept-Ranges"), "bytes"});
    // Takes "bytes=N-" and "bytes=N-M" only. Other forms, such as "bytes=-500" or several ranges
    // at once, do not match and get the whole file with the default status.
    static const QRegularExpression faixa(QStringLiteral(R"(^bytes=(\d+)-(\d*)$)"));
    const auto casamento = faixa.match(QString::fromLatin1(pedido.cabecalho("Range")).trimmed());
    if (casamento.hasMatch()) {
        const qint64 inicio = casamento.captured(1).toLongLong();
        // Both ends are inclusive and the last one is held to the file. For 1000 bytes,
        // "bytes=200-" is 200 to 999, or 800 bytes, and "bytes=900-2000" is 900 to 999, or 100
        // bytes.
        const qint64 fim = casamento.captured(2).isEmpty() ? tamanho - 1
                                                             : std::min(tamanho - 1, casamento.captured(2).toLongLong());
        // A start at or past the end, or an end before the start, is refused with the real size so
        // the client can ask again. An empty file refuses every range.
        if (inicio >= tamanho || fim < inicio) {
            RespostaFalsa fora = RespostaFalsa::vazia(416);
            fora.cabecalhos.append({QByteArray("Content-Range"), "bytes */" + QByteArray::number(tamanho)});
            return fora;
        }
        arquivo->seek(inicio);
        resposta.status = 206;
        resposta.limiteFonte = fim - inicio + 1;
        resposta.tamanhoAnunciado = fim - inicio + 1;
        resposta.cabecalhos.append({QByteArray("Content-Range"), "bytes " + QByteArray::number(inicio) + '-' + QByteArray::number(fim)
                                                         + '/' + QByteArray::number(tamanho)});
    }
    resposta.fonte = arquivo;
    return resposta;
}

} // namespace telvio::fakes
