/*
 * Runs Updater::check() and Updater::downloadAndInstall() against a local TLS server, with
 * timeouts driven by a clock that moves only when a test advances it. Environment variables set in
 * initTestCase() lead the updater to the server, to a private temporary folder and to a record
 * file. Each test places its replies in m_feed and m_instalador, which the server's interceptor
 * reads at every request, and init() resets them before each row. A started installer shows as a
 * line in the record and a code in m_encerramentos; a refused one must leave neither, and no file.
 */
#include "support/ProgramaDeTestes.h"
#include "core/updater/ChaveAtualizacao.h"
#include "core/updater/Updater.h"
#include "fakes/AtualizacaoFalsa.h"
#include "fakes/ServidorFalso.h"
#include "fakes/CertificadoLocal.h"
#include "fakes/ChavesAtualizacao.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::AtualizacaoFalsa;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;

// The updater's network steps against the fake service over TLS: the check
// of the signed feed, and the download that either starts the installer or
// leaves nothing behind.
class TstUpdaterRede : public QObject {
    Q_OBJECT
    QTemporaryDir m_pasta;
    fakes::ServidorFalso m_servidor;
    fakes::ChavesAtualizacao m_chaves;
    // Held by pointer so that each row gets a new clock, with no time or alarms carried over from
    // the row before.
    std::unique_ptr<testes::RelogioManual> m_relogio;
    // While it is empty the interceptor passes on the feed request without an answer of its own.
    std::optional<RespostaFalsa> m_feed;
    // A function and not a stored reply, because some replies read from a device, and every
    // request needs one that starts at its beginning.
    std::function<RespostaFalsa()> m_instalador;
    // The exit codes the updater asked for, in order. An empty list means that it never tried to
    // close the program.
    QList<int> m_encerramentos;

    // It lies beside the temporary folder and not in it, so that the checks for an empty folder
    // are not disturbed.
    QString registro() const { return m_pasta.filePath(QStringLiteral("registro.jsonl")); }
    QString temporaria() const { return m_pasta.filePath(QStringLiteral("tmp")); }

    QJsonObject campos(const QString& versao = QStringLiteral("1.4.0")) const
    {
        return AtualizacaoFalsa::campos(m_servidor, versao);
    }
    static QByteArray corpo(const QJsonObject& feed) { return QJsonDocument(feed).toJson(QJsonDocument::Compact); }

    // Builds the offer by hand, so the download tests depend neither on the feed nor on its
    // signature. The values follow the member order of UpdateInfo.
    UpdateInfo oferta() const
    {
        const QJsonObject c = campos();
        return {c.value(QStringLiteral("version")).toString(), c.value(QStringLiteral("url")).toString(), true,
                c.value(QStringLiteral("sha256")).toString(), std::nullopt};
    }

