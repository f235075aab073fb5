// The local demo service: the fake backend and media server of the tests,
// serving a generated catalogue, so the program can be run on this machine.
#include "fakes/BackendFalso.h"
#include "fakes/JellyfinFalso.h"
#include "support/MidiaGerada.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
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
    jellyfin.adicionarAnimes();
    if (!parser.isSet(midia) && !jellyfin.iniciar())
        return 1;
    // Every film and episode plays a short real video: two audio languages,
    // a subtitle track, an intro and a credits segment.
    QTemporaryDir pastaMidia;
    if (!parser.isSet(midia) && pastaMidia.isValid()) {
        telvio::testes::VideoDeTeste filme;
        filme.segundos = 12;
        filme.legenda = QStringLiteral("Legenda de demonstração");
        telvio::testes::VideoDeTeste episodio = filme;
        episodio.segundos = 8;
        const QString arquivoFilme = telvio::testes::gerarVideo(pastaMidia.path(), QStringLiteral("filme"), filme);
        const QString arquivoEpisodio = telvio::testes::gerarVideo(pastaMidia.path(), QStringLiteral("episodio"), episodio);
        if (arquivoFilme.isEmpty() || arquivoEpisodio.isEmpty())
            QTextStream(stderr) << "ffmpeg could not make the demo videos; the catalogue has none\n";
        for (const QString& id : jellyfin.videos()) {
            const bool ehEpisodio = jellyfin.item(id).value(QStringLiteral("Type")).toString() == QLatin1String("Episode");
            const QString arquivo = ehEpisodio ? arquivoEpisodio : arquivoFilme;
            if (!arquivo.isEmpty())
                jellyfin.anexarArquivo(id, arquivo, ehEpisodio ? episodio.segundos : filme.segundos);
        }
    }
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
