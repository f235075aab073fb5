/*
 * Gives QML views the home's rows and the entries of the row-order editor, role by role. roleNames
 * ties each role to the name a delegate reads and dado picks the matching field of one line, so a
 * new role needs its enum value, its name and its case together.
 */
#include "features/home/ModelosHome.h"

namespace telvio {

ModeloFileiras::ModeloFileiras(QObject* parent) : ModeloChaveadoFileiras(parent) {}

QHash<int, QByteArray> ModeloFileiras::roleNames() const
{
    return {{FileiraIdRole, "fileiraId"}, {TituloRole, "titulo"},       {SubtituloRole, "subtitulo"},
            {TemVerTodosRole, "temVerTodos"}, {ContinuarRole, "continuar"}, {ItensRole, "itens"}};
}

QVariant ModeloFileiras::dado(const LinhaFileira& linha, int papel) const
{
    switch (papel) {
    case FileiraIdRole:
        return linha.id;
    case Qt::DisplayRole:
    case TituloRole:
        return linha.titulo;
    case SubtituloRole:
        return linha.subtitulo;
    case TemVerTodosRole:
        return linha.temVerTodos;
    case ContinuarRole:
        return linha.continuar;
    case ItensRole:
        // The line holds its card list by QPointer, so a list already destroyed comes out as a
        // null object and not as a dangling pointer.
        return QVariant::fromValue<QObject*>(linha.itens.data());
    default:
        return {};
    }
}

ModeloOrdem::ModeloOrdem(QObject* parent) : ModeloChaveadoOrdem(parent) {}

QHash<int, QByteArray> ModeloOrdem::roleNames() const
{
    return {{EntradaRole, "entrada"}, {NomeRole, "nome"}, {BibliotecaRole, "biblioteca"}};
}

QVariant ModeloOrdem::dado(const EntradaOrdem& linha, int papel) const
{
    switch (papel) {
    case EntradaRole:
        return linha.entrada;
    case Qt::DisplayRole:
    case NomeRole:
        return linha.nome;
    case BibliotecaRole:
        return linha.biblioteca;
    default:
        return {};
    }
}

} // namespace telvio
