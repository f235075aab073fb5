/*
 * Drives the update screen through failed attempts, progress, skipping and closing, on the desktop
 * and on TV. In most cases the download is replaced by instalar, which waits on a Conclusao until
 * the test answers through Instalacao, so the test decides when and how an attempt ends. carregar
 * loads the screen, starts it and returns once the first attempt is waiting. The last case puts
 * the real download back and runs from the start gate to the installer's record against a local
 * TLS server. What a case replaces is process-wide, so cleanup must undo it.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/ItemPorNome.h"
#include "app/inicio/FontesPortao.h"
#include "programa/UpdateScreenState.h"
#include "app/navegacao/Conclusao.h"
#include "core/Globais.h"
#include "core/updater/Updater.h"
#include "fakes/AtualizacaoFalsa.h"
#include "fakes/ServidorFalso.h"
#include "fakes/CertificadoLocal.h"
#include "fakes/ChavesAtualizacao.h"
#include "support/RedefinirProcesso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using fakes::AtualizacaoFalsa;

namespace {

// The download the screen runs, answered when the test says so: "invalida"
// fails the security check, any other text is a network failure.
struct Instalacao {
    // The attempt now waiting. A new attempt replaces it, so an answer reaches the latest one; it
    // is null until the first.
    std::shared_ptr<Conclusao> atual;
    // The screen's own progress callback. It is kept after the screen is gone, so that a late
    // report can be tried.
    std::function<void(double)> progresso;
    int chamadas = 0;

    // Needs an attempt to have begun, since atual is used unchecked. The events are processed so
    // that work queued by the answer runs before the test looks at the screen.
    void responder(const QString& falha)
    {
        atual->concluir(falha);
        QCoreApplication::processEvents();
    }
};

// Both parameters are taken by value because the coroutine outlives the call that started it: its
// frame keeps the Instalacao alive even after init has made a new one. It has no successful end,
// so an empty answer, as cleanup gives, counts as a network failure too.
QCoro::Task<void> instalar(std::shared_ptr<Instalacao> i, std::function<void(double)> progresso)
{
    auto c = std::make_shared<Conclusao>();
    i->atual = c;
    i->progresso = std::move(progresso);
    ++i->chamadas;
    const QString falha = (co_await Conclusao::aguardar(c)).toString();
    if (falha == QLatin1String("invalida"))
        throw AtualizacaoInvalida();
    throw std::runtime_error("Download falhou (503)");
}

// The root counts the skips in "pulos", so a test can tell one skip from none or two without
// looking into the screen.
const QByteArray cenaTela =     "import QtQuick\n"
    "import Telvio\n"
    "import Telvio.App\n"
    "Item {\n"
    "    property int pulos: 0\n"
    "    UpdateScreen {\n"
    "        objectName: 'tela'\n"
    "        anchors.fill: parent\n"
    "        focus: true\n"
    "        onPular: parent.pulos++\n"
    "    }\n"
    "}\n"
    "\n";

const QByteArray cenaPortaoAtualizacao =     "import QtQuick\n"
    "import Telvio\n"
    "Navegador {\n"
    "    objectName: 'nav'\n"
    "    focus: true\n"
    "    paginaInicial: RegistroTelas.componente('startGate')\n"
    "}\n"
    "\n";

// A TV dialog with a text field and two buttons.
const QByteArray cenaDialogoComCampo =     "import QtQuick\n"
    "import Telvio\n"
    "import Telvio.Catalog\n"
    "Rectangle {\n"
    "    color: Tema.fundoPagina\n"
    "    DialogoTv {\n"
    "        anchors.centerIn: parent\n"
    "        titulo: 'Nome do perfil'\n"
    "        descricao: 'Como este perfil vai aparecer na tela de escolha.'\n"
    "        CampoTv { CampoTexto { width: 512; text: 'Ana'; focus: true } }\n"
    "        botoes: [\n"
    "            BotaoDialogoTv { primario: true; largura: 180; text: 'Salvar' },\n"
    "            BotaoDialogoTv { text: 'Cancelar' }\n"
    "        ]\n"
    "    }\n"
    "}\n"
    "\n";

// The shown item of that name (the TV layout has one dialog per state).
QQuickItem* mostrado(testes::CenaQml& cena, const QString& nome)
{
    // isVisible is also false when a parent is hidden, so a button inside the dialog of another
    // state is not picked although its name matches.
    return testes::itemQue(cena.janela().contentItem(),
                           [&nome](QQuickItem* i) { return i->objectName() == nome && i->isVisible(); });
}

bool visivel(testes::CenaQml& cena, const QString& nome)
{
    return mostrado(cena, nome) != nullptr;
}

// A missing item and an empty label both give an empty text, so where the difference matters the
// tests ask visivel first.
QString rotulo(testes::CenaQml& cena, const QString& nome)
{
    QQuickItem* item = mostrado(cena, nome);
    return item ? item->property("text").toString() : QString();
}

} // namespace

// The update screen in both presentations: what a failed attempt offers,
// the back key on TV, progress, the late answers of a screen that is gone,
// images for a person to look at, and the whole path from the start gate
// through the real check and download to the installer's record.
class TstUpdateScreen : public QObject {
    Q_OBJECT
    std::shared_ptr<Instalacao> m_instalacao;
    // Lives as long as the test object, because the environment variables set in initTestCase
    // point into it for all cases.
    QTemporaryDir m_pasta;
    fakes::ServidorFalso m_servidor;
    fakes::ChavesAtualizacao m_chaves;

    UpdateScreenState* estado(const testes::CenaQml& cena) const
    {
        return estadoDaTela<UpdateScreenState>(cena.achar(QStringLiteral("tela")));
    }

    // Sets the presentation before the scene is built. The call count is compared with its earlier
    // value, not with 1, since capturas loads two screens in one case. A failed check in here
    // leaves this helper but not its caller.
    void carregar(testes::CenaQml& cena, bool tv, bool obrigatoria)
    {
        globais().ehTv = tv;
        const int antes = m_instalacao->chamadas;
        QVERIFY(cena.carregar(cenaTela));
        QVERIFY(estado(cena));
        estado(cena)->iniciar(UpdateScreen{UpdateInfo{QStringLiteral("1.4.0"), QStringLiteral("https://telvio.com.br/a.exe"),
                                                      obrigatoria, QStringLiteral("ab"), std::nullopt}});
        QTRY_COMPARE(m_instalacao->chamadas, antes + 1);
    }

private slots:
    // Runs before any screen exists, so the service address, the temporary folder and the
    // installer's record are in place when they are first read. The temporary folder is created
    // here because TMPDIR must name one that exists.
    void initTestCase()
    {
        const auto& certificado = fakes::certificadoLocal();
        QVERIFY2(certificado.valido(), "openssl is needed for the TLS fake");
        QVERIFY(m_servidor.iniciarTls(certificado.certificado, certificado.chave));
        qputenv("TELVIO_SERVICE_URL", m_servidor.url().toString().toUtf8());
        QVERIFY(QDir().mkpath(m_pasta.filePath(QStringLiteral("tmp"))));
        qputenv("TMPDIR", m_pasta.filePath(QStringLiteral("tmp")).toLocal8Bit());
        qputenv("TELVIO_REGISTRO_INSTALADOR", m_pasta.filePath(QStringLiteral("registro.jsonl")).toLocal8Bit());
    }
    void init()
    {
        testes::redefinirProcesso();
        m_instalacao = std::make_shared<Instalacao>();
        // The lambda is not a coroutine itself: it passes its captured pointer to instalar, which
        // copies it into its own frame. Were the co_await in here, the capture would be lost with
        // the lambda once cleanup replaces it, while the attempt still waits.
        definirInstalacaoAtualizacao([i = m_instalacao](UpdateInfo, std::function<void(double)> p) {
            return instalar(i, std::move(p));
        });
    }
    // Qt Test calls this after a failed case as well, so the replaced functions, the keys and the
    // TV flag do not leak into the next one.
    void cleanup()
    {
        // A download the case left unanswered ends, so the screen's attempt does.
        if (m_instalacao->atual)
            m_instalacao->atual->concluir();
        definirInstalacaoAtualizacao({});
        definirVerificacaoAtualizacao({});
        definirLeituraToken({});
        detail::definirEncerramentoAtualizacao({});
        fakes::ChavesAtualizacao::desinstalar();
        globais().ehTv = false;
    }

    // The rule in the table: an optional update can be skipped from the first failure, a required
    // one from the second. The eight rows are both presentations, both kinds and one or two
    // failures.
    void falhas_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<int>("falhas");
        QTest::addColumn<QString>("pular");   // the skip's label; empty: none
        for (bool tv : {false, true}) {
            const char* p = tv ? "tv" : "desktop";
            QTest::addRow("%s, opcional, 1ª falha", p) << tv << false << 1 << (tv ? "Depois" : "AGORA NÃO");
            QTest::addRow("%s, opcional, 2ª falha", p) << tv << false << 2 << (tv ? "Depois" : "AGORA NÃO");
            QTest::addRow("%s, obrigatória, 1ª falha", p) << tv << true << 1 << "";
            QTest::addRow("%s, obrigatória, 2ª falha", p) << tv << true << 2
                                                          << (tv ? "Continuar assim mesmo" : "CONTINUAR ASSIM MESMO");
        }
    }
    void falhas()
    {
        QFETCH(bool, tv);
        QFETCH(bool, obrigatoria);
        QFETCH(int, falhas);
        QFETCH(QString, pular);
        testes::CenaQml cena;
        carregar(cena, tv, obrigatoria);
        UpdateScreenState* e = estado(cena);
        // With two failures: the first answer shows the retry button, Return starts call 2, the
        // second answer ends the loop with tentativas at 2. After the last failure nothing is
        // retried, so the checks below see the failed state.
        for (int i = 1; i <= falhas; ++i) {
            QVERIFY(e->baixando());
            QVERIFY(!visivel(cena, QStringLiteral("botaoPular")));
            m_instalacao->responder(QStringLiteral("rede"));
            QTRY_VERIFY(visivel(cena, QStringLiteral("botaoTentarDeNovo")));
            QCOMPARE(e->tentativas(), i);
            if (i < falhas) {
                // The retry button has the focus: Return starts the next attempt.
                QTRY_COMPARE(cena.janela().activeFocusItem(), mostrado(cena, QStringLiteral("botaoTentarDeNovo")));
                QTest::keyClick(&cena.janela(), Qt::Key_Return);
                QTRY_COMPARE(m_instalacao->chamadas, i + 1);
            }
        }
        QCOMPARE(e->erro(), UpdateScreenState::textoFalha);
        QCOMPARE(rotulo(cena, QStringLiteral("botaoTentarDeNovo")), tv ? QStringLiteral("Tentar de novo") : QStringLiteral("TENTAR DE NOVO"));
        QTRY_COMPARE(cena.janela().activeFocusItem(), mostrado(cena, QStringLiteral("botaoTentarDeNovo")));
        // For a required update after one failure the label is empty, and the button has to be
        // absent, not just blank.
        QCOMPARE(visivel(cena, QStringLiteral("botaoPular")), !pular.isEmpty());
        if (!pular.isEmpty())
            QCOMPARE(rotulo(cena, QStringLiteral("botaoPular")), pular);
        if (tv) {
            QCOMPARE(mostrado(cena, QStringLiteral("tituloDialogo"))->property("text").toString(), QStringLiteral("Não foi possível atualizar"));
            QCOMPARE(mostrado(cena, QStringLiteral("descricaoDialogo"))->property("text").toString(), UpdateScreenState::textoFalha);
            // Back skips exactly when the skip button is there.
            QTest::keyClick(&cena.janela(), Qt::Key_Escape);
            // The count tells both ways: 0 proves that Back does not slip past a required update,
            // 1 that the key skips once and not twice.
            QCOMPARE(cena.raiz()->property("pulos").toInt(), pular.isEmpty() ? 0 : 1);
        } else {
            QCOMPARE(cena.achar(QStringLiteral("textoErro"))->property("text").toString(), UpdateScreenState::textoFalha);
            if (!pular.isEmpty()) {
                // Emits the button's signal directly, so this checks what the click is wired to,
                // not where the button lies.
                QMetaObject::invokeMethod(mostrado(cena, QStringLiteral("botaoPular")), "clicked");
                QCOMPARE(cena.raiz()->property("pulos").toInt(), 1);
            }
        }
    }

    void semPularDuranteOAtualizando_data() { testes::porApresentacao(); }
    void semPularDuranteOAtualizando()
    {
        QFETCH(bool, tv);
        testes::CenaQml cena;
        carregar(cena, tv, false);
        UpdateScreenState* e = estado(cena);
        QVERIFY(!e->podePular());
        QTest::keyClick(&cena.janela(), Qt::Key_Escape);
        QTest::keyClick(&cena.janela(), Qt::Key_Back);
        // Calls the state directly, past the hidden button and the keys, so the state itself has
        // to refuse the skip.
        e->pular();
        QCOMPARE(cena.raiz()->property("pulos").toInt(), 0);
        QVERIFY(!visivel(cena, QStringLiteral("botaoPular")));
        // A second start while one runs is no second download.
        e->atualizar();
        // Still the one call made by carregar, and the attempt count has not moved either.
        QCOMPARE(m_instalacao->chamadas, 1);
        QCOMPARE(e->tentativas(), 1);
    }

    void textoPorFalha_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("verificação") << "invalida" << UpdateScreenState::textoInvalida;
        QTest::newRow("rede") << "rede" << UpdateScreenState::textoFalha;
    }
    void textoPorFalha()
    {
        QFETCH(QString, falha);
        QFETCH(QString, texto);
        testes::CenaQml cena;
        carregar(cena, false, true);
        m_instalacao->responder(falha);
        QTRY_COMPARE(estado(cena)->erro(), texto);
        QVERIFY(!estado(cena)->baixando());
    }

    void progresso_data() { testes::porApresentacao(); }
    void progresso()
    {
        QFETCH(bool, tv);
        testes::CenaQml cena;
        carregar(cena, tv, false);
        // Before the first report there is no fraction to show, so the bar without a value is up;
        // the report of 0.5 must swap the two, never show both.
        QVERIFY(visivel(cena, QStringLiteral("progressoIndeterminado")));
        QVERIFY(!visivel(cena, QStringLiteral("progressoDeterminado")));
        m_instalacao->progresso(0.5);
        QCOMPARE(estado(cena)->progresso(), 0.5);
        QTRY_VERIFY(visivel(cena, QStringLiteral("progressoDeterminado")));
        QVERIFY(!visivel(cena, QStringLiteral("progressoIndeterminado")));
        auto* barra = mostrado(cena, QStringLiteral("progressoDeterminado"));
        // The bar fills its parent in proportion: at 0.5 it is exactly half as wide.
        QCOMPARE(barra->width(), barra->parentItem()->width() * 0.5);
    }

    void fechadaDuranteODownload()
    {
        auto* e = new UpdateScreenState;
        // No scene is needed: iniciar on a bare state already starts the download, and the call is
        // counted without waiting for events.
        e->iniciar(UpdateScreen{UpdateInfo{QStringLiteral("1.4.0"), QStringLiteral("https://telvio.com.br/a.exe"), true,
                                           QString(64, QLatin1Char('a')), std::nullopt}});
        QCOMPARE(m_instalacao->chamadas, 1);
        delete e;
        // Under AddressSanitizer a touch of the dead state would fail here.
        m_instalacao->progresso(0.3);
        // Resumes the attempt, which throws towards a caller that no longer exists. The wait of 0
        // ms after it lets anything still queued run within this case.
        m_instalacao->responder(QStringLiteral("rede"));
        QTest::qWait(0);
    }

    void capturas_data() { testes::porApresentacao(); }
    void capturas()
    {
        QFETCH(bool, tv);
        const QString p = tv ? QStringLiteral("_tv") : QStringLiteral("_desktop");
        // Builds names such as atualizacao_baixando_tv.png. A failed save leaves the lambda but
        // not the case, so the later pictures are still tried.
        const auto salvar = [&](testes::CenaQml& cena, const QString& nome) {
            QVERIFY(testes::salvarCaptura(cena.janela(), QStringLiteral("atualizacao_") + nome + p + QStringLiteral(".png")));
        };
        {
            testes::CenaQml cena(tv ? QSize(1280, 720) : QSize(960, 600));
            carregar(cena, tv, false);
            salvar(cena, QStringLiteral("indeterminada"));
            m_instalacao->progresso(0.42);
            salvar(cena, QStringLiteral("baixando"));
            m_instalacao->responder(QStringLiteral("rede"));
            QTRY_VERIFY(visivel(cena, QStringLiteral("botaoPular")));
            salvar(cena, QStringLiteral("falhou_opcional"));
        }
        {
            testes::CenaQml cena(tv ? QSize(1280, 720) : QSize(960, 600));
            carregar(cena, tv, true);
            m_instalacao->responder(QStringLiteral("invalida"));
            QTRY_VERIFY(visivel(cena, QStringLiteral("botaoTentarDeNovo")));
            salvar(cena, QStringLiteral("falhou_obrigatoria_1"));
            // The answer on the next line counts on this call having reached instalar already,
            // which puts a new Conclusao in atual. This second failure is what brings up the skip
            // button of a required update.
            estado(cena)->atualizar();
            m_instalacao->responder(QStringLiteral("rede"));
            QTRY_VERIFY(visivel(cena, QStringLiteral("botaoPular")));
            salvar(cena, QStringLiteral("falhou_obrigatoria_2"));
        }
        if (tv) {
            testes::CenaQml cena(QSize(1280, 720));
            QVERIFY(cena.carregar(cenaDialogoComCampo));
            salvar(cena, QStringLiteral("dialogo_campo"));
        }
    }

    // The program's own path: the gate's real check finds a required offer on
    // the TLS fake, the screen downloads and verifies it, the installer is
    // recorded and the program ends with 0.
    void doPortaoAoInstalador()
    {
        // Takes out the download that init put in, so the program's own one runs.
        definirInstalacaoAtualizacao({});
        // The lambda captures nothing, so its coroutine can safely outlive it. The gate is told
        // that there is no stored token.
        definirLeituraToken([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        m_chaves.instalar();
        // Lower than the 1.4.0 on offer, so the check has something newer to find.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3.0"));
        AtualizacaoFalsa::servir(m_servidor, m_chaves.feed(AtualizacaoFalsa::campos(m_servidor, QStringLiteral("1.4.0")),
                                                          QStringLiteral("1.4.0")));
        QList<int> encerramentos;
        // The program's end is recorded instead of carried out, since a real exit would stop the
        // test run before the checks below.
        detail::definirEncerramentoAtualizacao([&encerramentos](int codigo) { encerramentos.append(codigo); });

        testes::CenaQml cena;
        QVERIFY(cena.carregar(cenaPortaoAtualizacao));
        QTRY_VERIFY(cena.achar(QStringLiteral("UpdateScreen")));
        // Waits longer than the usual 5 seconds, as the check, the download and the verification
        // all run for real. Comparing the whole list demands one single end, with code 0.
        QTRY_COMPARE_WITH_TIMEOUT(encerramentos, QList<int>{0}, 15000);
        auto* tela = estadoDaTela<UpdateScreenState>(cena.achar(QStringLiteral("UpdateScreen")));
        QVERIFY(tela && tela->obrigatoria());
        QCOMPARE(tela->progresso(), 1.0);

        QFile registro(qEnvironmentVariable("TELVIO_REGISTRO_INSTALADOR"));
        QVERIFY(registro.open(QIODevice::ReadOnly));
        // Parsing the whole file as one JSON text also shows that there is one record: a second
        // line would make it invalid and leave the object empty.
        const QJsonObject linha = QJsonDocument::fromJson(registro.readAll().trimmed()).object();
        QCOMPARE(linha.value(QStringLiteral("programa")).toString(), Updater::destinoInstalador(QStringLiteral("1.4.0")));
        QCOMPARE(linha.value(QStringLiteral("argumentos")).toArray().size(), 4);
        // Ties the record to the bytes the server handed out, so a different or truncated file
        // would not match.
        QCOMPARE(linha.value(QStringLiteral("sha256")).toString(), AtualizacaoFalsa::sha256(AtualizacaoFalsa::instalador()));
    }
};

TELVIO_TESTE(QGuiApplication, TstUpdateScreen)
#include "tst_updatescreen.moc"