    // An installer a previous attempt left under the same name.
    static void plantarAntigo(const QString& caminho)
    {
        // A failing check in here returns only from this helper: the failure is recorded, but the
        // calling test goes on.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("um instalador de antes");
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3.0"));
        const auto& certificado = fakes::certificadoLocal();
        QVERIFY2(certificado.valido(), "openssl is needed for the TLS fake");
        QVERIFY(QDir().mkpath(temporaria()));
        qputenv("TMPDIR", temporaria().toLocal8Bit());
        // Qt takes the temporary folder from TMPDIR on Unix. If the redirection had no effect, the
        // tests would plant files in the real folder and expect to find it empty, so the run stops
        // here.
        QVERIFY(QDir::tempPath() == temporaria());
        QVERIFY(m_servidor.iniciarTls(certificado.certificado, certificado.chave));
        qputenv("TELVIO_SERVICE_URL", m_servidor.url().toString().toUtf8());
        qputenv("TELVIO_REGISTRO_INSTALADOR", registro().toLocal8Bit());
        // The lambda looks at the members when a request arrives, so a test changes the answer
        // just by assigning to them. An empty result hands the request back to the server's own
        // handling.
        m_servidor.interceptar([this](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (p.caminho == QLatin1String(AtualizacaoFalsa::caminhoFeed))
                return m_feed;
            if (p.caminho == QLatin1String(AtualizacaoFalsa::caminhoInstalador) && m_instalador)
                return m_instalador();
            return std::nullopt;
        });
        // Takes the place of closing the program, so a successful installation leaves a code in
        // the list and the test run goes on.
        detail::definirEncerramentoAtualizacao([this](int codigo) { m_encerramentos.append(codigo); });
    }
    void cleanupTestCase()
    {
        // The function set earlier holds a pointer to this object and must not outlive it.
        detail::definirEncerramentoAtualizacao({});
        fakes::ChavesAtualizacao::desinstalar();
    }
    void init()
    {
        m_relogio = std::make_unique<testes::RelogioManual>();
        // Installed again for each row, since semChaveNaoHaPedido() leaves the updater without a
        // key.
        m_chaves.instalar();
        m_servidor.limparPedidos();
        m_feed.reset();
        m_instalador = [] { return RespostaFalsa::texto(AtualizacaoFalsa::instalador(), 200, "application/octet-stream"); };
        m_encerramentos.clear();
        // The record is a file and survives from row to row; an old line would count as a second
        // start.
        QFile::remove(registro());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3.0"));
    }
    // Without this, init() would build the new clock while the old one still exists, because
    // make_unique runs before the assignment frees the previous object.
    void cleanup() { m_relogio.reset(); }

