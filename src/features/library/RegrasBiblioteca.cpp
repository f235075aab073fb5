/*
 * Holds the library grid's rules as functions without state: sort orders, count texts, fallback
 * years, column sizes and when the 4K search goes on. Their results depend on the arguments alone.
 */
#include "features/library/RegrasBiblioteca.h"

#include <algorithm>
#include <cmath>

namespace telvio::biblioteca {

QList<Ordem> ordens(bool colecao)
{
    QList<Ordem> lista;
    if (colecao)
        lista.append({QStringLiteral("Ranking"), std::nullopt, false});
    lista.append({QStringLiteral("Adicionados"), QStringLiteral("DateCreated,SortName"), true});
    lista.append({QStringLiteral("A–Z"), QStringLiteral("SortName"), false});
    lista.append({QStringLiteral("Lançamento"), QStringLiteral("PremiereDate,ProductionYear,SortName"), true});
    lista.append({QStringLiteral("Nota"), QStringLiteral("CommunityRating,SortName"), true});
    return lista;
}

QString milhares(qint64 numero)
{
    const bool negativo = numero < 0;
    QString digitos = QString::number(negativo ? -numero : numero);
    // Points go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234.567, then 1.234.567. Stopping at i > 0 keeps a point from leading 123.
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, QLatin1Char('.'));
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

QString contagem(bool so4k, qsizetype carregados, int lidos, int total, const std::optional<QString>& collectionType)
{
    if (so4k)
        return milhares(carregados) + (lidos < total ? QStringLiteral("+") : QString()) + QStringLiteral(" em 4K");
    if (total == 0)
        return {};
    const bool um = total == 1;
    QString nome;
    if (collectionType == QStringLiteral("movies"))
        nome = um ? QStringLiteral("filme") : QStringLiteral("filmes");
    else if (collectionType == QStringLiteral("tvshows"))
        nome = um ? QStringLiteral("série") : QStringLiteral("séries");
    else
        nome = um ? QStringLiteral("título") : QStringLiteral("títulos");
    return milhares(total) + QLatin1Char(' ') + nome;
}

QList<int> anosPadrao(int anoAtual)
{
    QList<int> anos;
    for (int ano = anoAtual; ano >= 1950; --ano)
        anos.append(ano);
    return anos;
}

int colunas(double largura, double maximo)
{
    // A width of 1000 with cells of 160 gives 1000 / 174 = 5.75, so 6 columns. The lower bound
    // keeps one column while the width is still zero.
    return std::max(1, int(std::ceil(largura / (maximo + 14))));
}

double celulaMaxima(bool tv, bool estreito)
{
    return tv ? 125 : (estreito ? 120 : 160);
}

bool continuarBusca4k(int achados, int pedidos)
{
    // After 6 requests, 3 titles found end the search, but with none found the second condition
    // carries it on up to 25.
    return (achados < 14 && pedidos < 6) || (achados == 0 && pedidos < 25);
}

} // namespace telvio::biblioteca
