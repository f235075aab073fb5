/*
 * Gives the sign-in area its way to open the home when the root object is constructed.
 */
#include "programa/RaizTelas.h"

#include "features/auth/Rotas.h"
#include "features/home/HomeScreen.h"

namespace telvio {
namespace {

QCoro::Task<QVariant> abrirHome(Navegacao& de)
{
    return HomeScreen{}.abrirEm(de);
}

} // namespace

RaizTelas::RaizTelas(QObject* parent) : QObject(parent)
{
    definirAberturaHome(&abrirHome);
}

} // namespace telvio
