/*
 * Keeps each user's hidden title ids as one list in Preferencias, which is read afresh on every
 * call and rewritten only when an id is really added or removed.
 */
#include "core/settings/OcultosContinuar.h"

#include "core/settings/Preferencias.h"

namespace telvio {

QString OcultosContinuar::chave(const QString& userId)
{
    return QStringLiteral("telvio_ocultos_continuar_") + userId;
}

QSet<QString> OcultosContinuar::lista(const QString& userId)
{
    const QStringList ids = Preferencias::lista(chave(userId));
    // The stored list keeps the order of hiding, but the set does not; callers get membership
    // only.
    return QSet<QString>(ids.cbegin(), ids.cend());
}

void OcultosContinuar::ocultar(const QString& userId, const QString& id)
{
    QStringList ids = Preferencias::lista(chave(userId));
    if (ids.contains(id))
        return;
    ids.append(id);
    Preferencias::definirLista(chave(userId), ids);
}

void OcultosContinuar::mostrar(const QString& userId, const QString& id)
{
    QStringList ids = Preferencias::lista(chave(userId));
    if (!ids.contains(id))
        return;
    ids.removeAll(id);
    Preferencias::definirLista(chave(userId), ids);
}

} // namespace telvio
