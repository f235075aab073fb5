#pragma once

#include "core/media/JfItem.h"
#include "features/tv/IconeBiblioteca.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace telvio {

// One row of the home: the continue-watching row, the user's list, a
// library's rows or a collection's. Rows are built even while empty; the
// homes show only those with items.
struct TvFileira {
    QString id;
    QString titulo;
    std::optional<QString> subtitulo;
    QList<JfItem> itens;
    // What "Ver todos" opens (a library or a collection); none without it.
    std::optional<JfItem> verTodos;
    // Drawn with landscape progress cards.
    bool continuar = false;
};

// What the home has gathered so far, from which its rows are built.
struct DadosHome {
    QList<JfItem> retomar;
    QList<JfItem> proximos;
    QList<JfItem> vistosRecentes;
    QList<JfItem> favoritos;
    QSet<QString> ocultos;
    QList<JfItem> views;
    QList<JfItem> colecoes;
    QHash<QString, QList<JfItem>> recentes;
    QHash<QString, QList<JfItem>> novosFilmes;
    QHash<QString, QList<JfItem>> novosEpisodios;
    QHash<QString, QList<JfItem>> itensColecao;
    QStringList ordemSalva;
    QStringList ordemBibliotecas;
};

// The continue-watching list: unfinished titles and the next episodes of
// followed series, without what the user hid, newest watched first. `agora`
// is the current time (rewatches older than 21 days leave the row).
QList<JfItem> resumeContinuar(const QList<JfItem>& retomar, const QList<JfItem>& proximos,
                              const QList<JfItem>& vistosRecentes, const QSet<QString>& ocultos,
                              const QDateTime& agora);

// Lower case without the accents of Portuguese, for matching names.
QString dobrarNome(const QString& texto);

// Each collection under at most one library: its "TelvioLib" mark, else the
// library with the longest name contained in its own.
struct Agrupamento {
    QHash<QString, QList<JfItem>> grupos;   // library id -> its collections
    QList<JfItem> soltas;
};
Agrupamento colecoesAgrupadas(const QList<JfItem>& views, const QList<JfItem>& colecoes);

// The libraries named in `ordemBibliotecas` first, in that order, then the rest.
QList<JfItem> viewsOrdenadas(const QList<JfItem>& views, const QStringList& ordemBibliotecas);

// The effective order of the library and collection rows ("lib:<id>",
// "col:<id>"): the saved order, without what no longer exists, with what is
// new added where it belongs.
QStringList ordemHome(const DadosHome& dados);

// The rows in display order.
QList<TvFileira> fileirasTv(const DadosHome& dados, const QDateTime& agora);

// The carousel's titles: the first 6 non-episodes of the first row (not the
// continue-watching row nor the user's list) that has at least 3.
QList<JfItem> destaquesDe(const QList<TvFileira>& fileiras);

// An order entry's name: its library's or collection's, "?" when there is none.
QString nomeFileira(const QString& entrada, const QList<JfItem>& views, const QList<JfItem>& colecoes);

// The order after moving the entry at `posicao` one step (+1 or -1); none
// when that leaves the list.
std::optional<QStringList> moverFileira(const QStringList& ordem, int posicao, int passo);
// The order after taking the entry at `de` out and putting it at `para`
// (counted without it); none when nothing moves or a position is outside.
std::optional<QStringList> reordenarFileira(const QStringList& ordem, int de, int para);

} // namespace telvio