    void check_data()
    {
        QTest::addColumn<RespostaFalsa>("resposta");
        QTest::addColumn<QString>("instalada");
        QTest::addColumn<QString>("esperado");   // "nenhuma", "opcional" or "obrigatoria"
        const auto json = [](const QJsonObject& feed, int status = 200) { return RespostaFalsa::json(corpo(feed), status); };
        // Qt calls this function before init(), so the key may not be installed yet. Signing does
        // not need that; only the verification in check() does.
        const QJsonObject assinado = m_chaves.feed(campos());
        QTest::newRow("opcional") << json(assinado) << "1.3.0" << "opcional";
        // The body is the same valid, signed feed as in the first row, so the status alone has to
        // be enough to refuse it.
        QTest::newRow("status 404") << json(assinado, 404) << "1.3.0" << "nenhuma";
        QTest::newRow("status 500") << json(assinado, 500) << "1.3.0" << "nenhuma";
        QTest::newRow("não é JSON") << RespostaFalsa::json("<html>") << "1.3.0" << "nenhuma";
        QTest::newRow("JSON que não é objeto") << RespostaFalsa::json("[1,2]") << "1.3.0" << "nenhuma";
        // Without a character set a text reply is Latin-1: the UTF-8 notes
        // read differently and the signature no longer matches.
        QTest::newRow("texto sem charset é Latin-1")
            << RespostaFalsa::texto(corpo(assinado), 200, "text/plain") << "1.3.0" << "nenhuma";
        QTest::newRow("texto com charset UTF-8")
            << RespostaFalsa::texto(corpo(assinado), 200, "text/plain; charset=utf-8") << "1.3.0" << "opcional";
        QJsonObject semAssinatura = assinado;
        semAssinatura.remove(QStringLiteral("assinatura"));
        QTest::newRow("sem assinatura") << json(semAssinatura) << "1.3.0" << "nenhuma";
        // The version is changed after signing. As 9.9.9 it would be newer than the installed one,
        // so nothing but the signature stops it.
        QJsonObject alterado = assinado;
        alterado.insert(QStringLiteral("version"), QStringLiteral("9.9.9"));
        QTest::newRow("assinatura inválida") << json(alterado) << "1.3.0" << "nenhuma";
        // From here to the installer outside the host, the fields are changed first and then
        // signed. The signature holds, and each row reaches the check of the field itself.
        QJsonObject versaoNumero = campos();
        versaoNumero.insert(QStringLiteral("version"), 140);
        QTest::newRow("version não é texto") << json(m_chaves.feed(versaoNumero)) << "1.3.0" << "nenhuma";
        QJsonObject notasNumero = campos();
        notasNumero.insert(QStringLiteral("notes"), 1);
        QTest::newRow("notes não é texto") << json(m_chaves.feed(notasNumero)) << "1.3.0" << "nenhuma";
        QJsonObject semUrl = campos();
        semUrl.remove(QStringLiteral("url"));
        QTest::newRow("sem url") << json(m_chaves.feed(semUrl)) << "1.3.0" << "nenhuma";
        // One digit short of the 64 that a SHA-256 digest has in hexadecimal; the next row has the
        // right length but the wrong characters.
        QJsonObject curto = campos();
        curto.insert(QStringLiteral("sha256"), curto.value(QStringLiteral("sha256")).toString().left(63));
        QTest::newRow("digest curto") << json(m_chaves.feed(curto)) << "1.3.0" << "nenhuma";
        QJsonObject naoHex = campos();
        naoHex.insert(QStringLiteral("sha256"), QString(64, QLatin1Char('g')));
        QTest::newRow("digest não hexadecimal") << json(m_chaves.feed(naoHex)) << "1.3.0" << "nenhuma";
        QJsonObject foraDoHost = campos();
        foraDoHost.insert(QStringLiteral("url"), QStringLiteral("https://example.com/TelvioPlusSetup.exe"));
        QTest::newRow("instalador fora do host") << json(m_chaves.feed(foraDoHost)) << "1.3.0" << "nenhuma";
        // The offer stays 1.4.0 while the installed version changes: equal gives nothing, and
        // 1.5.0 must not be taken back to 1.4.0.
        QTest::newRow("não é mais nova") << json(assinado) << "1.4.0" << "nenhuma";
        QTest::newRow("rebaixamento") << json(assinado) << "1.5.0" << "nenhuma";
        // The update is mandatory only when the installed version is below the minimum. 1.3.0 is
        // not below 1.3.0, but it is below 1.3.1 in the next row.
        QTest::newRow("mínima 1.3.0: opcional") << json(m_chaves.feed(campos(), QStringLiteral("1.3.0"))) << "1.3.0" << "opcional";
        QTest::newRow("mínima 1.3.1: obrigatória") << json(m_chaves.feed(campos(), QStringLiteral("1.3.1"))) << "1.3.0" << "obrigatoria";
        // 1.4 would be above the installed 1.3.0, but it lacks the third part and counts as no
        // minimum. The update itself is still offered.
        QTest::newRow("mínima de duas partes: opcional") << json(m_chaves.feed(campos(), QStringLiteral("1.4"))) << "1.3.0" << "opcional";
        // Both 1.3.1 and 1.3.2 are above the installed version, so the result can be "opcional"
        // only if the minimum is dropped for its signature.
        QJsonObject minimaForjada = m_chaves.feed(campos(), QStringLiteral("1.3.1"));
        minimaForjada.insert(QStringLiteral("versaoMinima"), QStringLiteral("1.3.2"));
        QTest::newRow("mínima com assinatura de outra") << json(minimaForjada) << "1.3.0" << "opcional";
        // A minimum does not create an offer: the feed brings 1.4.0, which is already installed,
        // even though 1.5.0 is demanded.
        QTest::newRow("mínima 1.5.0 sem versão nova") << json(m_chaves.feed(campos(), QStringLiteral("1.5.0"))) << "1.4.0" << "nenhuma";
        // A signed feed padded with blanks past the size a reply may have:
        // refused by its length, and chunked by its bytes; just below it reads.
        const auto preenchido = [&](qint64 tamanho, bool emPedacos) {
            QByteArray texto = corpo(assinado);
            // Blanks after the object mean nothing in JSON, so the padded feed still parses and
            // verifies, and size is the only difference. tamanho must not be below the length of
            // the feed, or the count of blanks would be negative.
            texto.append(QByteArray(tamanho - texto.size(), ' '));
            RespostaFalsa r = RespostaFalsa::json(texto);
            // The two halves meet at the same index, so an odd size loses no byte: the second half
            // is one longer.
            if (emPedacos)
                r.pedacos = {{texto.left(texto.size() / 2), 0}, {texto.mid(texto.size() / 2), 0}};
            return r;
        };
        QTest::newRow("maior que o limite, com tamanho") << preenchido(net::kLimiteJson + 1, false) << "1.3.0" << "nenhuma";
        QTest::newRow("maior que o limite, em pedaços") << preenchido(net::kLimiteJson + 1, true) << "1.3.0" << "nenhuma";
        // Exactly kLimiteJson bytes are accepted and one more is refused, so the limit itself
        // belongs to the allowed range.
        QTest::newRow("no limite, em pedaços") << preenchido(net::kLimiteJson, true) << "1.3.0" << "opcional";
    }
    void check()
    {
        QFETCH(RespostaFalsa, resposta);
        QFETCH(QString, instalada);
        QFETCH(QString, esperado);
        QCoreApplication::setApplicationVersion(instalada);
        m_feed = resposta;
        const auto info = testes::concluir(Updater::check());
        // One request in every row, refused ones included: the answer was really read, and a
        // failure is not tried again.
        QCOMPARE(m_servidor.pedidosPara(QLatin1String(AtualizacaoFalsa::caminhoFeed)).size(), 1);
        // Every kind of refusal arrives as an empty result and not as an exception, so the caller
        // cannot tell the reasons apart.
        if (esperado == QLatin1String("nenhuma")) {
            QVERIFY(!info);
            return;
        }
        QVERIFY(info);
        QCOMPARE(info->obrigatoria, esperado == QLatin1String("obrigatoria"));
        QCOMPARE(info->version, QStringLiteral("1.4.0"));
        QCOMPARE(info->sha256, AtualizacaoFalsa::sha256(AtualizacaoFalsa::instalador()));
        // The accented letters also show that the reply was decoded as UTF-8.
        QCOMPARE(info->notes.value_or(QString()), QStringLiteral("Correções e melhorias."));
    }

