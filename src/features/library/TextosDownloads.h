#pragma once

#include "core/downloads/DownloadEntry.h"

#include <QList>
#include <QString>
#include <optional>

namespace telvio::downloads {

// Bytes as gigabytes with `decimais` places: "1.50 GB", or "1,50 GB" with a comma.
QString tamanho(qint64 bytes, int decimais, bool virgula);
// "Baixando… 13%" for 0.125 (halves away from zero).
QString progresso(double fracao);
// The TV line under the title: "Assista sem internet. 2 itens · 1,5 GB".
QString resumoTv(const QList<DownloadEntry>& entradas);
// The TV row's second line: "Filme · 1,50 GB", "Episódio".
QString subtituloTv(const DownloadEntry& entrada);
// The desktop row's second line: "1.50 GB", empty without a size.
QString subtituloDesktop(const DownloadEntry& entrada);

} // namespace telvio::downloads
