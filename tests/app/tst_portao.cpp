/*
 * Checks which screen the start gate shows as two answers, the stored token and the update check,
 * arrive in different orders and at different times. instalarRespostas() swaps the token reader,
 * the update check and the installer for coroutines, and the first two wait on a shared Respostas
 * until responder() is called. Some tests run StartGateState alone against a manual clock; others
 * load the gate in a Navegador and read the displayed screen with conteudo(). cleanup() removes
 * the replacements and then completes what is still waiting.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "app/inicio/FontesPortao.h"
#include "programa/StartGateState.h"
#include "app/navegacao/Conclusao.h"
#include "app/navegacao/Navegador.h"
#include "support/Concluir.h"
#include "support/RelogioManual.h"

#include <QTest>
#include <stdexcept>

using namespace telvio;
using namespace std::chrono_literals;
using Tela = StartGateState::Tela;

namespace {

// The token read and the update check answer when the test says so.
struct Respostas {
    std::shared_ptr<Conclusao> token = std::make_shared<Conclusao>();
    std::shared_ptr<Conclusao> atualizacao = std::make_shared<Conclusao>();
    // Read only after the token wait ends, so a test may set it at any moment before answering.
    bool falharToken = false;
};

// The shared_ptr is taken by value so that the coroutine frame keeps Respostas alive across the
// wait, even after cleanup() drops m_r.
QCoro::Task<std::optional<QString>> esperarToken(std::shared_ptr<Respostas> r)
{
    const QVariant v = co_await Conclusao::aguardar(r->token);
    if (r->falharToken)
        throw std::runtime_error("the secret store is unavailable");
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toString();
}

QCoro::Task<std::optional<UpdateInfo>> esperarAtualizacao(std::shared_ptr<Respostas> r)
{
    const QVariant v = co_await Conclusao::aguardar(r->atualizacao);
    // An invalid answer means no update. A false one is still an update, only an optional one, so
    // validity is tested before toBool().
    if (!v.isValid())
        co_return std::nullopt;
    UpdateInfo info;
    info.version = QStringLiteral("2.0.0");
    info.url = QStringLiteral("https://telvio.com.br/app-updates/TelvioSetup.exe");
    info.obrigatoria = v.toBool();
    info.sha256 = QString(64, QLatin1Char('a'));
    co_return info;
}

// A signal awaited through QCoro resumes in a later turn of the event loop.
void responder(const std::shared_ptr<Conclusao>& c, const QVariant& valor = {})
{
    // The event loop has to run after the answer, or the comparison that follows would still see
    // the screen from before it.
    c->concluir(valor);
    QCoreApplication::processEvents();
}

// The update screen's download fails at once, so its skip is offered.
QCoro::Task<void> downloadFalha(UpdateInfo, std::function<void(double)>)
{
    throw std::runtime_error("Download falhou (503)");
    // Never reached, but the keyword makes this function a coroutine. Without it the exception
    // would leave at the call itself instead of through the returned task.
    co_return;
}

std::shared_ptr<Respostas> instalarRespostas()
{
    auto r = std::make_shared<Respostas>();
    definirLeituraToken([r] { return esperarToken(r); });
    definirVerificacaoAtualizacao([r] { return esperarAtualizacao(r); });
    definirInstalacaoAtualizacao(&downloadFalha);
    return r;
}

const QByteArray cenaPortao = R"(
import QtQuick
import Telvio
import Telvio.Home

Item {
    property Component outra: Component { Pagina { objectName: "acima" } }
    property Component home: Component { HomeScreen {} }
    Navegador {
        objectName: "nav"
        anchors.fill: parent
        focus: true
        paginaInicial: RegistroTelas.componente("startGate")
    }
}
)";

} // namespace

class TstPortao : public QObject {
    Q_OBJECT
    std::unique_ptr<testes::RelogioManual> m_relogio;
    std::shared_ptr<Respostas> m_r;

    // Returns an empty string while the loader or its item is missing, so QTRY_COMPARE can poll it
    // during a screen change.
    static QString conteudo(const testes::CenaQml& cena)
    {
        auto* loader = cena.achar(QStringLiteral("conteudoPortao"));
        auto* item = loader ? loader->property("item").value<QQuickItem*>() : nullptr;
        return item ? item->objectName() : QString();
    }

private slots:
    void init()
    {
        m_relogio = std::make_unique<testes::RelogioManual>();
        m_r = instalarRespostas();
    }
    void cleanup()
    {
        // The replacements go first so that a read started from here on cannot pick up these
        // answers.
        definirLeituraToken({});
        definirVerificacaoAtualizacao({});
        definirInstalacaoAtualizacao({});
        // What the case left unanswered answers none, so the gate's reads end.
        m_r->token->concluir();
        m_r->atualizacao->concluir();
        m_r.reset();
        m_relogio.reset();
    }

    void tabela_data()
    {
        QTest::addColumn<bool>("comToken");
        QTest::addColumn<bool>("obrigatoria");
        QTest::addColumn<int>("respostaMs");
        QTest::addColumn<bool>("tokenAntes");
        // 2 x 2 x 3 x 2 gives 24 rows; the times sit just below, on and just above the 4000 ms
        // limit.
        for (bool comToken : {true, false})
            for (bool obrigatoria : {false, true})
                for (int ms : {3900, 4000, 4100})
                    for (bool tokenAntes : {true, false})
                        QTest::addRow("%s, %s, %d ms, %s", comToken ? "token" : "sem token",
                                      obrigatoria ? "obrigatória" : "opcional", ms,
                                      tokenAntes ? "token antes" : "atualização antes")
                            << comToken << obrigatoria << ms << tokenAntes;
    }
    void tabela()
    {
        QFETCH(bool, comToken);
        QFETCH(bool, obrigatoria);
        QFETCH(int, respostaMs);
        QFETCH(bool, tokenAntes);
        const Tela semAtualizacao = comToken ? Tela::Home : Tela::Ativar;
        // The limit is inclusive and binds optional updates only: 3900 and 4000 ms are accepted,
        // 4100 ms is not, while a mandatory one is accepted at all three.
        const bool aceita = obrigatoria || respostaMs <= 4000;

        StartGateState estado;
        estado.iniciar();
        QCOMPARE(estado.tela(), Tela::Logo);
        const auto lerToken = [&] { responder(m_r->token, comToken ? QVariant(QStringLiteral("tok")) : QVariant()); };

        if (tokenAntes) {
            m_relogio->avancar(1000ms);
            lerToken();
            QCOMPARE(estado.tela(), semAtualizacao);
            // The clock already stands at 1000 ms, so only the rest is added: 1000 + 2900 = 3900.
            m_relogio->avancar(std::chrono::milliseconds(respostaMs - 1000));
            responder(m_r->atualizacao, obrigatoria);
        } else {
            m_relogio->avancar(std::chrono::milliseconds(respostaMs));
            responder(m_r->atualizacao, obrigatoria);
            // With no token yet, a refused optional update leaves the logo up; it does not count
            // as a reason to move on. The token then arrives 1000 ms later and must not displace
            // an accepted update screen.
            QCOMPARE(estado.tela(), aceita ? Tela::Atualizacao : Tela::Logo);
            m_relogio->avancar(1000ms);
            lerToken();
        }
        QCOMPARE(estado.tela(), aceita ? Tela::Atualizacao : semAtualizacao);
        QCOMPARE(estado.update().has_value(), aceita);
        if (aceita) {
            QCOMPARE(estado.atualizacao().value(QStringLiteral("obrigatoria")).toBool(), obrigatoria);
            // After a skip the gate goes on as if there had been no update.
            estado.pular();
            QCOMPARE(estado.tela(), semAtualizacao);
        }
    }

    void obrigatoriaTardiaSubstituiAHome()
    {
        StartGateState estado;
        estado.iniciar();
        responder(m_r->token, QStringLiteral("tok"));
        QCOMPARE(estado.tela(), Tela::Home);
        // 30 s is far past the 4000 ms limit, which shows that a mandatory update is taken even
        // with the home screen already up.
        m_relogio->avancar(30s);
        responder(m_r->atualizacao, true);
        QCOMPARE(estado.tela(), Tela::Atualizacao);
    }

    void pularAntesDoTokenVoltaAoLogo()
    {
        StartGateState estado;
        estado.iniciar();
        responder(m_r->atualizacao, false);
        QCOMPARE(estado.tela(), Tela::Atualizacao);
        // The skip sets the update aside while the token is still unknown, so there is no next
        // screen to choose and the gate falls back to the logo.
        estado.pular();
        QCOMPARE(estado.tela(), Tela::Logo);
        responder(m_r->token);
        QCOMPARE(estado.tela(), Tela::Ativar);
    }

    void falhaAoLerOTokenLevaAAtivacao()
    {
        StartGateState estado;
        estado.iniciar();
        m_r->falharToken = true;
        responder(m_r->token, QStringLiteral("ignorado"));
        // A failed read counts as a finished read with no token; otherwise the gate would stay on
        // the logo.
        QVERIFY(estado.tokenLido());
        QCOMPARE(estado.tela(), Tela::Ativar);
    }

    void respostasDepoisDoFimSaoDescartadas()
    {
        auto* estado = new StartGateState;
        estado->iniciar();
        // Both coroutines are still suspended here and are answered only after the object is gone.
        delete estado;
        // Under AddressSanitizer a touch of the dead state would fail here.
        responder(m_r->token, QStringLiteral("tok"));
        responder(m_r->atualizacao, true);
        QTest::qWait(0);
    }

    void obrigatoriaTrazAAtualizacaoParaOTopo()
    {
        testes::CenaQml cena;
        QVERIFY(cena.carregar(cenaPortao));
        auto* nav = cena.achar<Navegador>(QStringLiteral("nav"));
        QTRY_COMPARE(conteudo(cena), QStringLiteral("LogoCarregando"));
        responder(m_r->token, QStringLiteral("tok"));
        QTRY_COMPARE(conteudo(cena), QStringLiteral("HomeScreen"));

        // The home screen opened two pages.
        auto p1 = nav->empurrar(nav->criar(cena.raiz()->property("outra")));
        auto p2 = nav->empurrar(nav->criar(cena.raiz()->property("outra")));
        QCOMPARE(nav->profundidade(), 3);

        m_relogio->avancar(20s);
        responder(m_r->atualizacao, true);
        // The two open pages are closed by the gate, 3 to 1, and their openers get no value. The
        // depth is compared without polling because responder() has already run the event loop.
        QCOMPARE(nav->profundidade(), 1);
        QVERIFY(!testes::concluir(std::move(p1)).isValid());
        QVERIFY(!testes::concluir(std::move(p2)).isValid());
        QTRY_COMPARE(conteudo(cena), QStringLiteral("UpdateScreen"));
        QVERIFY(nav->topo()->isVisible());
    }

    void opcionalAceitaPulaPeloBotao()
    {
        testes::CenaQml cena;
        QVERIFY(cena.carregar(cenaPortao));
        responder(m_r->atualizacao, false);
        QTRY_COMPARE(conteudo(cena), QStringLiteral("UpdateScreen"));
        // The missing token would lead to AtivarScreen, but that has to wait until the update is
        // skipped.
        responder(m_r->token);
        QCOMPARE(conteudo(cena), QStringLiteral("UpdateScreen"));
        // The download failed: the retry has the focus, the skip is next to it.
        QTRY_VERIFY(cena.achar(QStringLiteral("botaoPular")) && cena.achar(QStringLiteral("botaoPular"))->isVisible());
        QTRY_COMPARE(cena.janela().activeFocusItem(), cena.achar(QStringLiteral("botaoTentarDeNovo")));
        QTest::keyClick(&cena.janela(), Qt::Key_Tab);
        QTRY_COMPARE(cena.janela().activeFocusItem(), cena.achar(QStringLiteral("botaoPular")));
        QTest::keyClick(&cena.janela(), Qt::Key_Return);
        QTRY_COMPARE(conteudo(cena), QStringLiteral("AtivarScreen"));
    }

    void conteudoRecebeOFocoDoPortao()
    {
        testes::CenaQml cena;
        QVERIFY(cena.carregar(cenaPortao));
        responder(m_r->token, QStringLiteral("tok"));
        QTRY_COMPARE(conteudo(cena), QStringLiteral("HomeScreen"));
        auto* home = cena.achar(QStringLiteral("conteudoPortao"))->property("item").value<QQuickItem*>();
        // The first key goes to the content, not to the gate's loader around it.
        QTRY_COMPARE(cena.janela().activeFocusItem(), home);
    }

    void ativacaoSubstituiOPortaoEARespostaTardiaECaida()
    {
        testes::CenaQml cena;
        QVERIFY(cena.carregar(cenaPortao));
        auto* nav = cena.achar<Navegador>(QStringLiteral("nav"));
        responder(m_r->token);
        QTRY_COMPARE(conteudo(cena), QStringLiteral("AtivarScreen"));
        // The activation screen signs in and puts the home screen in place of the first page.
        auto home = nav->substituir(nav->criar(cena.raiz()->property("home")));
        Q_UNUSED(home);
        // The replaced gate may be destroyed later, so the test waits for that before answering;
        // the late answer then has no gate to act on.
        QTRY_VERIFY(!cena.achar(QStringLiteral("StartGate")));
        responder(m_r->atualizacao, true);
        QTest::qWait(0);
        QCOMPARE(nav->profundidade(), 1);
        QCOMPARE(nav->topo()->objectName(), QStringLiteral("HomeScreen"));
    }
};

TELVIO_TESTE(QGuiApplication, TstPortao)
#include "tst_portao.moc"