    // The test certificate is trusted, nothing more: another self-signed
    // certificate on loopback is still refused.
    void outroCertificadoERecusado()
    {
        QTemporaryDir outraPasta;
        const auto outro = fakes::criarCertificado(outraPasta.path());
        QVERIFY(outro.valido());
        fakes::ServidorFalso impostor;
        QVERIFY(impostor.iniciarTls(outro.certificado, outro.chave));
        // Answers every GET with a valid reply, so once a connection is accepted nothing else
        // could make the request fail.
        impostor.rota("GET", QStringLiteral("/.*"), [](const PedidoRecebido&) { return RespostaFalsa::json("{}"); });
        net::Pedido pedido;
        pedido.url = impostor.url();
        // The request goes straight to net::enviar() because check() would hide the kind of
        // failure behind an empty result. The lambda turns the exception into a value, and a null
        // pointer would mean that the request succeeded.
        QCOMPARE(testes::classificar([&] {
                     try {
                         testes::concluir(net::enviar(pedido));
                     } catch (...) {
                         return std::current_exception();
                     }
                     return std::exception_ptr();
                 }()),
                 QStringLiteral("rede"));
        // The connection ended before any HTTP request was sent, so the other server learned no
        // path or header.
        QVERIFY(impostor.pedidos().isEmpty());
    }

    void digestEmMaiusculasVerificaEVemMinusculo()
    {
        // The upper-case digest is put in before signing. The signature is therefore checked over
        // the text as sent, and the digest becomes lower case only in the result.
        QJsonObject c = campos();
        c.insert(QStringLiteral("sha256"), c.value(QStringLiteral("sha256")).toString().toUpper());
        m_feed = RespostaFalsa::json(corpo(m_chaves.feed(c)));
        const auto info = testes::concluir(Updater::check());
        QVERIFY(info);
        QCOMPARE(info->sha256, AtualizacaoFalsa::sha256(AtualizacaoFalsa::instalador()));
    }

