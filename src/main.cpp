#include "app/inicio/Inicializacao.h"
#include "features/player/ReproducaoDesktop.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"

#include <QGuiApplication>

// The one place that joins the shell to the features.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    telvio::DependenciasInicio dependencias = telvio::DependenciasInicio::padrao();
    dependencias.inicializarLibmpv = &telvio::prepararReproducaoDesktop;
    dependencias.aposPrimeiroQuadro = &telvio::carregarReproducaoDesktop;
    dependencias.prepararAnfitriaoTv = &telvio::prepararAnfitriaoTv;
    dependencias.aoSair = [] {
        // A TV's players belong to its host's views: they stop with the host.
        telvio::encerrarAnfitriaoTv();
        telvio::aguardarFimDaReproducao();
    };
    return telvio::executarAplicacao(app, std::move(dependencias));
}
