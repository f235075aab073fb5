// The fake server's browsing reads: ancestors, similar titles, years and genres.
#include "fakes/JellyfinFalso.h"

#include <QCryptographicHash>
#include <algorithm>

namespace telvio::fakes {
namespace {

QString guidDe(const QString& semente)
{
    return QString::fromLatin1(QCryptographicHash::hash(semente.toUtf8(), QCryptographicHash::Md5).toHex());
}

QStringList csv(const QString& valor)
{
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
    for (QString pai = m_itens[item].pai; !pai.isEmpty(); pai = m_itens.value(pai).pai)
        lista.append(comCampos(m_itens[pai].dto, {}));
    lista.append(QJsonObject{{"Name", "root"}, {"Id", guidDe("raiz")}, {"Type", "AggregateFolder"}, {"IsFolder", true}});
    return RespostaJf::ok(lista);
}

RespostaJf JellyfinFalso::similares(const PedidoRecebido& pedido, const QString& item) const
{
    if (!m_itens.contains(item))
        return RespostaJf::naoEncontrado();
    const QJsonObject& origem = m_itens[item].dto;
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
        if (id == item || (tipo != QLatin1String("Movie") && tipo != QLatin1String("Series")))
            continue;
        const QJsonArray deles = dto.value("Genres").toArray();
        if (std::none_of(deles.begin(), deles.end(), [&](const QJsonValue& g) { return seus.contains(g); }))
            continue;
        lista.append(comCampos(dto, campos));
    }
    const int total = int(lista.size());
    return RespostaJf::ok(resultado(lista.mid(0, limite), total, 0));
}

QStringList JellyfinFalso::doPaiPedido(const PedidoRecebido& pedido, bool recursivoPadrao) const
{
    const QString pai = pedido.parametro("parentId");
    const QString recursivo = pedido.parametro("recursive");
    const bool fundo = recursivo.isEmpty() ? recursivoPadrao : recursivo.compare("true", Qt::CaseInsensitive) == 0;
    QStringList ids = pai.isEmpty() ? m_ordem : (fundo ? descendentes(pai) : m_itens.value(pai).filhos);
    const QStringList tipos = csv(pedido.parametro("includeItemTypes"));
    ids.removeIf([&](const QString& id) {
        return !m_itens.contains(id) || (!tipos.isEmpty() && !tipos.contains(m_itens[id].dto.value("Type").toString()));
    });
    return ids;
}

RespostaJf JellyfinFalso::anos(const PedidoRecebido& pedido) const
{
    if (!pedido.parametro("parentId").isEmpty() && !m_itens.contains(pedido.parametro("parentId")))
        return RespostaJf::naoEncontrado();
    QList<int> vistos;
    for (const QString& id : doPaiPedido(pedido, true)) {
        const int ano = m_itens[id].dto.value("ProductionYear").toInt();
        if (ano > 0 && !vistos.contains(ano))
            vistos.append(ano);
    }
    std::sort(vistos.begin(), vistos.end());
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
    std::sort(nomes.begin(), nomes.end());
    QList<QJsonObject> lista;
    for (const QString& nome : nomes)
        lista.append(QJsonObject{{"Name", nome}, {"Id", guidDe("genero:" + nome)}, {"Type", "Genre"}});
    return RespostaJf::ok(resultado(lista, int(lista.size()), 0));
}

} // namespace telvio::fakes
