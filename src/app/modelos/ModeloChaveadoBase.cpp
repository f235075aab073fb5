/*
 * Compares the live row count with the last announced one and emits countChanged and vazioMudou
 * only when they really change.
 */
#include "app/modelos/ModeloChaveadoBase.h"

namespace telvio {

ModeloChaveadoBase::ModeloChaveadoBase(QObject* parent) : QAbstractListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &ModeloChaveadoBase::conferirContagem);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ModeloChaveadoBase::conferirContagem);
    connect(this, &QAbstractItemModel::modelReset, this, &ModeloChaveadoBase::conferirContagem);
}

void ModeloChaveadoBase::conferirContagem()
{
    if (m_lotes > 0)
        return;
    const int agora = count();
    if (agora == m_contagem)
        return;
    // Going from 3 rows to 5 emits countChanged alone; going from 3 to 0 emits vazioMudou too.
    const bool eraVazio = m_contagem == 0;
    m_contagem = agora;
    emit countChanged();
    if (eraVazio != (agora == 0))
        emit vazioMudou();
}

} // namespace telvio
