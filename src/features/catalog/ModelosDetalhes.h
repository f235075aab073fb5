#pragma once

#include "app/modelos/ModeloChaveado.h"
#include "app/modelos/ModeloItens.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/media/JfPerson.h"

#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace telvio {

// The selected season's episodes as the cards and lines show them, keyed by
// episode id so a reload keeps each card.
class ModeloEpisodios : public TELVIO_BASE_CHAVEADA(ModeloChaveadoItens) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the details page.")
public:
    enum Papel { IdRole = Qt::UserRole + 1, RotuloRole, MinutosRole, SinopseRole, AssistidoRole, ProgressoRole,
                 ImagemRole,
                 NomeRole, NumeroRole };
    Q_ENUM(Papel)
    using ModeloChaveadoItens::ModeloChaveadoItens;
    void definirCliente(std::shared_ptr<JellyfinClient> client) { m_client = std::move(client); }
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const JfItem& ep, int papel) const override;

private:
    std::shared_ptr<JellyfinClient> m_client;
};

// The title's cast as the person tiles show it.
class ModeloPessoas : public TELVIO_BASE_CHAVEADA(ModeloChaveado<JfPerson, &JfPerson::id>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the details page.")
public:
    enum Papel { IdRole = Qt::UserRole + 1, NomeRole, PapelRole, ImagemRole };
    Q_ENUM(Papel)
    using ModeloChaveado::ModeloChaveado;
    void definirCliente(std::shared_ptr<JellyfinClient> client) { m_client = std::move(client); }
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const JfPerson& pessoa, int papel) const override;

private:
    std::shared_ptr<JellyfinClient> m_client;
};

// Run-time text of an episode: "<m> min", empty when unknown.
QString minutosDe(const JfItem& ep);

} // namespace telvio
