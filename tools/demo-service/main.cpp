// The local demo service: the fake backend and media server of the tests,
// serving a generated catalogue, so the program can be run on this machine.
#include "fakes/BackendFalso.h"
#include "fakes/JellyfinFalso.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption porta(QStringLiteral("port"), QStringLiteral("Port of the service (0: any free one)."),
                             QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption midia(QStringLiteral("media-url"), QStringLiteral("Media server the sessions name (default: the fake one this service starts)."),
                             QStringLiteral("url"), QStringLiteral("http://127.0.0.1:8096"));
    parser.addOption(porta);
    parser.addOption(midia);
    parser.process(app);

    // One account with two profiles; an activation code confirms itself a few seconds after it is shown.
    telvio::fakes::BackendFalso backend;
    // The media server the sessions name, unless another one is given.
    telvio::fakes::JellyfinFalso jellyfin;
    if (!parser.isSet(midia) && !jellyfin.iniciar())
        return 1;
    backend.modoDemo(parser.isSet(midia) ? parser.value(midia) : jellyfin.url().toString());
    for (const auto& perfil : backend.perfis())
        jellyfin.aceitarToken(perfil.tokenMidia, perfil.usuarioMidia);
    if (!backend.iniciar(parser.value(porta).toUShort())) {
        QTextStream(stderr) << "could not listen on the requested port\n";
        return 1;
    }
    backend.servidor().rota("GET", QStringLiteral("/saude"), [](const telvio::fakes::PedidoRecebido&) {
        return telvio::fakes::RespostaFalsa::json(R"({"ok":true})");
    });
    // The first line tells the launcher where the service listens.
    QTextStream(stdout) << backend.url().toString() << Qt::endl;
    return app.exec();
}
