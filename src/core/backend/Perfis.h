#pragma once

#include "core/backend/Perfil.h"
#include "core/net/Http.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The account's profiles over the backend's "/api/app/profiles", and the
// profile chosen on this installation (kept in the preferences).
class Perfis {
public:
    Perfis() = delete;

    static QCoro::Task<std::optional<QString>> atual();
    // Both drop the cached media session, which belongs to the previous choice.
    static QCoro::Task<void> escolher(QString id);
    static QCoro::Task<void> esquecer();

    // A refused token (401) signs out and fails as the expired sign-in,
    // unless another token was stored meanwhile (RespostaSuperadaException).
    static QCoro::Task<QList<Perfil>> listar();
    static QCoro::Task<void> criar(QString nome, int avatar);
    static QCoro::Task<void> remover(QString id);
    static QCoro::Task<void> renomear(QString id, QString nome);

private:
    static QCoro::Task<net::Cabecalhos> headers();
    static net::Cabecalhos cabecalhosCom(const QString& token);
    static QUrl uri(const QString& sufixo = {});
};

} // namespace telvio
