#include "app/inicio/Inicializacao.h"
#include "features/player/ReproducaoDesktop.h"

#include <QGuiApplication>

// The one place that joins the shell to the features.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    telvio::DependenciasInicio dependencias = telvio::DependenciasInicio::padrao();
    dependencias.inicializarLibmpv = &telvio::prepararReproducaoDesktop;
    dependencias.aoSair = &telvio::aguardarFimDaReproducao;
    return telvio::executarAplicacao(app, std::move(dependencias));
}
