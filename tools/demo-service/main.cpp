// The local demo service: the fake backend and media server of the tests,
// serving a generated catalogue, so the program can be run on this machine.
#include "CatalogoDemo.h"
#include "MidiaDemo.h"
#include "fakes/AtualizacaoFalsa.h"
#include "fakes/BackendFalso.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/JellyfinFalso.h"
#include "fakes/CertificadoLocal.h"
#include "fakes/ChavesAtualizacao.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

int main(int argc, char* argv[])
{
    // Posters and logos carry the titles' names, and text needs a GUI
    // application; the service never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    QCommandLineOption cacheMidia(QStringLiteral("media-cache"),
                                  QStringLiteral("Folder that keeps the demo's generated film (default: demo-media beside this program)."),
                                  QStringLiteral("dir"));
    QCommandLineOption curtos(QStringLiteral("short-films"),
                              QStringLiteral("Every film and episode lasts 12 s instead of a few minutes (the end-to-end walk)."));
    QCommandLineOption confirmacao(QStringLiteral("activation-confirm-ms"),
                                   QStringLiteral("How long after it is handed out an activation code confirms itself (default 4000)."),
                                   QStringLiteral("ms"));
    parser.addOption(porta);
    parser.addOption(confirmacao);
    parser.addOption(midia);
    parser.addOption(chaveAtualizacao);
    parser.addOption(cacheMidia);
    parser.addOption(curtos);
    parser.process(app);

    // One account with two profiles; an activation code confirms itself a few seconds after it is shown.
    telvio::fakes::BackendFalso backend;
    // The media server the sessions name, unless another one is given. It
    // keeps what the program writes (my list, watched marks, resume points)
    // for the run, so the rows change as the user watches.
    telvio::fakes::JellyfinFalso jellyfin;
    jellyfin.guardarDadosDoUsuario = true;
    jellyfin.adicionarAnimes();
    telvio::demo::enfeitarCatalogo(jellyfin);
    if (!parser.isSet(midia) && !jellyfin.iniciar())
        return 1;
    // Downloads come at a pace the downloads screen can show.
    telvio::fakes::DownloadsFalsos downloads(jellyfin.servidor(), [&backend](const QString& token) {
        const auto& perfis = backend.perfis();
        return std::any_of(perfis.begin(), perfis.end(), [&token](const auto& p) { return !token.isEmpty() && p.tokenMidia == token; });
    });
    // Every film and episode plays one real video of a few minutes (two audio
    // languages, a subtitle track, an intro and a credits segment), directly,
    // converted for a lower quality, or downloaded. It is made once, beside
    // the service's own binary.
    if (!parser.isSet(midia)) {
        const QString pasta = parser.isSet(cacheMidia) ? parser.value(cacheMidia)
                                                       : QCoreApplication::applicationDirPath() + QStringLiteral("/demo-media");
        const auto filme = telvio::demo::midiaDemo(pasta, parser.isSet(curtos) ? 12 : 320);
        if (!filme)
            QTextStream(stderr) << "ffmpeg could not make the demo's film; the catalogue has none\n";
        if (filme)
            jellyfin.pastaConversoes = filme->conversoes;
        for (const QString& id : filme ? jellyfin.videos() : QStringList()) {
            jellyfin.anexarArquivo(id, filme->arquivo, filme->segundos);
            downloads.servirArquivo(id, filme->arquivo);
        }
        if (filme)
            downloads.bytesPorSegundo = std::max<qint64>(64 * 1024, QFileInfo(filme->arquivo).size() / 15);
    }
    backend.modoDemo(parser.isSet(midia) ? parser.value(midia) : jellyfin.url().toString());
    if (parser.isSet(confirmacao))
        backend.confirmarAutomaticamente(parser.value(confirmacao).toInt());
    for (const auto& perfil : backend.perfis())
        jellyfin.aceitarToken(perfil.tokenMidia, perfil.usuarioMidia);
    // An update offer needs https: the program downloads only from its
    // service's host over TLS. The certificate's path goes to the launcher.
    const QString modoAtualizacao = qEnvironmentVariable("TELVIO_DEMO_ATUALIZACAO");
    QTemporaryDir pastaCertificado;
    telvio::fakes::CertificadoLocal certificado;
    std::optional<telvio::fakes::ChavesAtualizacao> chaves;
    if (!modoAtualizacao.isEmpty()) {
        if (modoAtualizacao != QLatin1String("opcional") && modoAtualizacao != QLatin1String("obrigatoria")) {
            QTextStream(stderr) << "TELVIO_DEMO_ATUALIZACAO must be opcional or obrigatoria\n";
            return 1;
        }
        chaves = telvio::fakes::ChavesAtualizacao::dePem(parser.value(chaveAtualizacao));
        certificado = telvio::fakes::criarCertificado(pastaCertificado.path());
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
    // A profile made in the program gets its media-server token at once.
    QObject::connect(&backend.servidor(), &telvio::fakes::ServidorFalso::pedidoRecebido,
                     [&backend, &jellyfin](const telvio::fakes::PedidoRecebido& pedido) {
                         QTextStream(stdout) << "request " << pedido.metodo << ' ' << pedido.caminho << Qt::endl;
                         for (const auto& perfil : backend.perfis())
                             jellyfin.aceitarToken(perfil.tokenMidia, perfil.usuarioMidia);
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
