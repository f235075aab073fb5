#include "app/inicio/Inicializacao.h"
#include "features/player/ReproducaoDesktop.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"

#include <QGuiApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The one place that joins the shell to the features.
int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // glibc gives every thread that allocates an arena of its own, and what
    // is freed in one arena serves only the threads that use it: the home
    // ran on 19 arenas, with 6 MiB free among them. Two keep it shared.
    mallopt(M_ARENA_MAX, 2);
#endif
    QGuiApplication app(argc, argv);
    telvio::DependenciasInicio dependencias = telvio::DependenciasInicio::padrao();
    dependencias.inicializarLibmpv = &telvio::prepararReproducaoDesktop;
    dependencias.prepararAnfitriaoTv = &telvio::prepararAnfitriaoTv;
    dependencias.aoSair = [] {
        // A TV's players belong to its host's views: they stop with the host.
        telvio::encerrarAnfitriaoTv();
        telvio::aguardarFimDaReproducao();
    };
    return telvio::executarAplicacao(app, std::move(dependencias));
}
