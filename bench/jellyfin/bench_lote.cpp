// A home screen's worth of catalogue reads (30 requests) against the fake
// media server with 20 ms of latency on every HTTP exchange: batched through
// "/telvio/lote" versus read directly (at most 4 at a time), as a ratio in one
// run. Goal: batched at least 3x faster.
//
//   build/bench/jellyfin_bench_lote [repetitions]

#include "Mediana.h"
#include "Aguardar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "fakes/JellyfinFalso.h"
#include "support/ClienteExposto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace telvio;

using bench::mediana;

namespace {

// Thirty reads of batchable paths, as the home rows make them.
double rodada(testes::ClienteExposto& cliente, bool emLote)
{
    const QString u = QStringLiteral("/Users/") + fakes::JellyfinFalso::usuarioPadrao();
    QList<testes::EmCurso<QJsonValue>> leituras;
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < 30; ++i) {
        const net::Consulta consulta{{QStringLiteral("limit"), QString::number(i + 1)}, {QStringLiteral("recursive"), "true"}};
        leituras.append(testes::deixarCorrer(emLote ? cliente.getRaw(u + "/Items", consulta)
                                                    : cliente.getDireto(u + "/Items", consulta)));
    }
    bench::aguardar([&] { return std::all_of(leituras.begin(), leituras.end(), [](const auto& l) { return l->fim; }); });
    const double ms = relogio.nsecsElapsed() / 1e6;
    for (const auto& l : leituras) {
        if (!l->valor)
            return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    fakes::JellyfinFalso servidor;
    if (!servidor.iniciar())
        return 1;
    servidor.latenciaMs = qEnvironmentVariableIsSet("LATENCIA") ? qEnvironmentVariableIntValue("LATENCIA") : 20;
    testes::ClienteExposto cliente(
        MediaSession{servidor.url().toString(), fakes::JellyfinFalso::usuarioPadrao(), fakes::JellyfinFalso::tokenPadrao()});

    rodada(cliente, true);   // warm connections
    rodada(cliente, false);
    QList<double> lote, direto;
    for (int i = 0; i < repeticoes; ++i) {
        lote.append(rodada(cliente, true));
        direto.append(rodada(cliente, false));
    }
    if (std::min(*std::min_element(lote.begin(), lote.end()), *std::min_element(direto.begin(), direto.end())) < 0) {
        std::fprintf(stderr, "a read failed\n");
        return 1;
    }
    const double l = mediana(lote);
    const double d = mediana(direto);
    std::printf("30 reads, 20 ms latency, median of %d: batched %.1f ms, direct %.1f ms, ratio %.2fx (goal >= 3x)\n",
                repeticoes, l, d, d / l);
    return 0;
}
