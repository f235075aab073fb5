#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The titles of one person of the catalogue, opened from a search. The page
// shares its state with the catalogue's person page (TitulosDaPessoaState).
struct TvPessoaScreen {
    std::shared_ptr<JellyfinClient> client;
    JfItem pessoa;

    static constexpr QStringView nomeTela = u"tvPessoaScreen";
    static constexpr int limite = 100;

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

} // namespace telvio
