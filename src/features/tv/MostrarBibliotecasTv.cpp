/*
 * Offers the libraries as rows keyed by id, then finds the chosen id in the list again for the
 * callback.
 */
#include "features/tv/MostrarBibliotecasTv.h"

#include "app/dialogos/PainelTv.h"
#include "features/tv/IconeBiblioteca.h"

namespace telvio {

// The list and the callback are taken by value because both are used after the wait, when the
// caller's own may be gone.
QCoro::Task<void> mostrarBibliotecasTv(Navegacao& de, QList<JfItem> bibliotecas,
                                       std::function<void(const JfItem&)> aoEscolher)
{
    QList<Opcao> linhas;
    for (const JfItem& b : std::as_const(bibliotecas))
        linhas << Opcao{b.id, iconeDaBiblioteca(b), b.name};
    QCoro::Task<std::optional<QString>> escolha = escolherOpcao(de, QStringLiteral("Bibliotecas"), linhas);
    const std::optional<QString> chave = co_await std::move(escolha);
    if (!chave)
        co_return;
    for (const JfItem& b : std::as_const(bibliotecas)) {
        if (b.id == *chave) {
            if (aoEscolher)
                aoEscolher(b);
            co_return;
        }
    }
}

} // namespace telvio
