/*
 * Runs the activation, e-mail login, profile chooser and account states against a fake backend and
 * checks what the user sees, what was requested and where the page stack ends up. A case sets the
 * backend's answers, opens a screen on the stage, acts through its state or by keys, then waits
 * for the result with QTRY checks, since replies arrive through the event loop. Time for polls and
 * renewals comes from a manual clock that the case advances itself, once the screen has armed its
 * alarm. init() rebuilds backend, clock and stage for each case, and cleanup() tears the stage
 * down before the clock.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "support/AmbienteBackend.h"
#include "support/CenaQml.h"
#include "support/Palco.h"
#include "app/avisos/HostAvisos.h"
#include "app/inicio/FontesPortao.h"
#include "app/tema/Tema.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Perfis.h"
#include "core/backend/TelvioApi.h"
#include "features/auth/AbrirSite.h"
#include "features/auth/AccountScreen.h"
#include "features/auth/AtivarScreen.h"
#include "features/auth/LoginScreen.h"
#include "features/auth/ProfilePickerScreen.h"
#include "features/home/HomeScreen.h"
#include "support/Concluir.h"
#include "support/RelogioManual.h"
#include "support/ItemPorNome.h"
#include "platform/Host.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <functional>
#include <time.h>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::FalhaBackend;
using fakes::PerfilFalso;

// The `sonda` column of respostaDepoisDeFechar holds functions of this type, and a test table
// stores its cells by metatype. The macro specialises a Qt template, so it stands at global scope,
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(std::function<QCoro::Task<void>()>)

namespace {

// Everything but avatar and main flag follows from the number: perfil(2) has id "p2", name "Perfil
// 2" and the two further strings "u-p2" and "t-p2". Cases compare against these literals, so a
// change of pattern breaks them.
PerfilFalso perfil(int i, bool principal = false, int avatar = 0)
{
    const QString id = QStringLiteral("p%1").arg(i);
    return PerfilFalso{id, QStringLiteral("Perfil %1").arg(i), avatar, principal, QStringLiteral("u-") + id,
                       QStringLiteral("t-") + id};
}

// Numbers run from 1 and avatars from 0, and the first profile is the main one: perfis(3) gives p1
// to p3 with avatars 0, 1 and 2. escolhaAvatarNovo counts on these avatars being taken without
// gaps.
QList<PerfilFalso> perfis(int quantos)
{
    QList<PerfilFalso> lista;
    for (int i = 1; i <= quantos; ++i)
        lista.append(perfil(i, i == 1, i - 1));
    return lista;
}

// A body that is missing or is not a JSON object gives an empty object, so a lookup in it yields
// an empty value and the caller's comparison fails instead of crashing.
QJsonObject corpoDe(const fakes::PedidoRecebido& p)
{
    return QJsonDocument::fromJson(p.corpo).object();
}

// The keys go to whatever has the focus in the window, so callers first wait for the field's
// active focus. A character outside Latin-1 turns into 0 here, which limits the texts to plain
// ones such as "x@y".
void digitar(QQuickWindow& janela, const QString& texto)
{
    for (QChar c : texto)
        QTest::keyClick(&janela, c.toLatin1());
}

// Sets the process time zone for the dates the client reads.
void usarFuso(const char* fuso)
{
    // The variable alone is not enough: tzset() makes the C library read it again. The zone
    // belongs to the whole process, which is why cleanup() puts UTC back after every case.
    qputenv("TZ", fuso);
    tzset();
}

} // namespace

// The sign-in screens' states against the fake backend on a manual clock,
// each opened on a page stack as the program opens it.
class TstEntradaEstado : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_amb;
    // The clock the screens' alarms run on. It is created before the stage and dropped after it,
    // so that no screen outlives the clock its alarms are set on.
    std::unique_ptr<testes::RelogioManual> m_relogio;
    std::unique_ptr<testes::Palco> m_palco;
    // Addresses handed to the site opener, in order of the calls. init() empties the list, so a
    // case can compare it as a whole.
    QList<QString> m_abertos;
    bool m_navegadorAbre = true;

    fakes::BackendFalso& backend() { return m_amb.backend(); }
    Navegador& nav() { return *m_palco->navegador; }
    QQuickWindow& janela() { return *m_palco->janela; }
    // Searches the page on top of the stack, not those below it: once a dialog is open, the names
    // of the page beneath are out of reach. The item may not exist yet, so cases wait for a
    // non-null result before they use it on a page that has just been opened.
    QQuickItem* noTopo(const QString& nome) { return testes::itemPorNome(nav().topo(), nome); }
    // Empty when the stack has no top page and also when that page has no name. The base page of
    // the stage reads as empty, which ativarRespostaDepoisDeFechar uses to see that nothing was
    // opened over it.
    QString nomeDoTopo() { return nav().topo() ? nav().topo()->objectName() : QString(); }
    // Pass the method where an endpoint serves more than one purpose: `profiles` is listed with
    // GET and added to with POST, and a count without the method could not tell a creation from
    // the load at opening.
    int pedidos(const QString& ponto, const QByteArray& metodo = {}) { return int(backend().pedidosPara(ponto, metodo).size()); }

    // The profile chooser of the signed-in account with `lista`, once loaded.
    ProfilePickerScreenState* abrirEscolha(const QList<PerfilFalso>& lista)
    {
        // The profiles and the sign-in have to be in place before the screen opens, because it
        // loads the list as it opens. The result is null when the load does not finish within the
        // wait, so callers check it before use.
        backend().definirPerfis(lista);
        m_amb.entrar();
        auto* estado = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        return estado && QTest::qWaitFor([estado] { return estado->carregado(); }) ? estado : nullptr;
    }

    // What the clock-driven poll needs: the state to have armed it.
    bool avancarQuandoArmado(std::chrono::milliseconds quanto)
    {
        // Advancing too early would be lost: the clock would move with nothing due, the state
        // would then arm its alarm counted from the later time, and the expected poll would not
        // come. False means no such alarm appeared within 5 s.
        if (!QTest::qWaitFor([&] { return m_relogio->temAlarmeEm(quanto); }, 5000))
            return false;
        m_relogio->avancar(quanto);
        return true;
    }

    // Waits until the fake has answered every request held with a delay: a
    // later request of the same endpoint, held as long, ends after them.
    void esperarAtrasadas(QCoro::Task<void> sonda)
    {
        // A QCoro task starts running when it is created, so the probe's request is already under
        // way here, behind the held one. How it ends is of no interest, as some probes are bound
        // to be refused; its end alone marks the moment.
        try {
            testes::concluir(std::move(sonda));
        } catch (...) {
        }
        // The probe's end shows that the earlier reply is due, not that it has been handled. These
        // two turns of the event loop let the pending events and deferred work run before the
        // caller checks that nothing changed.
        QCoreApplication::processEvents();
        QTest::qWait(0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_amb.iniciar());
        // Installed once for the whole run, so opening a site records the address instead of
        // starting a browser. The flag is read at each call, which lets a case switch from a
        // browser that opens to one that refuses halfway through.
        definirAberturaSite([this](QString endereco) -> QCoro::Task<bool> {
            m_abertos.append(endereco);
            co_return m_navegadorAbre;
        });
    }
    // The opener captured this object, so it is taken out while the object still exists.
    void cleanupTestCase() { definirAberturaSite({}); }
    void init()
    {
        // The backend is reset first, then the clock is made, then the stage, since a screen
        // opened on the stage talks to the backend and sets its alarms on the clock.
        m_amb.redefinir();
        m_relogio = std::make_unique<testes::RelogioManual>();
        m_palco = std::make_unique<testes::Palco>(QSize(1280, 720));
        // Cases type keys and wait for active focus. An item gets it only when every focus scope
        // above it has the focus and the window is active, so both the stack and the window are
        // prepared here.
        nav().setFocus(true);
        m_palco->janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_palco->janela.get()));
        m_abertos.clear();
        m_navegadorAbre = true;
        // The notice host is shared by the whole process. A notice left by an earlier case would
        // otherwise still be showing where a case checks that none is visible.
        HostAvisos::instancia().limpar();
    }
    void cleanup()
    {
        // A home a case reached asks for its media session as it opens. That
        // request goes out with this case's token: answered by the next
        // case's backend, which does not know the token, it would come back a
        // 401 and sign that case out. Nothing was cached before it, so the
        // home leaves "connecting" once this case's backend has answered it.
        if (auto* home = estadoDaTela<HomeScreenState>(nav().topo()))
            QTRY_VERIFY(home->condicao() != HomeScreenState::Condicao::Conectando);
        // The stage goes before the clock: closing its screens also ends their alarms, which need
        // the clock still there.
        m_palco.reset();
        m_relogio.reset();
        usarFuso("UTC");
    }

    // ---- Device activation ----

    void ativarIntervalo_data()
    {
        // A missing interval falls back to 3 s, and a given one is held between 1 and 60 s: 0 and
        // -5 both become 1, and 90 becomes 60. Without the lower bound a zero would poll without
        // pause.
        QTest::addColumn<QJsonValue>("dado");
        QTest::addColumn<int>("segundos");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 3;
        QTest::newRow("0") << QJsonValue(0) << 1;
        QTest::newRow("-5") << QJsonValue(-5) << 1;
        QTest::newRow("90") << QJsonValue(90) << 60;
    }
    void ativarIntervalo()
    {
        QFETCH(QJsonValue, dado);
        QFETCH(int, segundos);
        backend().definirIntervaloPoll(dado);
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QVERIFY(estado);
        QTRY_VERIFY(estado->temCodigo());
        QTRY_VERIFY(m_relogio->temAlarmeEm(std::chrono::seconds(segundos)));
        // Stops 1 ms short of the wait, then takes that last millisecond, so the poll is tied to
        // the exact moment: with 3 s, nothing at 2999 ms and one request at 3000 ms.
        m_relogio->avancar(std::chrono::seconds(segundos) - 1ms);
        QCOMPARE(pedidos(QStringLiteral("device/poll")), 0);
        m_relogio->avancar(1ms);
        QTRY_COMPARE(pedidos(QStringLiteral("device/poll")), 1);
        // Not yet confirmed: the same code again after the same wait.
        QVERIFY(avancarQuandoArmado(std::chrono::seconds(segundos)));
        QTRY_COMPARE(pedidos(QStringLiteral("device/poll")), 2);
    }

    void ativarCodigoETextoELink()
    {
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        const QString codigo = backend().ultimoCodigoAtivacao();
        QCOMPARE(estado->codigo(), codigo);
        // Spaces go between the characters and not around them, so six characters become eleven.
        QCOMPARE(codigoEspacado(QStringLiteral("AB12CD")), QStringLiteral("A B 1 2 C D"));
        QVERIFY(estado->link().startsWith(QStringLiteral("https://127.0.0.1:")));
        QVERIFY(estado->link().endsWith(QStringLiteral("/ativar?codigo=") + codigo));
        // A code with characters a query gives meaning to reaches the page as typed.
        QCOMPARE(linkAtivacao(QStringLiteral("A+B&c=d #")).section(QLatin1Char('?'), 1),
                 QStringLiteral("codigo=A%2BB%26c%3Dd%20%23"));
        // The link is for a browser or a QR code and has its scheme and the code in the query.
        // This shorter form is for a person to type: host, port and path, without scheme or code.
        QCOMPARE(estado->endereco(), QStringLiteral("127.0.0.1:%1/ativar").arg(backend().url().port()));
    }

    void ativarConsultaFalhaConsultaDeNovo_data()
    {
        // -1 stands for no injected failure: the backend simply answers that the code is not
        // confirmed yet. The other values are cast back to the failure type in the case.
        QTest::addColumn<int>("tipo");
        QTest::newRow("pending") << -1;
        QTest::newRow("cut connection") << int(FalhaBackend::Tipo::Queda);
        QTest::newRow("garbage") << int(FalhaBackend::Tipo::Lixo);
        QTest::newRow("status 500") << int(FalhaBackend::Tipo::Status);
    }
    void ativarConsultaFalhaConsultaDeNovo()
    {
        QFETCH(int, tipo);
        if (tipo >= 0)
            backend().falhar(QStringLiteral("device/poll"), FalhaBackend{FalhaBackend::Tipo(tipo), 0, 500, {}});
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        const QString codigo = estado->codigo();
        // Qt sends a request again once when the connection drops before any reply byte.
        QVERIFY(avancarQuandoArmado(3s));
        QTRY_VERIFY(pedidos(QStringLiteral("device/poll")) >= 1);
        // Because of that second sending, the first poll may have counted as one request or two.
        // The next poll is therefore recognised by the count rising above this value, not by a
        // fixed total.
        const int primeira = pedidos(QStringLiteral("device/poll"));
        QVERIFY(avancarQuandoArmado(3s));
        QTRY_VERIFY(pedidos(QStringLiteral("device/poll")) > primeira);
        QCOMPARE(estado->codigo(), codigo);
        QVERIFY(!estado->temErro());
        // A failed poll does not cost the user the code already on screen: the same one is still
        // valid and no second one was asked for.
        QCOMPARE(pedidos(QStringLiteral("device/start")), 1);
    }

    void ativarExpiradoMostraEsperaENovoCodigo()
    {
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        const QString antigo = estado->codigo();
        QStringList vistos;
        // Connected once the first code is showing, so the list holds just what follows the
        // expiry: first an empty code, last the new one.
        connect(estado, &AtivarScreenState::mudou, this, [&] { vistos.append(estado->codigo()); });
        backend().expirarAtivacao(antigo);
        QVERIFY(avancarQuandoArmado(3s));
        // The state learns of the expiry from the poll's answer and asks for a fresh code by
        // itself; the second start request is that one.
        QTRY_COMPARE(pedidos(QStringLiteral("device/start")), 2);
        QTRY_VERIFY(estado->temCodigo() && estado->codigo() != antigo);
        // The old code left the screen before the new one came.
        QCOMPARE(vistos.value(0), QString());
        QCOMPARE(vistos.last(), estado->codigo());
        QVERIFY(!estado->temErro());
    }

    void ativarConfirmadoNavegaUmaVez()
    {
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        // Two pages: the stage's base page and the activation. The same depth after the
        // confirmation shows that the home replaced the activation, so Back from the home cannot
        // return to a used code.
        QCOMPARE(nav().profundidade(), 2);
        backend().confirmarAtivacao(estado->codigo());
        QVERIFY(avancarQuandoArmado(3s));
        QTRY_COMPARE(nomeDoTopo(), QStringLiteral("HomeScreen"));
        // In the activation's place, not above it.
        QCOMPARE(nav().profundidade(), 2);
        QVERIFY(testes::concluir(TelvioApi::savedToken()).has_value());
        // Ten minutes are 200 intervals of 3 s. Had the poll stayed armed after the confirmation,
        // it would come due here and raise the count above the single poll that brought the user
        // in.
        m_relogio->avancar(10min);
        QTest::qWait(0);
        QCOMPARE(pedidos(QStringLiteral("device/poll")), 1);
        QCOMPARE(nav().profundidade(), 2);
    }

    // The answer of a code request a newer one replaced: its code is not
    // shown, its failure is.
    void ativarRespostaSuperadaECaida_data()
    {
        QTest::addColumn<bool>("falha");
        QTest::addColumn<QStringList>("esperados");
        // Each entry is "code|error" at one change of state. Asking again clears both, giving "|".
        // A late success adds no entry, while a late failure adds "|" with the message, and the
        // message stays beside COD2 when the second answer arrives.
        const QString erro = AtivarScreenState::kSemConexao;
        QTest::newRow("success") << false << QStringList({QStringLiteral("|"), QStringLiteral("COD2|")});
        QTest::newRow("failure") << true
                                 << QStringList({QStringLiteral("|"), u'|' + erro, QStringLiteral("COD2|") + erro});
    }
    void ativarRespostaSuperadaECaida()
    {
        QFETCH(bool, falha);
        QFETCH(QStringList, esperados);
        // The first request answers after the second was asked, before its answer.
        int pedido = 0;
        // Counts the start requests and numbers their codes, so COD1 or COD2 tells which request
        // an answer belongs to. Other paths return nullopt and are left to the backend. The
        // function refers to local variables of this case, so it is removed at the end.
        backend().servidor().interceptar([&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!p.caminho.endsWith(QLatin1String("device/start")))
                return std::nullopt;
            ++pedido;
            auto r = fakes::RespostaFalsa::json(
                QStringLiteral("{\"code\":\"COD%1\",\"pollIntervalSec\":3}").arg(pedido).toUtf8());
            if (pedido == 1 && falha)
                r = fakes::RespostaFalsa::json("{}", 500);
            // The second request goes out as soon as the first has reached the server. The first
            // answer then lands after about 100 ms, while the second is still held for 400 ms,
            // which is the order this case is about.
            r.atrasoMs = pedido == 1 ? 100 : 400;
            return r;
        });
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_COMPARE(pedido, 1);
        QStringList vistos;
        connect(estado, &AtivarScreenState::mudou, this, [&] { vistos.append(estado->codigo() + u'|' + estado->erro()); });
        estado->novoCodigo();
        QTRY_COMPARE(pedido, 2);
        QTRY_VERIFY(estado->temCodigo());
        QCOMPARE(estado->codigo(), QStringLiteral("COD2"));
        QCOMPARE(vistos, esperados);
        // One alarm, for COD2. If the replaced answer had armed a poll as well, two would be
        // running and one would be asking about a code that is not on the screen.
        QCOMPARE(m_relogio->alarmesAtivos(), 1);
        backend().servidor().interceptar({});
    }

    void ativarFalhaDoPedidoMostraErro_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("corpo");
        // Three kinds of failure lead to the same message. The text in the 429 body is not passed
        // on to the user, and a reply that succeeds but carries an empty code counts as a failure
        // too.
        QTest::newRow("status with a message") << int(FalhaBackend::Tipo::Status) << QByteArray("{\"erro\":\"limite\"}");
        QTest::newRow("cut connection") << int(FalhaBackend::Tipo::Queda) << QByteArray();
        QTest::newRow("empty code") << int(FalhaBackend::Tipo::Status) << QByteArray("{\"code\":\"\"}");
    }
    void ativarFalhaDoPedidoMostraErro()
    {
        QFETCH(int, tipo);
        QFETCH(QByteArray, corpo);
        // The table has no status column: a body that mentions "code" is the successful reply with
        // the empty code and gets 200, the others get 429. For the cut connection no status
        // reaches the client.
        const int status = corpo.contains("code") ? 200 : 429;
        backend().falhar(QStringLiteral("device/start"), FalhaBackend{FalhaBackend::Tipo(tipo), 0, status, corpo});
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_COMPARE(estado->erro(), AtivarScreenState::kSemConexao);
        QVERIFY(!estado->temCodigo());
        // Without a code there is nothing to ask about, so no poll may be armed until the user
        // asks again.
        QCOMPARE(m_relogio->alarmesAtivos(), 0);
        backend().limparFalhas();
        estado->novoCodigo();
        QTRY_VERIFY(estado->temCodigo());
        QVERIFY(!estado->temErro());
    }

    void ativarAbrirAqui()
    {
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        estado->abrirAqui();
        QTRY_COMPARE(m_abertos, QStringList{estado->link()});
        QVERIFY(!HostAvisos::instancia().visivel());
        // When the browser refuses, the screen has to leave the user a way on: the notice gives
        // the address to type, and the code stays on screen to be entered there.
        m_navegadorAbre = false;
        estado->abrirAqui();
        QTRY_VERIFY(HostAvisos::instancia().visivel());
        QCOMPARE(HostAvisos::instancia().texto(),
                 QStringLiteral("Não consegui abrir o navegador. Abra ") + estado->endereco() + QStringLiteral(" e digite o código."));
        QVERIFY(estado->temCodigo());
    }

    void ativarRespostaDepoisDeFechar()
    {
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        // The code is confirmed before the poll goes out, so the held answer is the one that would
        // open the home. That makes it a real test: handled after the screen was closed, it would
        // push a page onto the stack.
        backend().confirmarAtivacao(estado->codigo());
        backend().falhar(QStringLiteral("device/poll"), FalhaBackend::atraso(200));
        QVERIFY(avancarQuandoArmado(3s));
        QTRY_COMPARE(pedidos(QStringLiteral("device/poll")), 1);
        nav().voltar();
        QTRY_COMPARE(nav().profundidade(), 1);
        // The probe polls with a code of its own, whose result does not matter. Its request is
        // held by the same 200 ms and starts later, so the first answer is out by the time it
        // ends.
        esperarAtrasadas([]() -> QCoro::Task<void> { co_await TelvioApi::devicePoll(QStringLiteral("x")); }());
        QCOMPARE(nav().profundidade(), 1);
        QCOMPARE(nomeDoTopo(), QString());
    }

    void ativarNoPortaoSubstituiOPortao()
    {
        // Signed out, no update: the gate shows activation as its own content.
        definirLeituraToken([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        definirVerificacaoAtualizacao([]() -> QCoro::Task<std::optional<UpdateInfo>> { co_return std::nullopt; });
        // The gate is the first page of a stack of its own in this scene, so the depth to expect
        // is 1, and the stage built by init() plays no part.
        testes::CenaQml cena({1280, 720});
        QVERIFY(cena.carregar(R"(
import QtQuick
import Telvio
Navegador {
    objectName: "nav"
    anchors.fill: parent
    paginaInicial: RegistroTelas.componente("startGate")
}
)"));
        auto* pilha = cena.achar<Navegador>(QStringLiteral("nav"));
        QTRY_VERIFY(cena.achar(QStringLiteral("AtivarScreen")));
        // The activation is found by name inside the scene because it is not a page of the stack:
        // the gate is the page and holds it as content. The confirmation must therefore replace
        // the whole gate, which the depth and the missing StartGate show.
        auto* estado = estadoDaTela<AtivarScreenState>(cena.achar(QStringLiteral("AtivarScreen")));
        QVERIFY(estado);
        QTRY_VERIFY(estado->temCodigo());
        backend().confirmarAtivacao(estado->codigo());
        QVERIFY(avancarQuandoArmado(3s));
        QTRY_COMPARE(pilha->topo()->objectName(), QStringLiteral("HomeScreen"));
        QCOMPARE(pilha->profundidade(), 1);
        QVERIFY(!cena.achar(QStringLiteral("StartGate")));
        // This home goes with the scene: its media request is answered first (see cleanup).
        auto* home = estadoDaTela<HomeScreenState>(pilha->topo());
        QVERIFY(home);
        QTRY_VERIFY(home->condicao() != HomeScreenState::Condicao::Conectando);
        // Both readers are set for the whole process, so they are taken out again before the next
        // case.
        definirLeituraToken({});
        definirVerificacaoAtualizacao({});
    }

    // Activation and the e-mail code each lead to the other, in the route's place.
    void trocaEntreAtivacaoEEmail_data()
    {
        // The rows hold functions instead of open screens because the table is built before init()
        // has made the stage. They run inside the case, when m_palco exists.
        QTest::addColumn<std::function<void()>>("trocar");
        QTest::addColumn<QString>("destino");
        QTest::newRow("ativação: usar e-mail") << std::function<void()>([this] {
            m_palco->abrir<AtivarScreenState>(AtivarScreen{})->usarEmail();
        }) << "LoginScreen";
        QTest::newRow("e-mail: usar ativação") << std::function<void()>([this] {
            m_palco->abrir<LoginScreenState>(LoginScreen{})->usarAtivacao();
        }) << "AtivarScreen";
    }
    void trocaEntreAtivacaoEEmail()
    {
        QFETCH(std::function<void()>, trocar);
        QFETCH(QString, destino);
        trocar();
        QTRY_COMPARE(nomeDoTopo(), destino);
        QCOMPARE(nav().profundidade(), 2);
    }

    // ---- E-mail code ----

    void loginEnderecoEnviado_data()
    {
        // An empty `enviado` means the address is refused before any request. Spaces around it do
        // not count, so " a@b " goes out as "a@b", and one made of spaces alone is treated like an
        // empty one.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("enviado");
        QTest::newRow("trimmed") << " a@b " << "a@b";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no @") << "ab" << "";
        QTest::newRow("spaces only") << "   " << "";
    }
    void loginEnderecoEnviado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, enviado);
        auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
        estado->definirEmail(digitado);
        estado->pedirCodigo();
        // The refusal is immediate: message and idle state are checked without waiting. The turn
        // of the event loop comes before the count so that a request started by mistake would have
        // had a chance to go out.
        if (enviado.isEmpty()) {
            QCOMPARE(estado->erro(), QStringLiteral("Digite um e-mail válido."));
            QVERIFY(!estado->ocupado());
            QTest::qWait(0);
            QCOMPARE(pedidos(QStringLiteral("login/start")), 0);
            return;
        }
        QVERIFY(estado->ocupado());
        QTRY_COMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
        QVERIFY(!estado->ocupado());
        // value(0) gives an empty request when none was recorded, so a missing request shows up as
        // a failed comparison and not as an access outside the list.
        QCOMPARE(corpoDe(backend().pedidosPara(QStringLiteral("login/start")).value(0)).value(QLatin1String("email")).toString(),
                 enviado);
        QCOMPARE(estado->emailLimpo(), enviado);
    }

    void loginCodigo_data()
    {
        // Length after trimming is what the screen checks: " 123456 " has eight characters but
        // passes as six. Letters pass as well, although the message speaks of digits, and are left
        // for the backend to refuse.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("enviado");
        QTest::newRow("5 characters") << "12345" << false;
        QTest::newRow("7 characters") << "1234567" << false;
        QTest::newRow("letters, as typed") << "12ab56" << true;
        QTest::newRow("6 with spaces around") << " 123456 " << true;
    }
    void loginCodigo()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, enviado);
        auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
        estado->definirEmail(QStringLiteral("a@b"));
        estado->pedirCodigo();
        QTRY_COMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
        estado->definirCodigo(digitado);
        estado->confirmarCodigo();
        if (!enviado) {
            QCOMPARE(estado->erro(), QStringLiteral("O código tem 6 dígitos."));
            QTest::qWait(0);
            QCOMPARE(pedidos(QStringLiteral("login/verify")), 0);
            return;
        }
        QTRY_VERIFY(!estado->ocupado());
        const QJsonObject corpo = corpoDe(backend().pedidosPara(QStringLiteral("login/verify")).value(0));
        QCOMPARE(corpo.value(QLatin1String("code")).toString(), digitado.trimmed());
        QCOMPARE(corpo.value(QLatin1String("email")).toString(), QStringLiteral("a@b"));
        // Not the code that was mailed: the backend refuses, the step stays.
        QCOMPARE(estado->erro(), QStringLiteral("Código inválido ou expirado."));
        QCOMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
    }

    void loginCodigoCertoVaiParaHome()
    {
        auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
        estado->definirEmail(QStringLiteral("Ana@Exemplo.com"));
        estado->pedirCodigo();
        QTRY_COMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
        // The address was typed with capitals while the code is looked up in lower case, so this
        // also shows that capitals in the address do not keep the user from signing in.
        estado->definirCodigo(backend().codigoEmail(QStringLiteral("ana@exemplo.com")));
        estado->confirmarCodigo();
        QTRY_COMPARE(nomeDoTopo(), QStringLiteral("HomeScreen"));
        QCOMPARE(nav().profundidade(), 2);
        QVERIFY(testes::concluir(TelvioApi::savedToken()).has_value());
    }

    void loginFalhas_data()
    {
        // The endpoint decides at which step the failure strikes: login/start fails on the
        // address, login/verify on the code. Rows without an HTTP error carry status 0.
        QTest::addColumn<QString>("ponto");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("503") << "login/start" << int(FalhaBackend::Tipo::Status) << 503
                             << "Serviço de e-mail indisponível. Tente mais tarde.";
        QTest::newRow("401") << "login/verify" << int(FalhaBackend::Tipo::Status) << 401 << "Código inválido ou expirado.";
        QTest::newRow("cut connection") << "login/start" << int(FalhaBackend::Tipo::Queda) << 0
                                        << "Falha de conexão. Verifique sua internet.";
        QTest::newRow("garbage") << "login/verify" << int(FalhaBackend::Tipo::Lixo) << 0
                                 << "Falha de conexão. Verifique sua internet.";
    }
    void loginFalhas()
    {
        QFETCH(QString, ponto);
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        backend().falhar(ponto, FalhaBackend{FalhaBackend::Tipo(tipo), 0, status, {}});
        auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
        estado->definirEmail(QStringLiteral("a@b"));
        estado->pedirCodigo();
        QTRY_VERIFY(!estado->ocupado());
        // For the verify rows the address request has just succeeded and led to the code step, so
        // the failing request still has to be made. In the start rows the failure has already
        // happened.
        if (ponto == QLatin1String("login/verify")) {
            QCOMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
            estado->definirCodigo(QStringLiteral("123456"));
            estado->confirmarCodigo();
            QTRY_VERIFY(!estado->ocupado());
        }
        QCOMPARE(estado->erro(), mensagem);
        // A failure leaves the user on the step where it occurred, with the text still there to be
        // tried again: the message alone changes.
        QCOMPARE(estado->etapa(), ponto == QLatin1String("login/verify") ? LoginScreenState::Etapa::Codigo
                                                                          : LoginScreenState::Etapa::Email);
    }

    void loginEnterDuasVezesEnviaUmPedido_data()
    {
        QTest::addColumn<bool>("codigo");
        QTest::newRow("address") << false;
        QTest::newRow("code") << true;
    }
    void loginEnterDuasVezesEnviaUmPedido()
    {
        QFETCH(bool, codigo);
        const QString ponto = codigo ? QStringLiteral("login/verify") : QStringLiteral("login/start");
        auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
        if (codigo) {
            estado->definirEmail(QStringLiteral("a@b"));
            estado->pedirCodigo();
            QTRY_COMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
        }
        auto* campo = noTopo(codigo ? QStringLiteral("campoCodigo") : QStringLiteral("campoEmail"));
        QVERIFY(campo);
        QTRY_VERIFY(campo->hasActiveFocus());
        // The 150 ms hold keeps the first request open while the second Return arrives. It is set
        // after the preparatory address request, and for the tested endpoint alone. Without the
        // hold, a fast answer could end the busy state between the two keys.
        backend().falhar(ponto, FalhaBackend::atraso(150));
        digitar(janela(), codigo ? QStringLiteral("654321") : QStringLiteral("x@y"));
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTest::keyClick(&janela(), Qt::Key_Return);
        QVERIFY(estado->ocupado());
        QTRY_VERIFY(!estado->ocupado());
        QCOMPARE(pedidos(ponto), 1);
    }

    void loginVoltarDuranteOPedido()
    {
        auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
        estado->definirEmail(QStringLiteral(" a@b "));
        estado->pedirCodigo();
        QTRY_COMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
        // Holds the verification long enough to try both ways back while it is pending, the key
        // and the direct call. Neither may leave the code step, or the answer would arrive at a
        // step the user had already left.
        backend().falhar(QStringLiteral("login/verify"), FalhaBackend::atraso(150));
        estado->definirCodigo(QStringLiteral("123456"));
        estado->confirmarCodigo();
        QVERIFY(estado->ocupado());
        QTest::keyClick(&janela(), Qt::Key_Back);
        estado->voltarAoEmail();
        QCOMPARE(estado->etapa(), LoginScreenState::Etapa::Codigo);
        QCOMPARE(nomeDoTopo(), QStringLiteral("LoginScreen"));
        QTRY_VERIFY(!estado->ocupado());
        // With the answer in, Back works in two stages. The first returns to the address exactly
        // as typed, spaces included, and clears code and error; the second, below, closes the
        // screen.
        QTest::keyClick(&janela(), Qt::Key_Back);
        QCOMPARE(estado->etapa(), LoginScreenState::Etapa::Email);
        QCOMPARE(estado->email(), QStringLiteral(" a@b "));
        QCOMPARE(estado->codigo(), QString());
        QCOMPARE(estado->erro(), QString());
        QCOMPARE(nomeDoTopo(), QStringLiteral("LoginScreen"));
        // In the address step back leaves the screen.
        QTest::keyClick(&janela(), Qt::Key_Back);
        QTRY_COMPARE(nav().profundidade(), 1);
    }

    // ---- Profile chooser ----

    void escolhaAdicionarAte5_data()
    {
        QTest::addColumn<int>("quantos");
        QTest::addColumn<bool>("adicionar");
        QTest::newRow("4") << 4 << true;
        QTest::newRow("5") << 5 << false;
    }
    void escolhaAdicionarAte5()
    {
        QFETCH(int, quantos);
        QFETCH(bool, adicionar);
        auto* estado = abrirEscolha(perfis(quantos));
        QVERIFY(estado);
        QCOMPARE(estado->perfis()->size(), quantos);
        QCOMPARE(estado->podeAdicionar(), adicionar);
        // The button stays in the page and is hidden at the limit of five, so it is found by name
        // either way and its visibility is what is checked.
        QTRY_COMPARE(noTopo(QStringLiteral("adicionar"))->isVisible(), adicionar);
    }

    void escolhaAvatarNovo_data()
    {
        // New profiles take the next avatar and start over after twelve: three profiles use 0 to 2
        // and the new one gets 3, while twelve use 0 to 11 and the new one gets 0.
        QTest::addColumn<int>("quantos");
        QTest::addColumn<int>("avatar");
        QTest::newRow("3 listed") << 3 << 3;
        QTest::newRow("12 listed") << 12 << 0;
    }
    void escolhaAvatarNovo()
    {
        QFETCH(int, quantos);
        QFETCH(int, avatar);
        auto* estado = abrirEscolha(perfis(quantos));
        QVERIFY(estado);
        // Called on the state because with twelve profiles the button is hidden. It opens the name
        // dialog, which becomes the top of the stack, so the field is then looked up there.
        estado->adicionar();
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome")));
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome"))->hasActiveFocus());
        // The spaces are there to be dropped: "  Bia " has to reach the backend as "Bia".
        digitar(janela(), QStringLiteral("  Bia "));
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(pedidos(QStringLiteral("profiles"), "POST"), 1);
        const QJsonObject corpo = corpoDe(backend().pedidosPara(QStringLiteral("profiles"), "POST").value(0));
        QCOMPARE(corpo.value(QLatin1String("avatar")).toInt(), avatar);
        QCOMPARE(corpo.value(QLatin1String("nome")).toString(), QStringLiteral("Bia"));
    }

    void escolhaCoresEIniciais()
    {
        // Avatar 13 lies beyond the twelve colours and wraps round to that of avatar 1, as 13 - 12
        // = 1. The second profile loses its name to show the "?" that takes the place of an
        // initial.
        QList<PerfilFalso> lista{perfil(1, true, 13), perfil(2, false, 0)};
        lista[1].nome.clear();
        auto* estado = abrirEscolha(lista);
        QVERIFY(estado);
        const QVariantList mapas = estado->perfisQml();
        QCOMPARE(mapas.value(0).toMap().value(QStringLiteral("cor")).value<QColor>(), QColor("#E5484D"));
        QCOMPARE(corDoPerfil(13), corDoPerfil(1));
        QCOMPARE(mapas.value(0).toMap().value(QStringLiteral("inicial")).toString(), QStringLiteral("P"));
        QCOMPARE(mapas.value(1).toMap().value(QStringLiteral("inicial")).toString(), QStringLiteral("?"));
        QTRY_VERIFY(noTopo(QStringLiteral("perfil1")));
        // Checks the drawn tile as well as the list behind it: the question mark belongs to the
        // initial alone, and the name below stays empty.
        QCOMPARE(testes::itemPorNome(noTopo(QStringLiteral("perfil1")), QStringLiteral("inicial"))->property("text").toString(),
                 QStringLiteral("?"));
        QCOMPARE(testes::itemPorNome(noTopo(QStringLiteral("perfil1")), QStringLiteral("nome"))->property("text").toString(),
                 QString());
    }

    void escolhaNomeDispensadoNaoEnvia_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Cancelar") << "cancelar";
        QTest::newRow("Back") << "voltar";
        QTest::newRow("empty name") << "vazio";
    }
    void escolhaNomeDispensadoNaoEnvia()
    {
        QFETCH(QString, como);
        auto* estado = abrirEscolha(perfis(2));
        QVERIFY(estado);
        estado->adicionar();
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome")));
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome"))->hasActiveFocus());
        if (como == QLatin1String("cancelar")) {
            digitar(janela(), QStringLiteral("Bia"));
            QMetaObject::invokeMethod(noTopo(QStringLiteral("cancelar")), "clicked");
        } else if (como == QLatin1String("voltar")) {
            digitar(janela(), QStringLiteral("Bia"));
            QTest::keyClick(&janela(), Qt::Key_Back);
        } else {
            // A name of spaces is empty once trimmed. Saving it closes the dialog just like a
            // cancellation and sends nothing.
            digitar(janela(), QStringLiteral("   "));
            QMetaObject::invokeMethod(noTopo(QStringLiteral("salvar")), "clicked");
        }
        QTRY_COMPARE(nomeDoTopo(), QStringLiteral("ProfilePickerScreen"));
        QTest::qWait(0);
        QCOMPARE(pedidos(QStringLiteral("profiles"), "POST"), 0);
    }

    void escolhaFalhaAoCriarAvisa()
    {
        backend().definirPerfis(perfis(2));
        // The failure is tied to POST so that the GET that fills the chooser still succeeds.
        // Without the method the screen would fail to load before a profile could be added.
        backend().falhar(QStringLiteral("profiles"), FalhaBackend::comStatus(409), "POST");
        m_amb.entrar();
        auto* estado = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        QTRY_VERIFY(estado->carregado());
        estado->adicionar();
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome")));
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome"))->hasActiveFocus());
        digitar(janela(), QStringLiteral("Bia"));
        QTest::keyClick(&janela(), Qt::Key_Return);
        // A failed creation is told in a passing notice. The state's own error stays empty,
        // because that one takes the place of the profile list, which is still good here.
        QTRY_COMPARE(HostAvisos::instancia().texto(), QStringLiteral("A conta já tem o máximo de 5 perfis."));
        QCOMPARE(estado->perfis()->size(), 2);
        QVERIFY(estado->erro().isEmpty());
    }

    void escolhaCargaFalhaSubstituiOsPerfis()
    {
        auto* estado = abrirEscolha(perfis(2));
        QVERIFY(estado);
        QTRY_VERIFY(noTopo(QStringLiteral("perfis"))->isVisible());
        // The list is already showing, so this is a failing reload. The old profiles give way to
        // the error and its retry button instead of staying on screen as if they were current.
        backend().falhar(QStringLiteral("profiles"), FalhaBackend::queda(), "GET");
        estado->carregar();
        QTRY_COMPARE(estado->erro(), QStringLiteral("Falha de conexão. Verifique sua internet."));
        QVERIFY(!noTopo(QStringLiteral("perfis"))->isVisible());
        QVERIFY(noTopo(QStringLiteral("tentarDeNovo"))->isVisible());
        backend().limparFalhas();
        QMetaObject::invokeMethod(noTopo(QStringLiteral("tentarDeNovo")), "clicked");
        QTRY_VERIFY(noTopo(QStringLiteral("perfis"))->isVisible());
    }

    // A backend that refuses the token has ended the sign-in: the chooser
    // signs out and leaves only device activation, since retrying with the
    // same token cannot help. Any other refusal keeps the token and the
    // retry, which recovers once the backend answers.
    void escolhaCargaRecusada_data()
    {
        QTest::addColumn<int>("status");   // 0: the fake refuses the token itself
        QTest::addColumn<bool>("saiu");
        QTest::newRow("token refused: 401") << 0 << true;
        QTest::newRow("status 401 on the listing") << 401 << true;
        QTest::newRow("status 500") << 500 << false;
    }
    void escolhaCargaRecusada()
    {
        QFETCH(int, status);
        QFETCH(bool, saiu);
        // The token is kept so that each outcome can be checked against it: gone from the stored
        // secrets after a refusal of the token, still the saved one after a status 500.
        backend().definirPerfis(perfis(2));
        const QString token = m_amb.entrar();
        if (status)
            backend().falhar(QStringLiteral("profiles"), FalhaBackend::comStatus(status), "GET");
        else
            backend().revogarTokens();
        auto* estado = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        QVERIFY(estado);
        if (saiu) {
            QTRY_COMPARE(nomeDoTopo(), QStringLiteral("AtivarScreen"));
            // Depth 1 means that the activation is the whole stack: the base page and the chooser
            // are gone, and Back cannot lead to a screen that needs the ended sign-in.
            QCOMPARE(nav().profundidade(), 1);
            QVERIFY(!testes::concluir(TelvioApi::savedToken()).has_value());
            QVERIFY(!m_amb.segredos().values().contains(token));
            return;
        }
        QTRY_COMPARE(estado->erro(), QStringLiteral("Não foi possível carregar os perfis."));
        QTRY_VERIFY(noTopo(QStringLiteral("tentarDeNovo"))->isVisible());
        QCOMPARE(testes::concluir(TelvioApi::savedToken()), std::optional<QString>(token));
        backend().limparFalhas();
        QMetaObject::invokeMethod(noTopo(QStringLiteral("tentarDeNovo")), "clicked");
        QTRY_VERIFY(noTopo(QStringLiteral("perfis"))->isVisible());
        QCOMPARE(estado->perfis()->size(), 2);
        QVERIFY(estado->erro().isEmpty());
        QCOMPARE(nomeDoTopo(), QStringLiteral("ProfilePickerScreen"));
    }

    void escolhaVoltarNoModoGerenciar()
    {
        auto* estado = abrirEscolha(perfis(2));
        QVERIFY(estado);
        // In this mode Back has a first use: it ends the mode and stays on the chooser. Another
        // Back then closes the screen.
        estado->definirGerenciando(true);
        QTest::keyClick(&janela(), Qt::Key_Back);
        QVERIFY(!estado->gerenciando());
        QCOMPARE(nomeDoTopo(), QStringLiteral("ProfilePickerScreen"));
        QTest::keyClick(&janela(), Qt::Key_Back);
        QTRY_COMPARE(nav().profundidade(), 1);
    }

    void escolhaEntrarGuardaEVaiParaHome()
    {
        auto* estado = abrirEscolha(perfis(2));
        QVERIFY(estado);
        // The argument is a position in the list, counted from 0, so 1 picks the second profile,
        // whose id is p2.
        estado->selecionar(1);
        QTRY_COMPARE(nomeDoTopo(), QStringLiteral("HomeScreen"));
        QCOMPARE(nav().profundidade(), 2);
        QCOMPARE(testes::concluir(Perfis::atual()), std::optional<QString>(QStringLiteral("p2")));
    }

    void escolhaGerenciarRenomeiaERemove()
    {
        auto* estado = abrirEscolha(perfis(2));
        QVERIFY(estado);
        // In this mode selecionar() edits the profile instead of entering with it. The main
        // profile offers the rename alone, while another one offers removal as well.
        estado->definirGerenciando(true);
        // The main profile: straight to the name, with its current one.
        estado->selecionar(0);
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome")));
        QCOMPARE(noTopo(QStringLiteral("campoNome"))->property("text").toString(), QStringLiteral("Perfil 1"));
        QTRY_VERIFY(noTopo(QStringLiteral("campoNome"))->hasActiveFocus());
        // The field opens with the current name and the typed letter is added at its end, so
        // "Perfil 1" becomes "Perfil 1a" without being replaced.
        QTest::keyClick(&janela(), Qt::Key_A);
        QTest::keyClick(&janela(), Qt::Key_Return);
        // The rename is a request and a reload; a loaded machine needs more than the default 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(backend().perfis().value(0).nome, QStringLiteral("Perfil 1a"), 20000);
        // The backend has the new name before the chooser does, because the list on screen follows
        // with the reload. The two are therefore waited for one after the other.
        QTRY_COMPARE(estado->perfisQml().value(0).toMap().value(QStringLiteral("nome")).toString(), QStringLiteral("Perfil 1a"));
        // Another one: the picker, then the confirmation.
        estado->selecionar(1);
        // Three pages: base, chooser and the dialog with the actions. This is waited for before
        // the rows are looked up, since noTopo() searches the top page.
        QTRY_COMPARE(nav().profundidade(), 3);
        QTRY_VERIFY(noTopo(QStringLiteral("linha_remover")));
        QTRY_VERIFY(noTopo(QStringLiteral("linha_renomear"))->hasActiveFocus());
        // Renaming has the focus first, so Return pressed at once would not remove anything.
        // Removal takes a deliberate move down and then a confirmation of its own.
        QTest::keyClick(&janela(), Qt::Key_Down);
        QTRY_VERIFY(noTopo(QStringLiteral("linha_remover"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_VERIFY(noTopo(QStringLiteral("remover")));
        QMetaObject::invokeMethod(noTopo(QStringLiteral("remover")), "clicked");
        QTRY_COMPARE(backend().perfis().size(), 1);
        QTRY_COMPARE(estado->perfis()->size(), 1);
        // Removing a profile does not end the manage mode, so the user can go on to the next one.
        QVERIFY(estado->gerenciando());
    }

    // ---- Account ----

    void contaDataBr_data()
    {
        // The account's date is 23:30 UTC on 1 January. Three hours behind, in São Paulo, it is
        // 20:30 the same day; one hour ahead, in Berlin, it is 00:30 on 2 January. The screen
        // shows the day of the local zone.
        QTest::addColumn<QByteArray>("fuso");
        QTest::addColumn<QString>("data");
        QTest::newRow("behind UTC") << QByteArray("America/Sao_Paulo") << "01/01/2020";
        QTest::newRow("one hour ahead") << QByteArray("Europe/Berlin") << "02/01/2020";
    }
    void contaDataBr()
    {
        QFETCH(QByteArray, fuso);
        QFETCH(QString, data);
        // The zone has to be set before the screen opens, because the date is turned into local
        // text from the account it loads.
        usarFuso(fuso.constData());
        backend().definirConta({{QStringLiteral("usuario"), QStringLiteral("ana")},
                                {QStringLiteral("email"), QStringLiteral("a@b")},
                                {QStringLiteral("membroDesde"), QStringLiteral("2020-01-01T23:30:00Z")}});
        m_amb.entrar();
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        QCOMPARE(estado->membroDesde(), data);
        QCOMPARE(estado->inicial(), QStringLiteral("A"));
        QCOMPARE(dataBr(QDateTime(QDate(2021, 3, 5), QTime(12, 0))), QStringLiteral("05/03/2021"));
    }

    void contaSemUsuarioNemData()
    {
        // Empty fields still make an account: it loads without error, the initial falls back to
        // "?", and the missing date stays an empty text rather than some default day.
        backend().definirConta({{QStringLiteral("usuario"), QString()}, {QStringLiteral("email"), QString()}});
        m_amb.entrar();
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        QVERIFY(estado->temConta());
        QCOMPARE(estado->inicial(), QStringLiteral("?"));
        QCOMPARE(estado->membroDesde(), QString());
        QCOMPARE(estado->versao(), host::versaoAplicacao());
    }

    void contaFalhaAoCarregar_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        // Unlike the chooser, which signs out on a 401, this screen reports it and stays open, so
        // the user decides when to leave.
        QTest::newRow("401") << int(FalhaBackend::Tipo::Status) << 401 << "Sessão expirada. Entre novamente.";
        QTest::newRow("500") << int(FalhaBackend::Tipo::Status) << 500 << "Não foi possível carregar sua conta. Tente mais tarde.";
        QTest::newRow("network") << int(FalhaBackend::Tipo::Queda) << 0 << "Falha de conexão. Verifique sua internet.";
    }
    void contaFalhaAoCarregar()
    {
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        m_amb.entrar();
        backend().falhar(QStringLiteral("account"), FalhaBackend{FalhaBackend::Tipo(tipo), 0, status, {}});
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        QCOMPARE(estado->erro(), mensagem);
        // An expired sign-in is only shown: the screen stays.
        QCOMPARE(nomeDoTopo(), QStringLiteral("AccountScreen"));
    }

    void contaQrRenovadoNaTv()
    {
        // Set before the screen opens, because the TV presentation asks for its QR link by itself
        // while opening. The failure is put in place first for the same reason.
        globais().ehTv = true;
        m_amb.entrar();
        backend().falhar(QStringLiteral("web-link"), FalhaBackend::queda());
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(estado->qrFalhou());
        QCOMPARE(estado->linkQr(), QString());
        backend().limparFalhas();
        estado->gerarQr();
        QTRY_VERIFY(!estado->qrFalhou());
        const QString primeiro = estado->linkQr();
        QVERIFY(primeiro.startsWith(QStringLiteral("https://")));
        // Every 540 s a fresh one.
        m_relogio->avancar(540s);
        QTRY_VERIFY(estado->linkQr() != primeiro);
        const QString segundo = estado->linkQr();
        // Makes the next renewal fail. The failure is flagged, but the link already shown stays,
        // unlike the failure at opening, where there was no earlier link to keep.
        backend().falhar(QStringLiteral("web-link"), FalhaBackend::comStatus(500));
        const int antes = pedidos(QStringLiteral("web-link"));
        m_relogio->avancar(540s);
        // Exactly one more request: the status 500 is a complete reply, so nothing is sent again,
        // and the failed renewal waits instead of repeating at once.
        QTRY_COMPARE(pedidos(QStringLiteral("web-link")), antes + 1);
        QTRY_VERIFY(estado->qrFalhou());
        QCOMPARE(estado->linkQr(), segundo);
        // The flag is shared by the whole process and init() does not reset it, so it is put back
        // for the cases that follow.
        globais().ehTv = false;
    }

    void contaPainel_data()
    {
        // -1 again means that the link request succeeds. The outcomes exclude each other: a failed
        // request gives a notice, a browser that refuses gives the dialog, and one that opens
        // gives neither.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("navegadorAbre");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<bool>("dialogo");
        QTest::newRow("browser opens") << -1 << 0 << true << "" << false;
        QTest::newRow("browser refused") << -1 << 0 << false << "" << true;
        QTest::newRow("401") << int(FalhaBackend::Tipo::Status) << 401 << true << "Sessão expirada. Entre novamente." << false;
        QTest::newRow("500") << int(FalhaBackend::Tipo::Status) << 500 << true
                             << "Não foi possível abrir o painel. Tente mais tarde." << false;
        QTest::newRow("network") << int(FalhaBackend::Tipo::Queda) << 0 << true << "Falha de conexão. Verifique sua internet."
                                 << false;
    }
    void contaPainel()
    {
        QFETCH(int, tipo);
        QFETCH(int, status);
        QFETCH(bool, navegadorAbre);
        QFETCH(QString, aviso);
        QFETCH(bool, dialogo);
        m_amb.entrar();
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        // Put in place after the account has loaded, so it strikes the link request made by
        // abrirPainel() and leaves the load alone.
        if (tipo >= 0)
            backend().falhar(QStringLiteral("web-link"), FalhaBackend{FalhaBackend::Tipo(tipo), 0, status, {}});
        m_navegadorAbre = navegadorAbre;
        estado->abrirPainel();
        // At least one, not exactly one: in the network row the dropped connection can make Qt
        // send the request a second time.
        QTRY_VERIFY(pedidos(QStringLiteral("web-link")) >= 1);
        if (!aviso.isEmpty()) {
            QTRY_COMPARE(HostAvisos::instancia().texto(), aviso);
            QVERIFY(m_abertos.isEmpty());
        } else {
            QTRY_COMPARE(m_abertos.size(), 1);
            QVERIFY(m_abertos.value(0).startsWith(QStringLiteral("https://")));
        }
        if (dialogo) {
            // The dialog offers the very link the browser refused, as text and as a QR code, so
            // the user can open it on another device.
            QTRY_COMPARE(nomeDoTopo(), QStringLiteral("DialogoPainel"));
            QCOMPARE(nav().topo()->property("url").toString(), m_abertos.value(0));
            QCOMPARE(noTopo(QStringLiteral("codigoQr"))->property("conteudo").toString(), m_abertos.value(0));
            QMetaObject::invokeMethod(noTopo(QStringLiteral("fechar")), "clicked");
            QTRY_COMPARE(nomeDoTopo(), QStringLiteral("AccountScreen"));
        } else {
            QTest::qWait(0);
            QCOMPARE(nomeDoTopo(), QStringLiteral("AccountScreen"));
        }
        QVERIFY(!HostAvisos::instancia().visivel() || !aviso.isEmpty());
    }

    void contaSairDeixaSoAAtivacao()
    {
        m_amb.entrar();
        // Fills the cached media session before signing out, and checks that it is there. Without
        // this the check at the end would pass even if sair() forgot to clear it.
        backend().definirServidorMidia(QStringLiteral("http://127.0.0.1:1"));
        testes::concluir(TelvioApi::mediaSession());
        QVERIFY(testes::concluir(TelvioApi::cachedMediaSession()).has_value());
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        estado->sair();
        QTRY_COMPARE(nomeDoTopo(), QStringLiteral("AtivarScreen"));
        // Signing out empties the stack down to the activation, so Back cannot bring the account
        // screen into view again.
        QCOMPARE(nav().profundidade(), 1);
        QVERIFY(!testes::concluir(TelvioApi::savedToken()).has_value());
        QVERIFY(!testes::concluir(TelvioApi::cachedMediaSession()).has_value());
    }


    // ---- Every screen ----

    // A reply that lands after its screen was closed changes nothing, and
    // the closed screen leaves no alarm behind.
    void respostaDepoisDeFechar_data()
    {
        QTest::addColumn<QString>("ponto");
        QTest::addColumn<QByteArray>("metodo");
        // Functions again, as the stage does not exist while the table is built. They do what each
        // screen needs before its request goes out, such as the sign-in for profiles and account.
        QTest::addColumn<std::function<void()>>("abrirEPedir");
        QTest::addColumn<std::function<QCoro::Task<void>()>>("sonda");   // the same request, held as long
        QTest::newRow("ativação") << "device/start" << QByteArray() << std::function<void()>([this] {
            m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        }) << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> { co_await TelvioApi::deviceStart(); });
        QTest::newRow("e-mail") << "login/start" << QByteArray() << std::function<void()>([this] {
            auto* estado = m_palco->abrir<LoginScreenState>(LoginScreen{});
            estado->definirEmail(QStringLiteral("a@b"));
            estado->pedirCodigo();
        }) << std::function<QCoro::Task<void>()>([] { return TelvioApi::loginStart(QStringLiteral("c@d")); });
        QTest::newRow("perfis") << "profiles" << QByteArray("GET") << std::function<void()>([this] {
            backend().definirPerfis(perfis(2));
            m_amb.entrar();
            m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        }) << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> { co_await Perfis::listar(); });
        QTest::newRow("conta") << "account" << QByteArray() << std::function<void()>([this] {
            m_amb.entrar();
            m_palco->abrir<AccountScreenState>(AccountScreen{});
        }) << std::function<QCoro::Task<void>()>([]() -> QCoro::Task<void> { co_await TelvioApi::account(); });
    }
    void respostaDepoisDeFechar()
    {
        QFETCH(QString, ponto);
        QFETCH(QByteArray, metodo);
        QFETCH(std::function<void()>, abrirEPedir);
        QFETCH(std::function<QCoro::Task<void>()>, sonda);
        // Must come before the screen opens, since three of the four requests go out while
        // opening. The probe is held as well, because the delay applies to the endpoint and not to
        // one request.
        backend().falhar(ponto, FalhaBackend::atraso(200), metodo);
        abrirEPedir();
        // Closing waits until the request has reached the backend. Closed sooner, the screen might
        // not have sent anything, and the case would pass without a late reply.
        QTRY_COMPARE(pedidos(ponto, metodo), 1);
        nav().voltar();
        // sonda() is called here and not earlier, so its request starts after the screen's own and
        // its end comes after that held reply.
        esperarAtrasadas(sonda());
        QCOMPARE(nav().profundidade(), 1);
        // A closed screen is destroyed a moment after it leaves the stack, its
        // alarms with it; under load its reply can land in between. What must
        // not happen is an alarm that stays.
        QTRY_COMPARE(m_relogio->alarmesAtivos(), 0);
    }
};

TELVIO_TESTE(QGuiApplication, TstEntradaEstado)
#include "tst_entradaestado.moc"
