/*
 * Builds the texts of the downloads list for the TV and desktop layouts. The size texts go through
 * tamanho(), with a decimal comma on TV and a point on the desktop.
 */
#include "features/library/TextosDownloads.h"

#include <cmath>

namespace telvio::downloads {

QString tamanho(qint64 bytes, int decimais, bool virgula)
{
    // A gigabyte is 1024 cubed bytes here, and the division is done in double so the fraction is
    // kept.
    QString numero = QString::number(double(bytes) / 1024 / 1024 / 1024, 'f', decimais);
    if (virgula)
        numero.replace(QLatin1Char('.'), QLatin1Char(','));
    return numero + QStringLiteral(" GB");
}

QString progresso(double fracao)
{
    return QStringLiteral("Baixando… ") + QString::number(std::lround(fracao * 100)) + QLatin1Char('%');
}

QString resumoTv(const QList<DownloadEntry>& entradas)
{
    if (entradas.isEmpty())
        return QStringLiteral("Assista sem internet.");
    qint64 total = 0;
    // An entry of unknown size adds nothing to the total but still counts as an item.
    for (const DownloadEntry& e : entradas)
        total += e.sizeBytes.value_or(0);
    return QStringLiteral("Assista sem internet. ") + QString::number(entradas.size())
           + (entradas.size() == 1 ? QStringLiteral(" item") : QStringLiteral(" itens")) + QStringLiteral(" · ")
           + tamanho(total, 1, true);
}

QString subtituloTv(const DownloadEntry& entrada)
{
    // Any type other than "Episode" is labelled as a film.
    QString texto = entrada.type == QStringLiteral("Episode") ? QStringLiteral("Episódio") : QStringLiteral("Filme");
    if (entrada.sizeBytes)
        texto += QStringLiteral(" · ") + tamanho(*entrada.sizeBytes, 2, true);
    return texto;
}

QString subtituloDesktop(const DownloadEntry& entrada)
{
    return entrada.sizeBytes ? tamanho(*entrada.sizeBytes, 2, false) : QString();
}

} // namespace telvio::downloads
