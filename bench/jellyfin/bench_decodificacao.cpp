// Decoding a 2 MB Items reply: throughput, and the longest stall of the UI
// thread while it decodes (goal under 4 ms). The stall is the largest gap
// between the ticks of a 1 ms timer on the UI thread, less 1 ms.
//
//   build/bench/jellyfin_bench_decodificacao [repetitions]

#include "Aguardar.h"
#include "core/jellyfin/DecodificarJson.h"
#include "fakes/JellyfinFalso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace telvio;

namespace {

// About 2 MB of items as the server writes them, the film of the fake catalogue over and over.
QByteArray respostaGrande()
{
    const fakes::JellyfinFalso catalogo;
    const QJsonObject filme = catalogo.item(catalogo.idDe(QStringLiteral("A Travessia")));
    QJsonArray itens;
    qsizetype tamanho = 0;
    for (int i = 0; tamanho < 2 * 1024 * 1024; ++i) {
        QJsonObject copia = filme;
        copia.insert(QStringLiteral("Id"), QString::number(i).rightJustified(32, QLatin1Char('0')));
        tamanho += QJsonDocument(copia).toJson(QJsonDocument::Compact).size();
        itens.append(copia);
    }
    return QJsonDocument(QJsonObject{{"Items", itens}, {"TotalRecordCount", itens.size()}, {"StartIndex", 0}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QByteArray corpo = respostaGrande();

    QList<double> piores;   // the longest gap of each run
    double total = 0;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer batida;
        double maiorIntervalo = 0;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            maiorIntervalo = std::max(maiorIntervalo, batida.nsecsElapsed() / 1e6);
            batida.restart();
        });
        tique.start(1);
        QElapsedTimer aquecer;
        aquecer.start();
        bench::aguardar([&] { return aquecer.elapsed() >= 20; });
        maiorIntervalo = 0;
        batida.restart();

        QElapsedTimer relogio;
        relogio.start();
        // What a direct read does with a 200 reply: the body's text by the charset rule, then the JSON.
        const QJsonValue valor = bench::concluir(decodificarCorpoJson("application/json; charset=utf-8", corpo));
        total += relogio.nsecsElapsed() / 1e6;
        QElapsedTimer depois;
        depois.start();
        bench::aguardar([&] { return depois.elapsed() >= 5; });
        piores.append(std::max(0.0, maiorIntervalo - 1.0));
        if (!valor.isObject())
            return 1;
    }
    const double mb = corpo.size() / 1e6;
    // On a loaded machine the scheduler adds its own gaps; the best run shows what the code costs.
    std::sort(piores.begin(), piores.end());
    std::printf("%.2f MB Items reply, %d runs: %.0f MB/s; longest UI-thread stall per run: best %.2f ms, median %.2f ms "
                "(goal < 4 ms)\n",
                mb, repeticoes, mb / (total / repeticoes / 1000.0), piores.first(), piores.at(piores.size() / 2));
    return 0;
}
