#pragma once

#include "core/media/JfItem.h"

#include <QList>
#include <QString>
#include <optional>

namespace telvio::biblioteca {

// One way to sort a library: no key keeps the collection's own order.
struct Ordem {
    QString rotulo;
    std::optional<QString> chave;
    bool descendente = false;
};
// The orders offered; a collection has "Ranking" first, so it is its default.
QList<Ordem> ordens(bool colecao);

// 12345 as "12.345".
QString milhares(qint64 numero);

// The count beside the title. With the 4K filter: the 4K titles loaded, "+"
// while more may follow, " em 4K". Otherwise the server's total and the noun
// of the library's kind; empty for none.
QString contagem(bool so4k, qsizetype carregados, int lidos, int total, const std::optional<QString>& collectionType);

// The years offered when the server cannot list them: this year down to 1950.
QList<int> anosPadrao(int anoAtual);

// Grid columns for cells at most `maximo` wide with 14 between them.
int colunas(double largura, double maximo);
// The widest cell of the library grid in each presentation.
double celulaMaxima(bool tv, bool estreito);

// Pages: 100 titles while looking for 4K ones, 60 otherwise; the 4K search
// stops at 14 found (or 6 requests with some), or 25 requests with none.
inline constexpr int paginaNormal = 60;
inline constexpr int pagina4k = 100;
bool continuarBusca4k(int achados, int pedidos);

} // namespace telvio::biblioteca
