// The local demo service: the fake backend and media server of the tests,
// serving a generated catalogue, so the program can be run on this machine.
#include "fakes/AtualizacaoFalsa.h"
#include "fakes/BackendFalso.h"
#include "fakes/JellyfinFalso.h"
#include "support/CertificadoLocal.h"
#include "support/ChavesAtualizacao.h"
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
    QCommandLineOption chaveAtualizacao(QStringLiteral("update-key"),
                                        QStringLiteral("Ed25519 private key (PEM) that signs the update feed; with "
                                                       "TELVIO_DEMO_ATUALIZACAO=opcional|obrigatoria the service serves "
                                                       "https and offers an update."),
                                        QStringLiteral("file"));
    parser.addOption(porta);
    parser.addOption(midia);
    parser.addOption(chaveAtualizacao);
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
    // An update offer needs https: the program downloads only from its
    // service's host over TLS. The certificate's path goes to the launcher.
    const QString modoAtualizacao = qEnvironmentVariable("TELVIO_DEMO_ATUALIZACAO");
    QTemporaryDir pastaCertificado;
    telvio::testes::CertificadoLocal certificado;
    std::optional<telvio::testes::ChavesAtualizacao> chaves;
    if (!modoAtualizacao.isEmpty()) {
        if (modoAtualizacao != QLatin1String("opcional") && modoAtualizacao != QLatin1String("obrigatoria")) {
            QTextStream(stderr) << "TELVIO_DEMO_ATUALIZACAO must be opcional or obrigatoria\n";
            return 1;
        }
        chaves = telvio::testes::ChavesAtualizacao::dePem(parser.value(chaveAtualizacao));
        certificado = telvio::testes::criarCertificado(pastaCertificado.path());
        if (!chaves || !certificado.valido()) {
            QTextStream(stderr) << "an update demo needs --update-key with an Ed25519 PEM key, and openssl\n";
            return 1;
        }
    }
    const bool ouvindo = certificado.valido()
                             ? backend.servidor().iniciarTls(certificado.certificado, certificado.chave, parser.value(porta).toUShort())
                             : backend.iniciar(parser.value(porta).toUShort());
    if (!ouvindo) {
        QTextStream(stderr) << "could not listen on the requested port\n";
        return 1;
    }
    if (chaves) {
        // One minor version above this build; required when the signed minimum is that version too.
        const QStringList partes = QStringLiteral(TELVIO_VERSION).split(QLatin1Char('.'));
        const QString oferta = QStringLiteral("%1.%2.0").arg(partes.value(0).toInt()).arg(partes.value(1).toInt() + 1);
        const auto minima = modoAtualizacao == QLatin1String("obrigatoria") ? std::optional<QString>(oferta) : std::nullopt;
        telvio::fakes::AtualizacaoFalsa::servir(
            backend.servidor(), chaves->feed(telvio::fakes::AtualizacaoFalsa::campos(backend.servidor(), oferta), minima));
    }
    // The e-mail codes go to the terminal, so a user can sign in by e-mail too.
    backend.aoEnviarCodigo([](const QString& email, const QString& codigo) {
        QTextStream(stderr) << "e-mail code for " << email << ": " << codigo << Qt::endl;
    });
    // Every request to the log (its path only), for whoever watches the service.
    QObject::connect(&backend.servidor(), &telvio::fakes::ServidorFalso::pedidoRecebido,
                     [](const telvio::fakes::PedidoRecebido& pedido) {
                         QTextStream(stdout) << "request " << pedido.metodo << ' ' << pedido.caminho << Qt::endl;
                     });
    // The media server's requests too, told apart by their prefix.
    QObject::connect(&jellyfin.servidor(), &telvio::fakes::ServidorFalso::pedidoRecebido,
                     [](const telvio::fakes::PedidoRecebido& pedido) {
                         QTextStream(stdout) << "media request " << pedido.metodo << ' ' << pedido.caminho << Qt::endl;
                     });
    backend.servidor().rota("GET", QStringLiteral("/saude"), [](const telvio::fakes::PedidoRecebido&) {
        return telvio::fakes::RespostaFalsa::json(R"({"ok":true})");
    });
    // The first line tells the launcher where the service listens; the
    // second, with an update offer, the certificate to trust.
    QTextStream(stdout) << backend.url().toString() << Qt::endl;
    if (certificado.valido())
        QTextStream(stdout) << certificado.certificado << Qt::endl;
    return app.exec();
}
