#include "Rotas.h"

#include "AtivarScreen.h"
#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "core/async/SemEsperar.h"

namespace telvio {

void irParaHome(Navegacao* de)
{
    if (!de)
        return;
    if (QQuickItem* home = de->criarTela(u"homeScreen"))
        semEsperar(de->substituirPor(home));
}

void irParaAtivacao(Navegacao* de)
{
    Navegador* pilha = de ? de->navegador() : nullptr;
    QQuickItem* ativar = pilha ? AtivarScreen{}.criar(*de) : nullptr;
    if (!ativar)
        return;
    semEsperar(pilha->empurrar(ativar));
    while (pilha->profundidade() > 1)
        pilha->remover(pilha->pagina(0));
}

} // namespace telvio