    void semChaveNaoHaPedido()
    {
        fakes::ChavesAtualizacao::desinstalar();
        // Uninstalling brings back the build's own key, if it has one. The empty key makes sure
        // that there is none in any build.
        detail::substituirChaveAtualizacao(QByteArray());
        m_feed = RespostaFalsa::json(corpo(m_chaves.feed(campos())));
        QVERIFY(!testes::concluir(Updater::check()));
        QVERIFY(m_servidor.pedidos().isEmpty());
    }

    void feedParadoAlemDe5s()
    {
        RespostaFalsa parada = RespostaFalsa::json(corpo(m_chaves.feed(campos())));
        parada.semResposta = true;
        m_feed = parada;
        // Shared, so that the result still has a place to go if a failing check leaves this
        // function while the request is running.
        auto d = std::make_shared<testes::detail::Desfecho<std::optional<UpdateInfo>>>();
        testes::detail::acompanhar(Updater::check(), d);
        // The clock may move only after the request has arrived and its alarm is set; time
        // advanced earlier would not count towards the limit.
        QTRY_COMPARE(m_servidor.pedidosPara(QLatin1String(AtualizacaoFalsa::caminhoFeed)).size(), 1);
        QVERIFY(m_relogio->temAlarmeEm(5s));
        // 4999 ms must not end the wait and one more must, which pins the limit to exactly 5 s.
        // qWait(0) lets pending events run, so an alarm that fired too early would be seen.
        m_relogio->avancar(4999ms);
        QTest::qWait(0);
        QVERIFY(!d->fim);
        m_relogio->avancar(1ms);
        QTRY_VERIFY(d->fim);
        // The timeout counts as no update: the result is there, but empty, and no error is raised.
        QVERIFY(!d->erro);
        QVERIFY(!d->valor->has_value());
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("falha");   // as testes::classificar names it
        QTest::newRow("digest errado") << "digest" << "outro:the update failed its security check";
        // A redirect is reported as a failure with its status and is not followed, even though the
        // reply names a location under the same service.
        QTest::newRow("302") << "302" << "outro:Download falhou (302)";
        QTest::newRow("404") << "404" << "outro:Download falhou (404)";
        QTest::newRow("corpo cortado") << "cortado" << "outro:Download incompleto (1000 de 2024 bytes)";
        QTest::newRow("60 s sem pedaço novo") << "parado" << "tempo";
        QTest::newRow("sem cabeçalho em 30 s") << "semcabecalho" << "tempo";
        QTest::newRow("endereço fora do host") << "fora" << "outro:the update failed its security check";
    }
    void recusas()
    {
        QFETCH(QString, caso);
        QFETCH(QString, falha);
        UpdateInfo info = oferta();
        const QString destino = Updater::destinoInstalador(info.version);
        // With an old file already in place, its absence at the end proves that the updater
        // removed it and not merely that it wrote nothing.
        plantarAntigo(destino);
        const QByteArray dados = AtualizacaoFalsa::instalador();
        std::chrono::milliseconds espera{0};
        if (caso == QLatin1String("digest")) {
            info.sha256 = AtualizacaoFalsa::sha256("outro arquivo");
        } else if (caso == QLatin1String("302") || caso == QLatin1String("404")) {
            m_instalador = [caso, this] {
                RespostaFalsa r = RespostaFalsa::vazia(caso.toInt());
                r.cabecalhos.append({"Location", m_servidor.url().toString().toUtf8() + "/outro.exe"});
                return r;
            };
        } else if (caso == QLatin1String("cortado")) {
            m_instalador = [dados] {
                RespostaFalsa r = RespostaFalsa::texto(dados.left(1000), 200, "application/octet-stream");
                r.fim = RespostaFalsa::Fim::Cortar;
                return r;
            };
        } else if (caso == QLatin1String("parado")) {
            // The buffer gets its data before it is opened, because setData() does nothing on an
            // open QBuffer. The reply gives 1000 bytes and then goes silent.
            m_instalador = [dados] {
                RespostaFalsa r;
                r.fonte = std::make_shared<QBuffer>();
                static_cast<QBuffer*>(r.fonte.get())->setData(dados);
                r.fonte->open(QIODevice::ReadOnly);
                r.limiteFonte = 1000;
                r.fim = RespostaFalsa::Fim::Parar;
                return r;
            };
            espera = 60s;
        } else if (caso == QLatin1String("semcabecalho")) {
            m_instalador = [] {
                RespostaFalsa r;
                r.semResposta = true;
                return r;
            };
            espera = 30s;
        } else if (caso == QLatin1String("fora")) {
            // The address changes after the offer was made, so the download has to check the host
            // itself and cannot rely on check() having done it.
            info.url = QStringLiteral("https://example.com/TelvioPlusSetup.exe");
        }

        QList<double> progresso;
        auto d = std::make_shared<testes::detail::Desfecho<void>>();
        testes::detail::acompanhar(Updater::downloadAndInstall(info, [&progresso](double p) { progresso.append(p); }), d);
        if (espera.count() > 0) {
            QTRY_COMPARE(m_servidor.pedidosPara(QLatin1String(AtualizacaoFalsa::caminhoInstalador)).size(), 1);
            // The 60 s count from the latest piece, so the clock waits until the 1000 bytes have
            // been reported. Before the first report the index is -1, for which value() gives 0.0,
            // and the loop simply tries again.
            if (caso == QLatin1String("parado"))
                QTRY_COMPARE(progresso.value(progresso.size() - 1), 1000.0 / dados.size());
            QTRY_VERIFY(m_relogio->temAlarmeEm(espera));
            // For the stalled body this is 59,999 ms and then 1 ms more: the download must still
            // be running after the first step.
            m_relogio->avancar(espera - 1ms);
            QTest::qWait(0);
            QVERIFY(!d->fim);
            m_relogio->avancar(1ms);
        }
        QTRY_VERIFY_WITH_TIMEOUT(d->fim, 15000);
        QCOMPARE(testes::classificar(d->erro), falha);
        QVERIFY2(!QFile::exists(destino), "an unverified installer stayed in the temporary folder");
        // An empty folder also rules out partial files under other names, which the check on
        // destino alone would miss.
        QVERIFY(QDir(temporaria()).isEmpty());
        QVERIFY(!QFile::exists(registro()));
        QVERIFY(m_encerramentos.isEmpty());
        // The address was refused before any connection to the service was made.
        if (caso == QLatin1String("fora"))
            QVERIFY(m_servidor.pedidos().isEmpty());
    }

