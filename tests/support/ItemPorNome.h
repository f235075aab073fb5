#pragma once

// Items of a QML scene looked for in its item tree, not its QObject tree: a
// list's delegates and a loader's contents are no QObject children of what
// shows them, so findChild misses them.

#include <QList>
#include <QQuickItem>
#include <QString>
#include <functional>

namespace telvio::testes {

// Every item under `raiz`, itself included, that `aceita` takes, in the
// order they come in a walk of the tree, each item before its children.
inline QList<QQuickItem*> itensQue(QQuickItem* raiz, const std::function<bool(QQuickItem*)>& aceita)
{
    QList<QQuickItem*> achados;
    const std::function<void(QQuickItem*)> olhar = [&](QQuickItem* item) {
        if (aceita(item))
            achados.append(item);
        for (QQuickItem* filho : item->childItems())
            olhar(filho);
    };
    if (raiz)
        olhar(raiz);
    return achados;
}

// The first item of that walk that `aceita` takes, or null. The walk stops
// there.
inline QQuickItem* itemQue(QQuickItem* raiz, const std::function<bool(QQuickItem*)>& aceita)
{
    if (!raiz || aceita(raiz))
        return raiz;
    for (QQuickItem* filho : raiz->childItems()) {
        if (QQuickItem* achado = itemQue(filho, aceita))
            return achado;
    }
    return nullptr;
}

// The first item under `raiz`, itself included, whose object name is `nome`.
inline QQuickItem* itemPorNome(QQuickItem* raiz, const QString& nome)
{
    return itemQue(raiz, [&nome](QQuickItem* item) { return item->objectName() == nome; });
}

} // namespace telvio::testes
