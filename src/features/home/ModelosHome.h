#pragma once

#include "app/modelos/ModeloChaveado.h"
#include "app/modelos/ModeloItens.h"

#include <QPointer>
#include <QString>
#include <qqmlregistration.h>

namespace telvio {

// One row the home shows: its header and its cards, which live in a keyed
// list of their own so a reload keeps the cards, the row's scroll and focus.
struct LinhaFileira {
    QString id;
    QString titulo;
    QString subtitulo;
    bool temVerTodos = false;
    bool continuar = false;
    QPointer<ModeloItens> itens;

    bool operator==(const LinhaFileira& o) const
    {
        return id == o.id && titulo == o.titulo && subtitulo == o.subtitulo && temVerTodos == o.temVerTodos
               && continuar == o.continuar && itens == o.itens;
    }
};

// One entry of the row-order editor.
struct EntradaOrdem {
    QString entrada;
    QString nome;
    bool biblioteca = false;
    bool operator==(const EntradaOrdem&) const = default;
};

using ModeloChaveadoFileiras = ModeloChaveado<LinhaFileira, &LinhaFileira::id>;
using ModeloChaveadoOrdem = ModeloChaveado<EntradaOrdem, &EntradaOrdem::entrada>;

class ModeloFileiras : public TELVIO_BASE_CHAVEADA(ModeloChaveadoFileiras) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home's state.")
public:
    enum Papel { FileiraIdRole = Qt::UserRole + 1, TituloRole, SubtituloRole, TemVerTodosRole, ContinuarRole, ItensRole };
    Q_ENUM(Papel)
    explicit ModeloFileiras(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const LinhaFileira& linha, int papel) const override;
};

class ModeloOrdem : public TELVIO_BASE_CHAVEADA(ModeloChaveadoOrdem) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home's state.")
public:
    enum Papel { EntradaRole = Qt::UserRole + 1, NomeRole, BibliotecaRole };
    Q_ENUM(Papel)
    explicit ModeloOrdem(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const EntradaOrdem& linha, int papel) const override;
};

} // namespace telvio