    void instala_data()
    {
        QTest::addColumn<bool>("comTamanho");
        QTest::newRow("com tamanho") << true;
        QTest::newRow("sem tamanho") << false;
    }
    void instala()
    {
        QFETCH(bool, comTamanho);
        const QByteArray dados = AtualizacaoFalsa::instalador();
        m_instalador = [dados, comTamanho] {
            RespostaFalsa r;
            r.fonte = std::make_shared<QBuffer>();
            static_cast<QBuffer*>(r.fonte.get())->setData(dados);
            r.fonte->open(QIODevice::ReadOnly);
            // Without an announced size the updater cannot work out a fraction, so the progress
            // function must not be called at all.
            r.anunciarTamanho = comTamanho;
            return r;
        };
        m_feed = RespostaFalsa::json(corpo(m_chaves.feed(campos())));
        const auto info = testes::concluir(Updater::check());
        QVERIFY(info);
        const QString destino = Updater::destinoInstalador(info->version);
        QCOMPARE(QFileInfo(destino).fileName(), QStringLiteral("TelvioPlusUpdate-1.4.0.exe"));
        // The old file has to be replaced. The digest in the record is compared with the new data
        // further down, so starting the old file would show.
        plantarAntigo(destino);

        QList<double> progresso;
        testes::concluir(Updater::downloadAndInstall(*info, [&progresso](double p) { progresso.append(p); }));
        QCOMPARE(m_encerramentos, QList<int>{0});
        if (comTamanho) {
            QVERIFY(!progresso.isEmpty());
            QCOMPARE(progresso.last(), 1.0);
            // Progress may repeat a value but never go back, and it ends at exactly 1.0.
            QVERIFY(std::is_sorted(progresso.begin(), progresso.end()));
        } else {
            QVERIFY(progresso.isEmpty());
        }
        QFile f(registro());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().trimmed().split('\n');
        // One line per start, so a second start of the installer would fail here.
        QCOMPARE(linhas.size(), 1);
        const QJsonObject linha = QJsonDocument::fromJson(linhas.first()).object();
        QCOMPARE(linha.value(QStringLiteral("programa")).toString(), destino);
        // Arrays compare element by element, so the order of the arguments counts as well.
        QCOMPARE(linha.value(QStringLiteral("argumentos")).toArray(),
                 QJsonArray({QStringLiteral("/VERYSILENT"), QStringLiteral("/SUPPRESSMSGBOXES"),
                             QStringLiteral("/NORESTART"), QStringLiteral("/FORCECLOSEAPPLICATIONS")}));
        QCOMPARE(linha.value(QStringLiteral("sha256")).toString(), AtualizacaoFalsa::sha256(dados));
        // A verified installer stays on disk after it is started. It is removed here because other
        // tests expect an empty temporary folder.
        QFile::remove(destino);
    }

