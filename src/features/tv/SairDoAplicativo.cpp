/*
 * Leaves the program through a replaceable function, or through Qt's quit when none is set.
 */
#include "features/tv/SairDoAplicativo.h"

#include <QCoreApplication>

namespace telvio {
namespace {

// Returns a reference so that the setter can assign through it.
std::function<void()>& substituta()
{
    static std::function<void()> f;
    return f;
}

} // namespace

void sairDoAplicativo()
{
    if (substituta())
        substituta()();
    else
        QCoreApplication::quit();
}

void substituirSaidaDoAplicativo(std::function<void()> saida)
{
    substituta() = std::move(saida);
}

} // namespace telvio
