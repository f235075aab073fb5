#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfPerson.h"
#include "features/catalog/TitulosDaPessoa.h"

#include <memory>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The page of one person's titles, opened from a details page's cast row.
struct TitulosDaPessoaTv {
    std::shared_ptr<JellyfinClient> client;
    JfPerson pessoa;

    static constexpr QStringView nomeTela = u"titulosDaPessoaTv";
    static constexpr int limite = 60;

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

} // namespace telvio