    // A version that cannot be part of one file name stops the attempt before
    // anything is asked or written; the update screen shows its generic
    // failure for it.
    void versaoQueNaoFazUmNome_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::newRow("barra") << "1/../../fora";
        QTest::newRow("barra invertida") << "1\\..\\..\\fora";
        QTest::newRow("dois-pontos") << "1.4.0:fluxo";
        QTest::newRow("ponto-ponto") << "..";
    }
    void versaoQueNaoFazUmNome()
    {
        QFETCH(QString, versao);
        // With this folder in place the first row's path would really reach
        // the folder above the temporary one.
        QVERIFY(QDir(temporaria()).mkpath(QStringLiteral("TelvioPlusUpdate-1")));
        UpdateInfo info = oferta();
        info.version = versao;
        auto d = std::make_shared<testes::detail::Desfecho<void>>();
        // An empty progress function is a valid argument, here and in the tests that follow.
        testes::detail::acompanhar(Updater::downloadAndInstall(info, {}), d);
        QTRY_VERIFY(d->fim);
        QCOMPARE(testes::classificar(d->erro),
                 QStringLiteral("outro:the installer's file name cannot be made from the offered version"));
        QVERIFY(m_servidor.pedidos().isEmpty());
        // The first row would give tmp/TelvioPlusUpdate-1/../../fora.exe: the first step up leads
        // to tmp and the second to the folder of the tests, which makes fora.exe the file to look
        // for.
        QVERIFY(!QFile::exists(m_pasta.filePath(QStringLiteral("fora.exe"))));
        // rmdir() removes only an empty folder, so its success also shows that nothing was written
        // inside.
        QVERIFY(QDir(temporaria()).rmdir(QStringLiteral("TelvioPlusUpdate-1")));
        QVERIFY(QDir(temporaria()).isEmpty());
        QVERIFY(!QFile::exists(registro()));
        QVERIFY(m_encerramentos.isEmpty());
    }

    // A link planted at the installer's name never has the download written
    // through it: the installer is a file of its own, and what the link
    // pointed at stays as it was, whether the download is refused or installed.
    void linkNoNomeDoInstalador_data()
    {
        QTest::addColumn<bool>("alvoExiste");
        QTest::addColumn<bool>("digestCerto");
        QTest::newRow("arquivo do usuário, download recusado") << true << false;
        QTest::newRow("arquivo do usuário, instalado") << true << true;
        QTest::newRow("alvo que não existe, download recusado") << false << false;
        QTest::newRow("alvo que não existe, instalado") << false << true;
    }
    void linkNoNomeDoInstalador()
    {
        QFETCH(bool, alvoExiste);
        QFETCH(bool, digestCerto);
        // The user's folder, outside the temporary one.
        QDir usuario(m_pasta.filePath(QStringLiteral("usuario")));
        // Clears what the row before left; a folder that does not exist yet counts as removed.
        QVERIFY(usuario.removeRecursively());
        QVERIFY(usuario.mkpath(QStringLiteral(".")));
        const QString alvo = usuario.filePath(QStringLiteral("documento.txt"));
        const QByteArray conteudo = "o documento do usuário";
        if (alvoExiste) {
            // The block closes the file, which writes the content to disk before the download
            // starts.
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        UpdateInfo info = oferta();
        if (!digestCerto)
            info.sha256 = AtualizacaoFalsa::sha256("outro arquivo");
        const QString destino = Updater::destinoInstalador(info.version);
        // QFile::link() fails when the name is taken, so a leftover file has to go first.
        QFile::remove(destino);
        // In the rows without a target the link points to nothing, and writing through it would
        // create the user's file. That is why the target's absence is checked afterwards.
        QVERIFY(QFile::link(alvo, destino));

        auto d = std::make_shared<testes::detail::Desfecho<void>>();
        testes::detail::acompanhar(Updater::downloadAndInstall(info, {}), d);
        QTRY_VERIFY_WITH_TIMEOUT(d->fim, 15000);

        QCOMPARE(testes::classificar(d->erro),
                 digestCerto ? QStringLiteral("ok") : QStringLiteral("outro:the update failed its security check"));
        if (alvoExiste) {
            QFile f(alvo);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), conteudo);
        } else {
            QVERIFY(!QFile::exists(alvo));
        }
        // Hidden files count too, so a temporary file written beside the link's target would be
        // noticed.
        QCOMPARE(usuario.entryList(QDir::Files | QDir::Hidden).size(), alvoExiste ? 1 : 0);
        if (digestCerto) {
            const QFileInfo instalador(destino);
            QVERIFY(!instalador.isSymLink());
            QVERIFY(instalador.isFile());
            QFile f(destino);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), AtualizacaoFalsa::instalador());
            QCOMPARE(m_encerramentos, QList<int>{0});
            QFile::remove(destino);
        } else {
            // exists() follows links and answers false for one without a target, so the link
            // itself has to be looked for separately.
            QVERIFY(!QFileInfo(destino).isSymLink());
            QVERIFY(!QFileInfo::exists(destino));
            QVERIFY(m_encerramentos.isEmpty());
        }
        QVERIFY(QDir(temporaria()).isEmpty());
    }

    void instaladorQueNaoIniciaFicaVerificado()
    {
        // The folder sem-pasta does not exist, so the start cannot be recorded and fails after the
        // download has been verified.
        qputenv("TELVIO_REGISTRO_INSTALADOR", m_pasta.filePath(QStringLiteral("sem-pasta/registro.jsonl")).toLocal8Bit());
        const UpdateInfo info = oferta();
        auto d = std::make_shared<testes::detail::Desfecho<void>>();
        testes::detail::acompanhar(Updater::downloadAndInstall(info, {}), d);
        QTRY_VERIFY(d->fim);
        // init() does not set this variable, so it is put back before the comparisons, which may
        // return early.
        qputenv("TELVIO_REGISTRO_INSTALADOR", registro().toLocal8Bit());
        QCOMPARE(testes::classificar(d->erro), QStringLiteral("outro:the installer cannot be started"));
        QVERIFY(m_encerramentos.isEmpty());
        const QString destino = Updater::destinoInstalador(info.version);
        // The file passed its digest check, so unlike a refused download it stays, and the program
        // is not asked to close.
        QVERIFY(QFile::exists(destino));
        QFile::remove(destino);
    }
};

TELVIO_TESTE(QCoreApplication, TstUpdaterRede)
#include "tst_updaterrede.moc"
