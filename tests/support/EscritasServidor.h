#pragma once

#include "fakes/ServidorFalso.h"

#include <QList>
#include <functional>
#include <optional>

namespace telvio::testes {

using FalhaPedido = std::function<std::optional<fakes::RespostaFalsa>(const fakes::PedidoRecebido&)>;

// Records in `escritas` every request to `servidor` but a read, in the order
// they arrive, and answers each request with `falha`'s response when it has one.
inline void registrarEscritas(fakes::ServidorFalso& servidor, QList<fakes::PedidoRecebido>& escritas,
                              const FalhaPedido& falha)
{
    servidor.interceptar([&escritas, &falha](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
        if (p.metodo != "GET")
            escritas.append(p);
        return falha ? falha(p) : std::nullopt;
    });
}

} // namespace telvio::testes
