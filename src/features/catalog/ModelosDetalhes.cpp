/*
 * Turns episodes and cast entries into the values that QML delegates read. For each model,
 * roleNames gives the names a view binds to and dado answers for one entry and one role, so a new
 * role needs a line in both. Pictures depend on the client handed over with definirCliente; until
 * then their role yields an empty string.
 */
#include "features/catalog/ModelosDetalhes.h"

#include "features/catalog/RegrasDetalhes.h"

#include <algorithm>

namespace telvio {

QString minutosDe(const JfItem& ep)
{
    if (!ep.runTimeTicks)
        return {};
    // A minute is 600000000 ticks and the integer division drops the rest: 1790000000 ticks give
    // "2 min".
    return QStringLiteral("%1 min").arg(*ep.runTimeTicks / 600000000);
}

QHash<int, QByteArray> ModeloEpisodios::roleNames() const
{
    return {{IdRole, "itemId"},           {RotuloRole, "rotulo"},     {MinutosRole, "minutos"},
            {SinopseRole, "sinopse"},     {AssistidoRole, "assistido"}, {ProgressoRole, "progresso"},
            {ImagemRole, "imagem"},       {NomeRole, "nome"},         {NumeroRole, "numero"}};
}

QVariant ModeloEpisodios::dado(const JfItem& ep, int papel) const
{
    switch (papel) {
    case IdRole:
        return ep.id;
    case RotuloRole:
        return rotuloEpisodio(ep);
    case MinutosRole:
        return minutosDe(ep);
    case SinopseRole:
        return ep.overview.value_or(QString());
    case AssistidoRole:
        return ep.played;
    case ProgressoRole:
        // Percent becomes a fraction held within 0 to 1: 35 gives 0.35, 104 gives 1, and a missing
        // value gives 0.
        return std::clamp(ep.playedPercentage.value_or(0) / 100.0, 0.0, 1.0);
    case ImagemRole:
        return m_client ? m_client->imageUrl(ep, 240) : QString();
    case NomeRole:
        return ep.name;
    case NumeroRole:
        return ep.indexNumber ? QVariant(*ep.indexNumber) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloPessoas::roleNames() const
{
    return {{IdRole, "pessoaId"}, {NomeRole, "nome"}, {PapelRole, "papel"}, {ImagemRole, "imagem"}};
}

QVariant ModeloPessoas::dado(const JfPerson& pessoa, int papel) const
{
    switch (papel) {
    case IdRole:
        return pessoa.id;
    case NomeRole:
        return pessoa.name;
    case PapelRole:
        return pessoa.role.value_or(QString());
    case ImagemRole:
        return m_client && pessoa.primaryImageTag ? m_client->personImageUrl(pessoa) : QString();
    default:
        return {};
    }
}

} // namespace telvio
