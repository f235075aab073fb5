/*
 * Works out what a continue-watching card shows from its item, and opens the details page through
 * the navigation. The texts and the fraction are computed on reading, so setting the client or the
 * item just stores it and emits mudou.
 */
#include "features/home/CartaoContinuar.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/SemEsperar.h"
#include "features/catalog/DetailsScreen.h"

#include <algorithm>

namespace telvio {

double fracaoAssistida(const JfItem& item)
{
    return std::clamp(item.playedPercentage.value_or(0) / 100.0, 0.0, 1.0);
}

QString linhaContinuar(const JfItem& item)
{
    QStringList partes;
    if (item.isEpisode()) {
        // A missing number shows as a question mark: season 2 without an episode number gives
        // T2:E?.
        const auto numero = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("?"); };
        partes << QStringLiteral("T") + numero(item.parentIndexNumber) + QStringLiteral(":E") + numero(item.indexNumber);
    }
    if (item.runTimeTicks) {
        // A tick is 100 ns, so dividing by 10 gives microseconds: 27000000000 ticks with
        // 6000000000 played leave 2100000000, which is 35 minutes.
        const qint64 restante = *item.runTimeTicks / 10 - item.playbackPositionTicks.value_or(0) / 10;
        const qint64 minutos = restante / 60000000;
        // Less than a minute left rounds down to 0 and is not shown.
        if (minutos > 0 && item.playedPercentage.value_or(0) > 0)
            partes << QStringLiteral("faltam %1 min").arg(minutos);
    }
    return partes.join(QStringLiteral(" · "));
}

void CartaoContinuarState::definirClient(const QVariant& client)
{
    m_client = client.value<std::shared_ptr<JellyfinClient>>();
    emit mudou();
}

void CartaoContinuarState::definirItem(const QVariant& item)
{
    m_item = item.value<JfItem>();
    emit mudou();
}

QString CartaoContinuarState::titulo() const
{
    if (m_item.isEpisode() && m_item.seriesName)
        return *m_item.seriesName;
    return m_item.name;
}

QString CartaoContinuarState::enderecoImagem() const
{
    if (!m_client || m_item.id.isEmpty())
        return {};
    if (m_item.isEpisode())
        return m_client->imageUrl(m_item, 360);
    return m_client->imageUrl(m_item, 360, false, QStringLiteral("Backdrop"));
}

void CartaoContinuarState::abrir()
{
    if (!navegacao())
        return;
    // An episode without a series id falls back to its own id.
    const QString id = m_item.isEpisode() && m_item.seriesId ? *m_item.seriesId : m_item.id;
    DetailsScreen detalhes{m_client, id, m_item, m_item.versions, false};
    semEsperar(detalhes.abrirEm(*navegacao()));
}

} // namespace telvio
