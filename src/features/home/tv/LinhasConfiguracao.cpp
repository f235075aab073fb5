/*
 * Exposes the TV settings rows to QML by mapping each role to one field of a row.
 */
#include "features/home/tv/LinhasConfiguracao.h"

namespace telvio {

ModeloLinhasConfiguracao::ModeloLinhasConfiguracao(QObject* parent) : ModeloChaveadoConfiguracao(parent) {}

// Each role needs a name here and a case in dado; with only the name, QML would read an undefined
// value.
QHash<int, QByteArray> ModeloLinhasConfiguracao::roleNames() const
{
    return {{ChaveRole, "chave"},     {TituloRole, "titulo"},   {DescricaoRole, "descricao"},
            {LigadoRole, "ligado"},   {DetalheRole, "detalhe"}, {SetaRole, "seta"}};
}

QVariant ModeloLinhasConfiguracao::dado(const LinhaConfiguracao& linha, int papel) const
{
    switch (papel) {
    case ChaveRole:
        return linha.chave;
    // Generic views asking for the display text get the title.
    case Qt::DisplayRole:
    case TituloRole:
        return linha.titulo;
    case DescricaoRole:
        return linha.descricao;
    case LigadoRole:
        return linha.ligado;
    case DetalheRole:
        return linha.detalhe;
    case SetaRole:
        return linha.seta;
    default:
        return {};
    }
}

} // namespace telvio
