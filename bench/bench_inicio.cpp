// Whole-process start-up figures of the real program: from starting the
// process to the first frame of the start gate, and to the first frame after
// the gate shows the home screen (a sign-in token in the keyring). Run
// inside a D-Bus session with the keyring and an X display:
//
//     dbus-run-session -- scripts/with-keyring.sh build/bench/bench_inicio [runs]
//
// The token already stored, if any, is put back at the end.

#include "ProgramaAcompanhado.h"
#include "jellyfin/Aguardar.h"
#include "core/secrets/Cofre.h"

#include <QCoreApplication>
#include <cstdio>
#include <optional>
#include <vector>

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
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"),
                    QStringLiteral("qt.scenegraph.time.renderloop.debug=true;telvio.portao.debug=true"));
    ambiente.insert(QStringLiteral("TELVIO_TV"), QStringLiteral("0"));
    bench::ProgramaAcompanhado programa(ambiente);
    Medida m;
    if (!programa.iniciar(QStringLiteral(TELVIO_PROGRAMA)))
        return m;
    m.primeiroQuadro = programa.ms(programa.esperar(bench::quadroDesenhado));
    if (esperarHome) {
        const int homeMostrada = programa.esperar(
            [](const QByteArray& linha) { return linha.contains("the gate shows") && linha.contains("Home"); });
        if (homeMostrada >= 0)
            m.home = programa.ms(programa.esperar(bench::quadroDesenhado, homeMostrada + 1));
    }
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const std::optional<QString> anterior = bench::concluir(Cofre::ler(nomeToken));

    std::vector<qint64> portao;
    bench::concluir(Cofre::apagar(nomeToken));
    for (int i = 0; i < execucoes; ++i)
        portao.push_back(medir(false).primeiroQuadro);

    std::vector<qint64> home;
    bench::concluir(Cofre::gravar(nomeToken, QStringLiteral("token-do-benchmark")));
    for (int i = 0; i < execucoes; ++i)
        home.push_back(medir(true).home);

    if (anterior)
        bench::concluir(Cofre::gravar(nomeToken, *anterior));
    else
        bench::concluir(Cofre::apagar(nomeToken));

    std::printf("runs: %d\n", execucoes);
    std::printf("process start to first frame of the start gate: %lld ms (median)\n",
                static_cast<long long>(bench::mediana(portao)));
    std::printf("process start to first frame of the home screen: %lld ms (median)\n",
                static_cast<long long>(bench::mediana(home)));
    return 0;
}
