// Resident memory while a 1 GB video is downloaded: the body goes to disk as it
// arrives, so the growth must stay far below the file's size (goal: 50 MB).
// The file is served by the fake media server from a sparse file.
#include "MemoriaDoProcesso.h"
#include "core/backend/MediaSession.h"
#include "core/downloads/DownloadManager.h"
#include "core/media/JfItem.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/ServidorFalso.h"
#include "support/Concluir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

using namespace telvio;

// Measures how far this process's resident memory climbs above a baseline taken just before the
// download. The fake server runs in the same process, so whatever it holds while serving the file
// counts too.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const qint64 tamanho = 1024LL * 1024 * 1024;
    const QString origem = dir.filePath(QStringLiteral("origem.bin"));
    {
        // Resizing extends the file without writing its bytes, and the inner scope closes it
        // before the server is given its path.
        QFile f(origem);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(tamanho))
            return 1;
    }

    fakes::ServidorFalso servidor;
    servidor.iniciar();
    fakes::DownloadsFalsos downloads(servidor, [](const QString&) { return true; });
    downloads.servirArquivo(QStringLiteral("grande1"), origem);

    auto& dm = DownloadManager::instance();
    dm.usarPasta(dir.filePath(QStringLiteral("downloads")));
    // The free-space query is answered with no figure, so the real disk is not consulted.
    dm.usarEspacoLivre([](QString) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });

    JfItem item;
    // Must equal the id the source file is served under above.
    item.id = QStringLiteral("grande1");
    item.name = QStringLiteral("Grande");
    item.type = QStringLiteral("Movie");

    qint64 pico = 0;
    QTimer amostra;
    // The timer fires only while the event loop runs, so samples come during the wait below; a
    // spike shorter than 50 ms can fall between two.
    QObject::connect(&amostra, &QTimer::timeout, [&] { pico = std::max(pico, bench::kibDoStatus("VmRSS:")); });
    amostra.start(50);

    const qint64 antes = bench::kibDoStatus("VmRSS:");
    QElapsedTimer relogio;
    relogio.start();
    testes::concluir(dm.download(MediaSession{servidor.url().toString(), QStringLiteral("u"), QStringLiteral("t")}, item,
                                 servidor.url().resolved(QUrl(QStringLiteral("/sem-poster")))),
                     600000);
    const double segundos = relogio.elapsed() / 1000.0;
    // One last reading catches growth since the latest tick.
    pico = std::max(pico, bench::kibDoStatus("VmRSS:"));

    // The readings are in KiB: a rise from 40960 to 51200 prints as 10 MiB.
    QTextStream(stdout) << "downloaded " << tamanho / (1024 * 1024) << " MiB in " << segundos << " s ("
                        << (tamanho / (1024.0 * 1024.0)) / segundos << " MiB/s)\n"
                        << "resident memory growth: " << (pico - antes) / 1024.0 << " MiB (goal: under 50 MB)\n";
    return 0;
}
