/*
 * Leads from sign-in to the home and back by putting a screen in the place of the caller's page or
 * alone on its stack. The home is reached through a function pointer kept here, so
 * definirAberturaHome must run first; until then irParaHome logs a warning and the current page
 * stays.
 */
#include "Rotas.h"

#include "AtivarScreen.h"
#include "ProfilePickerScreen.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/SemEsperar.h"

#include <QLoggingCategory>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcRotas, "telvio.rotas")

AberturaHome aberturaHome = nullptr;

} // namespace

void definirAberturaHome(AberturaHome abertura)
{
    aberturaHome = abertura;
}

void irParaHome(Navegacao* de)
{
    if (!de)
        return;
    if (!aberturaHome) {
        qCWarning(lcRotas) << "no home to go to: the top module has not handed its opener";
        return;
    }
    semEsperar(aberturaHome(*de));
}

void irParaAtivacao(Navegacao* de)
{
    if (!de)
        return;
    // With no screen created, the stack is left untouched.
    if (QQuickItem* ativar = AtivarScreen{}.criar(*de))
        semEsperar(de->abrirSozinha(ativar));
}

QCoro::Task<QVariant> substituirPorAtivacao(Navegacao& de)
{
    return de.substituirPor(AtivarScreen{}.criar(de));
}

QCoro::Task<QVariant> substituirPorEscolhaDePerfil(Navegacao& de)
{
    return de.substituirPor(ProfilePickerScreen{}.criar(de));
}

} // namespace telvio
