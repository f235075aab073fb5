// Whole-process start-up figures of the real program: from starting the
// process to the first frame of the start gate, and to the first frame after
// the gate shows the home placeholder (a sign-in token in the keyring). Run
// inside a D-Bus session with the keyring and an X display:
//
//     dbus-run-session -- scripts/with-keyring.sh build/bench/bench_inicio [runs]
//
// The token already stored, if any, is put back at the end.

#include "core/secrets/Cofre.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

using namespace telvio;

namespace {

const QString nomeToken = QStringLiteral("telvio_app_token");

struct Medida {
    qint64 primeiroQuadro = -1;
    qint64 home = -1;
};

// Starts the program and follows its traces until the wanted frame, then ends it.
Medida medir(bool esperarHome)
{
    QProcess programa;
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"),
                    QStringLiteral("qt.scenegraph.time.renderloop.debug=true;telvio.portao.debug=true"));
    ambiente.insert(QStringLiteral("TELVIO_TV"), QStringLiteral("0"));
    programa.setProcessEnvironment(ambiente);
    programa.setProcessChannelMode(QProcess::MergedChannels);

    Medida m;
    bool homeMostrada = false;
    QElapsedTimer relogio;
    QByteArray pendente;
    QObject::connect(&programa, &QProcess::readyRead, [&] {
        pendente += programa.readAll();
        qsizetype fim;
        while ((fim = pendente.indexOf('\n')) >= 0) {
            const QByteArray linha = pendente.left(fim);
            pendente.remove(0, fim + 1);
            if (linha.contains("the gate shows") && linha.contains("Home"))
                homeMostrada = true;
            if (linha.contains("frame rendered")) {
                if (m.primeiroQuadro < 0)
                    m.primeiroQuadro = relogio.elapsed();
                if (homeMostrada && m.home < 0)
                    m.home = relogio.elapsed();
            }
        }
        if (m.primeiroQuadro >= 0 && (!esperarHome || m.home >= 0))
            programa.terminate();
    });
    relogio.start();
    programa.start(QStringLiteral(TELVIO_PROGRAMA), {});
    if (!programa.waitForStarted(10000))
        return m;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &programa, &QProcess::kill);
    limite.start(30000);
    programa.waitForFinished(35000);
    while (programa.state() != QProcess::NotRunning)
        QCoreApplication::processEvents();
    return m;
}

// Helpers take their targets as parameters: a capturing lambda coroutine
// would outlive its captures.
template <typename T>
QCoro::Task<void> guardarEm(QCoro::Task<T> tarefa, std::optional<T>* valor, bool* fim)
{
    *valor = co_await std::move(tarefa);
    *fim = true;
}

QCoro::Task<void> marcarFim(QCoro::Task<void> tarefa, bool* fim)
{
    co_await std::move(tarefa);
    *fim = true;
}

template <typename T>
T esperarTarefa(QCoro::Task<T> tarefa)
{
    std::optional<T> valor;
    bool fim = false;
    guardarEm(std::move(tarefa), &valor, &fim);
    while (!fim)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::move(*valor);
}

void esperarVazio(QCoro::Task<void> tarefa)
{
    bool fim = false;
    marcarFim(std::move(tarefa), &fim);
    while (!fim)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

qint64 mediana(std::vector<qint64> v)
{
    v.erase(std::remove(v.begin(), v.end(), -1), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const std::optional<QString> anterior = esperarTarefa(Cofre::ler(nomeToken));

    std::vector<qint64> portao;
    esperarVazio(Cofre::apagar(nomeToken));
    for (int i = 0; i < execucoes; ++i)
        portao.push_back(medir(false).primeiroQuadro);

    std::vector<qint64> home;
    esperarVazio(Cofre::gravar(nomeToken, QStringLiteral("token-do-benchmark")));
    for (int i = 0; i < execucoes; ++i)
        home.push_back(medir(true).home);

    if (anterior)
        esperarVazio(Cofre::gravar(nomeToken, *anterior));
    else
        esperarVazio(Cofre::apagar(nomeToken));

    std::printf("runs: %d\n", execucoes);
    std::printf("process start to first frame of the start gate: %lld ms (median)\n",
                static_cast<long long>(mediana(portao)));
    std::printf("process start to first frame of the home placeholder: %lld ms (median)\n",
                static_cast<long long>(mediana(home)));
    return 0;
}
