#pragma once

#include <QSet>
#include <QString>

namespace telvio {

// Titles the user took out of the continue-watching row on this installation,
// kept per media-server user. Callers pass a series id for episodes, so a
// whole series hides and comes back together.
class OcultosContinuar {
public:
    static QSet<QString> lista(const QString& userId);
    static void ocultar(const QString& userId, const QString& id);
    // Called whenever a title starts playing; writes only when it was hidden.
    static void mostrar(const QString& userId, const QString& id);

private:
    static QString chave(const QString& userId);
};

} // namespace telvio
