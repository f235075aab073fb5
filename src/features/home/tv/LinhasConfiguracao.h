#pragma once

#include "app/modelos/ModeloChaveado.h"

#include <QString>
#include <QVariant>
#include <qqmlregistration.h>

namespace telvio {

// One row of the TV settings. `descricao` and `detalhe` are texts or null;
// `ligado` is null unless the row is a switch.
struct LinhaConfiguracao {
    QString chave;
    QString titulo;
    QVariant descricao;
    QVariant ligado;
    QVariant detalhe;
    bool seta = false;

    bool operator==(const LinhaConfiguracao&) const = default;
};

using ModeloChaveadoConfiguracao = ModeloChaveado<LinhaConfiguracao, &LinhaConfiguracao::chave>;

// The rows of the selected category, by key: a changed setting updates its
// own row in place, so the row keeps the focus that selected it.
class ModeloLinhasConfiguracao : public TELVIO_BASE_CHAVEADA(ModeloChaveadoConfiguracao) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings screen's state.")
public:
    enum Papel { ChaveRole = Qt::UserRole + 1, TituloRole, DescricaoRole, LigadoRole, DetalheRole, SetaRole };
    Q_ENUM(Papel)
    explicit ModeloLinhasConfiguracao(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const LinhaConfiguracao& linha, int papel) const override;
};

} // namespace telvio
