// The API cache on disk: a cached read of a 500 KB entry (goal under 5 ms),
// and trimming a 60 MiB cache of 5,000 files down under 50 MiB (goal under 1 s).
//
//   build/bench/jellyfin_bench_cache [repetitions]

#include "Mediana.h"
#include "Aguardar.h"
#include "core/jellyfin/ApiCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace telvio;

using bench::mediana;

// The timings are printed beside their goals and not compared with them, so a slow run still
// returns 0; 1 means a read found nothing or a file could not be opened.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi and is raised to 1, so the median has at least
    // one reading.
    const int repeticoes = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    QTemporaryDir raiz;
    const QString pasta = QDir(raiz.path()).filePath(QStringLiteral("apicache"));
    // Set before the first write, so that the entries land in the temporary folder.
    ApiCache::usarPasta(pasta);

    QJsonArray itens;
    // As compact JSON an item takes about 286 bytes, so 1,700 of them come to some 486 KB.
    for (int i = 0; i < 1700; ++i)
        itens.append(QJsonObject{{"Id", QString::number(i).rightJustified(32, '0')},
                                 {"Name", QStringLiteral("Título número %1").arg(i)},
                                 {"Overview", QString(200, QLatin1Char('s'))}});
    const QJsonObject entrada{{"Items", itens}};
    bench::concluir(ApiCache::gravar(QStringLiteral("bench|/Users/u/Items|"), entrada));
    // The entry just written is the folder's one file, so its size on disk is the one reported.
    const qint64 tamanhoEntrada = QDir(pasta).entryInfoList(QDir::Files).value(0).size();

    QList<double> leituras;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        const auto lido = bench::concluir(ApiCache::ler(QStringLiteral("bench|/Users/u/Items|")));
        leituras.append(relogio.nsecsElapsed() / 1e6);
        if (!lido)
            return 1;
    }

    // 5,000 files of 12,583 bytes (60 MiB), of many ages under 7 days.
    QDir(pasta).removeRecursively();
    // The removal above took the folder itself too, and opening a file does not create it.
    QDir().mkpath(pasta);
    const QByteArray bloco(12583, 'x');
    const QDateTime agora = QDateTime::currentDateTime();
    // File i is i minutes old: the last, 4999, is about 3.5 days old.
    for (int i = 0; i < 5000; ++i) {
        QFile arquivo(QDir(pasta).filePath(QStringLiteral("%1.json").arg(i, 0, 16)));
        if (!arquivo.open(QIODevice::WriteOnly))
            return 1;
        arquivo.write(bloco);
        // Bytes still buffered would be written at close and set the modification time back to
        // now.
        arquivo.flush();
        arquivo.setFileTime(agora.addSecs(-i * 60), QFileDevice::FileModificationTime);
    }
    QElapsedTimer relogio;
    relogio.start();
    bench::concluir(ApiCache::limpar());
    const double limpeza = relogio.nsecsElapsed() / 1e6;
    qint64 resta = 0;
    for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files))
        resta += info.size();

    std::printf("cached read of a %lld-byte entry, median of %d: %.2f ms (goal < 5 ms)\n", tamanhoEntrada, repeticoes,
                mediana(leituras));
    std::printf("trim of 5000 files (60 MiB) to %.1f MiB: %.0f ms (goal < 1 s)\n", resta / 1048576.0, limpeza);
    return 0;
}
