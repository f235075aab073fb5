#pragma once

// Shared by the files of the catalogue reads; not for other code.

#include "core/jellyfin/ClienteInterno.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace telvio::detail::catalogo {

// The "fields" lists: what each kind of screen shows of an item.
inline const QString camposGrade = QStringLiteral(
    "PrimaryImageAspectRatio,ProductionYear,Path,ProviderIds,MediaSourceCount,Overview,Genres");
inline const QString camposFileira = QStringLiteral("PrimaryImageAspectRatio,Path,ProviderIds,MediaSourceCount,Overview");
inline const QString camposMinhaLista = QStringLiteral("PrimaryImageAspectRatio,Path,ProviderIds,MediaSourceCount");
inline const QString camposContinuar = QStringLiteral("PrimaryImageAspectRatio,Path,MediaSourceCount");
inline const QString camposEpisodio = QStringLiteral("Overview,Path,MediaSources");

// "/Users/<user>" of the session, the id encoded as a path segment.
QString doUsuario(const MediaSession& session);

// "Items" may be absent (empty); each element read, no merging of copies.
QList<JfItem> parseItems(const QJsonObject& resposta);
// "Items" must be an array; no merging.
QList<JfItem> itensObrigatorios(const QJsonObject& resposta);
// "Items" must be an array; copies of one title merged.
QList<JfItem> itens(const QJsonObject& resposta);

QCoro::Task<QList<JfItem>> colecoes(Estado estado);
QCoro::Task<QList<JfItem>> itensDaColecao(Estado estado, QString colecao);

} // namespace telvio::detail::catalogo
