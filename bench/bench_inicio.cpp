// Whole-process start-up figures of the real program: from starting the
// process to the first frame of the start gate (no token: it goes on to the
// activation), against its floor, a bare Qt Quick window that loads libmpv
// first (pisos/piso_janela --mpv), the two taken in turns on the same cores;
// and to the first frame after the gate shows the home screen (a sign-in
// token in the keyring). Run inside a D-Bus session with the keyring and an
// X display:
//
//     dbus-run-session -- scripts/with-keyring.sh build/bench/bench_inicio [runs]
//
// The token already stored, if any, is put back at the end.

#include "Fixados.h"
#include "ProgramaAcompanhado.h"
#include "Razao.h"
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
    const auto [comando, argumentos] = bench::fixado(QStringLiteral(TELVIO_PROGRAMA));
    if (!programa.iniciar(comando, argumentos))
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

// The floor's first frame, from starting its process.
qint64 medirPiso()
{
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    bench::ProgramaAcompanhado piso(ambiente);
    const auto [comando, argumentos] = bench::fixado(QStringLiteral(TELVIO_PISO_JANELA), {QStringLiteral("--mpv")});
    if (!piso.iniciar(comando, argumentos))
        return -1;
    return piso.ms(piso.esperar(bench::quadroDesenhado));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    const int execucoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const std::optional<QString> anterior = bench::concluir(Cofre::ler(nomeToken));

    bench::Comparacao comparacao;
    bench::concluir(Cofre::apagar(nomeToken));
    medirPiso(); // the first start of each reads the libraries from disk
    medir(false);
    for (int i = 0; i < execucoes; ++i) {
        // In turns, each pair starting with the other one.
        qint64 piso = -1;
        if (i % 2 == 1)
            piso = medirPiso();
        const qint64 programa = medir(false).primeiroQuadro;
        if (i % 2 == 0)
            piso = medirPiso();
        std::printf("run %d: program %lld ms, floor %lld ms\n", i + 1, static_cast<long long>(programa),
                    static_cast<long long>(piso));
        comparacao.adicionar(double(programa), double(piso));
    }

    std::vector<qint64> home;
    bench::concluir(Cofre::gravar(nomeToken, QStringLiteral("token-do-benchmark")));
    for (int i = 0; i < execucoes; ++i)
        home.push_back(medir(true).home);

    if (anterior)
        bench::concluir(Cofre::gravar(nomeToken, *anterior));
    else
        bench::concluir(Cofre::apagar(nomeToken));

    std::printf("runs: %d, on cores %s\n", execucoes, qPrintable(bench::nucleos()));
    comparacao.imprimir("process start to first frame of the start gate, against a bare window after loading libmpv",
                        "ms", 1.15);
    std::printf("process start to first frame of the home screen: %lld ms (median)\n",
                static_cast<long long>(bench::mediana(home)));
    return 0;
}
