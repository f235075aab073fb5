// The local demo service: the fake backend and media server of the tests,
// serving a generated catalogue, so the program can be run on this machine.
#include "fakes/JellyfinFalso.h"
#include "fakes/ServidorFalso.h"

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
    parser.addOption(porta);
    parser.process(app);

    telvio::fakes::ServidorFalso servico;
    if (!servico.iniciar(parser.value(porta).toUShort())) {
        QTextStream(stderr) << "could not listen on the requested port\n";
        return 1;
    }
    servico.rota("GET", QStringLiteral("/saude"), [](const telvio::fakes::PedidoRecebido&) {
        return telvio::fakes::RespostaFalsa::json(R"({"ok":true})");
    });
    // The first line tells the launcher where the service listens.
    QTextStream(stdout) << servico.url().toString() << Qt::endl;
    // The media server, on a port of its own; it accepts its default token.
    telvio::fakes::JellyfinFalso midia;
    if (!midia.iniciar())
        return 1;
    QTextStream(stdout) << "jellyfin " << midia.url().toString() << Qt::endl;
    return app.exec();
}
