/*
 * Runs the profile calls of Perfis against a fake backend and checks three sides of each: the
 * outcome as a short text, the request that reached the backend, and what stays stored on the
 * client. That stored state is the sign-in token, the chosen profile and the cached media session,
 * which are tied together: a changed choice drops the session, and a refused token ends the
 * sign-in. Most tests therefore sign in first, then choose a profile, then plant a session, in
 * that order. Data rows supply the failures and odd ids.
 */
#include "support/ProgramaDeTestes.h"
#include "core/backend/Perfis.h"
#include "core/backend/TelvioApi.h"
#include "core/secrets/Cofre.h"
#include "support/AmbienteBackend.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QJsonDocument>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::FalhaBackend;
using fakes::PerfilFalso;
using testes::concluir;
using testes::desfecho;

namespace {

// Outcome texts are a kind, then for some kinds a colon and the message, so one comparison covers
// both the exception type and its wording.
const QString kExpirada = QStringLiteral("expirada:Sessão expirada. Entre novamente.");
const QString kEntradaSessao = QStringLiteral("telvio_media_session");
// Written straight into the vault under kEntradaSessao, so a test has a cached session without
// fetching one.
const QString kSessao = QStringLiteral("{\"serverUrl\":\"https://s.example\",\"userId\":\"u\",\"accessToken\":\"t\"}");
// An id that holds every delimiter a path or a query knows.
const QString kIdEstranho = QStringLiteral("a/b?c#d e%2F&é");

// The user id and token derive from the profile id, p2 giving u-p2 and t-p2.
// sessaoDoPerfilEscolhido relies on this to tell which profile a session belongs to.
PerfilFalso perfil(const QString& id, bool principal = false)
{
    return PerfilFalso{id, QStringLiteral("Perfil ") + id, 1, principal, QStringLiteral("u-") + id,
                       QStringLiteral("t-") + id};
}

// Runs an operation by name with fixed arguments, so data rows can cover all four. p2 is among the
// profiles set by init, which lets remover and renomear succeed. The name is taken by value
// because a coroutine copies such a parameter into its frame, while a reference could outlive the
// caller's string.
QCoro::Task<void> chamar(QString operacao)
{
    if (operacao == QLatin1String("listar"))
        co_await Perfis::listar();
    else if (operacao == QLatin1String("criar"))
        co_await Perfis::criar(QStringLiteral("Bia"), 2);
    else if (operacao == QLatin1String("remover"))
        co_await Perfis::remover(QStringLiteral("p2"));
    else if (operacao == QLatin1String("renomear"))
        co_await Perfis::renomear(QStringLiteral("p2"), QStringLiteral("Bea"));
    else
        throw std::logic_error("unknown operation");
}

} // namespace

class TstPerfis : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_amb;
    fakes::BackendFalso& backend() { return m_amb.backend(); }

private slots:
    // The backend is started once for the class. When this check fails, Qt Test runs none of the
    // test functions.
    void initTestCase() { QVERIFY(m_amb.iniciar()); }
    // Qt Test calls this before each data row too, so a profile removed or renamed by one row is
    // back for the next. The third profile makes every test run with a difficult id in the list.
    void init()
    {
        m_amb.redefinir();
        backend().definirPerfis({perfil(QStringLiteral("p1"), true), perfil(QStringLiteral("p2")), perfil(kIdEstranho)});
    }

    // Only a text id is required. Other fields that are missing, null or of the wrong type fall
    // back to an empty name, avatar 0 and not principal, instead of failing the whole profile.
    void fromJson_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("avatar");
        QTest::addColumn<bool>("principal");
        QTest::newRow("complete") << QByteArray("{\"id\":\"p\",\"nome\":\"Ana\",\"avatar\":4,\"principal\":true}") << true
                                  << "Ana" << 4 << true;
        QTest::newRow("avatar 3.7 is cut to 3") << QByteArray("{\"id\":\"p\",\"avatar\":3.7}") << true << "" << 3 << false;
        QTest::newRow("without nome") << QByteArray("{\"id\":\"p\"}") << true << "" << 0 << false;
        QTest::newRow("nulls") << QByteArray("{\"id\":\"p\",\"nome\":null,\"avatar\":null,\"principal\":null}") << true
                               << "" << 0 << false;
        QTest::newRow("principal as the text true") << QByteArray("{\"id\":\"p\",\"principal\":\"true\"}") << true << ""
                                                    << 0 << false;
        QTest::newRow("principal as 1") << QByteArray("{\"id\":\"p\",\"principal\":1}") << true << "" << 0 << false;
        QTest::newRow("avatar as a text") << QByteArray("{\"id\":\"p\",\"avatar\":\"3\"}") << true << "" << 0 << false;
        QTest::newRow("negative avatar") << QByteArray("{\"id\":\"p\",\"avatar\":-2}") << true << "" << 0 << false;
        // Converting a double beyond the range of int is undefined in C++, so the range matters
        // before the cast. The result wanted is 0, not the largest int.
        QTest::newRow("avatar past any int") << QByteArray("{\"id\":\"p\",\"avatar\":1e300}") << true << "" << 0 << false;
        QTest::newRow("without id") << QByteArray("{\"nome\":\"Ana\"}") << false << "" << 0 << false;
        QTest::newRow("a number id") << QByteArray("{\"id\":7}") << false << "" << 0 << false;
    }
    void fromJson()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valido);
        QFETCH(QString, nome);
        QFETCH(int, avatar);
        QFETCH(bool, principal);
        const QJsonObject objeto = QJsonDocument::fromJson(json).object();
        // Rows without a valid id end here; their name, avatar and principal columns are mere
        // fillers.
        if (!valido) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Perfil::fromJson(objeto));
            return;
        }
        const Perfil p = Perfil::fromJson(objeto);
        QCOMPARE(p.id, QStringLiteral("p"));
        QCOMPARE(p.nome, nome);
        QCOMPARE(p.avatar, avatar);
        QCOMPARE(p.principal, principal);
    }

    void indiceAvatar_data()
    {
        QTest::addColumn<int>("avatar");
        QTest::addColumn<int>("quantidade");
        QTest::addColumn<int>("indice");
        QTest::newRow("inside") << 3 << 8 << 3;
        // 10 modulo 8 is 2.
        QTest::newRow("past the end wraps") << 10 << 8 << 2;
        // A plain modulo would divide by zero here; index 0 is expected instead.
        QTest::newRow("no colours") << 3 << 0 << 0;
    }
    void indiceAvatar()
    {
        QFETCH(int, avatar);
        QFETCH(int, quantidade);
        QFETCH(int, indice);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((Perfil{QStringLiteral("p"), {}, avatar, false}.indiceAvatar(quantidade)), indice);
    }

    void listar()
    {
        m_amb.entrar();
        const QList<Perfil> perfis = concluir(Perfis::listar());
        QCOMPARE(perfis.size(), 3);
        QCOMPARE(perfis[0], (Perfil{QStringLiteral("p1"), QStringLiteral("Perfil p1"), 1, true}));
        QCOMPARE(perfis[1].id, QStringLiteral("p2"));
        // The backend's order is kept, and the id comes back from JSON unchanged.
        QCOMPARE(perfis[2].id, kIdEstranho);
    }

    void listarFalhas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("saiu");   // the token is gone
        const QString falhou = QStringLiteral("telvio:Não foi possível carregar os perfis.");
        // The one row that ends the sign-in. Other failures must keep the token, or a passing
        // server error would sign the user out.
        QTest::newRow("401 is the expired sign-in") << 401 << QByteArray()
                                                    << "expirada:Sessão expirada. Entre novamente." << true;
        QTest::newRow("500") << 500 << QByteArray() << falhou << false;
        QTest::newRow("perfis not a list") << 200 << QByteArray("{\"perfis\":{}}") << "formato" << false;
        QTest::newRow("an element not an object") << 200 << QByteArray("{\"perfis\":[\"p1\"]}") << "formato" << false;
        // The element is an object, so the shape is right and the failure is the missing id, which
        // fromJson refuses with std::invalid_argument. Hence a different kind from the rows above.
        QTest::newRow("an element without id") << 200 << QByteArray("{\"perfis\":[{\"nome\":\"x\"}]}") << "invalido"
                                               << false;
        QTest::newRow("not JSON") << 200 << QByteArray("perfis") << "formato" << false;
    }
    void listarFalhas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, esperado);
        QFETCH(bool, saiu);
        const QString token = m_amb.entrar();
        backend().falhar(QStringLiteral("profiles"), FalhaBackend::comStatus(status, corpo));
        QCOMPARE(desfecho(Perfis::listar()), esperado);
        QCOMPARE(concluir(TelvioApi::savedToken()), saiu ? std::nullopt : std::optional<QString>(token));
    }

    // A refusal that lands after the user signed in again refused the old
    // token: the new sign-in stays.
    void listarRecusadoDepoisDeOutraEntrada()
    {
        m_amb.entrar();
        // The token just obtained stops being accepted, and the delay below holds the refusal back
        // long enough for a second sign-in.
        backend().revogarTokens();
        backend().falhar(QStringLiteral("profiles"), FalhaBackend::atraso(300));
        const auto lista = testes::acompanhar(Perfis::listar());
        // Waiting until the request has arrived ensures that it was sent with the old token.
        // Signing in before that could let it carry the new one.
        QTRY_COMPARE(backend().pedidosPara(QStringLiteral("profiles")).size(), 1);
        const QString nova = m_amb.entrar();
        QTRY_VERIFY(lista->fim);
        // The caller is told that the answer was superseded, not that the session expired, since
        // the current sign-in was never refused.
        QCOMPARE(testes::classificar(lista->erro), QStringLiteral("outro:RespostaSuperadaException"));
        QCOMPARE(concluir(TelvioApi::savedToken()), std::optional<QString>(nova));
    }

    void criar_data()
    {
        QTest::addColumn<int>("existentes");
        QTest::addColumn<int>("status");   // 0: the fake's own answer
        QTest::addColumn<QString>("esperado");
        QTest::newRow("201") << 3 << 0 << "ok";
        // The account starts with p1 to p5, so the fake itself refuses the sixth. Its 409 has its
        // own message, unlike other failures.
        QTest::newRow("a sixth profile: 409") << 5 << 0 << "telvio:A conta já tem o máximo de 5 perfis.";
        // Only 201 counts as created; another success status is reported as a failure.
        QTest::newRow("200 instead of 201") << 3 << 200 << "telvio:Não foi possível criar o perfil.";
        QTest::newRow("500") << 3 << 500 << "telvio:Não foi possível criar o perfil.";
    }
    void criar()
    {
        QFETCH(int, existentes);
        QFETCH(int, status);
        QFETCH(QString, esperado);
        m_amb.entrar();
        QList<PerfilFalso> perfis{perfil(QStringLiteral("p1"), true)};
        // p1 is already in the list, so counting from 2 up to existentes gives exactly that many
        // profiles.
        for (int i = 2; i <= existentes; ++i)
            perfis.append(perfil(QStringLiteral("p%1").arg(i)));
        backend().definirPerfis(perfis);
        if (status)
            backend().falhar(QStringLiteral("profiles"), FalhaBackend::comStatus(status));

        QCOMPARE(desfecho(Perfis::criar(QStringLiteral("Bia \"B\""), 3)), esperado);

        const auto pedidos = backend().pedidosPara(QStringLiteral("profiles"), "POST");
        // A single request is expected in the failing rows too: creating is not retried, which
        // could otherwise add a profile twice.
        QCOMPARE(pedidos.size(), 1);
        // The comparison is byte for byte: nome comes before avatar and the quotes are escaped.
        // QJsonObject sorts its keys and would write avatar first.
        QCOMPARE(pedidos[0].corpo, QByteArray("{\"nome\":\"Bia \\\"B\\\"\",\"avatar\":3}"));
        if (esperado == QLatin1String("ok")) {
            QCOMPARE(backend().perfis().size(), existentes + 1);
            QCOMPARE(backend().perfis().last().nome, QStringLiteral("Bia \"B\""));
            QCOMPARE(backend().perfis().last().avatar, 3);
        }
    }

    void remover_data()
    {
        QTest::addColumn<QString>("escolhido");
        QTest::addColumn<QString>("removido");
        QTest::addColumn<QString>("esperado");
        // Says whether both the chosen profile and the cached session survive. They go only when
        // the removal succeeds and hits the chosen profile.
        QTest::addColumn<bool>("escolhaFica");
        QTest::newRow("the chosen profile") << "p2" << "p2" << "ok" << false;
        QTest::newRow("another profile") << "p1" << "p2" << "ok" << true;
        QTest::newRow("an id with delimiters, chosen") << kIdEstranho << kIdEstranho << "ok" << false;
        QTest::newRow("unknown: 404 keeps the choice") << "p2" << "p9" << "telvio:Não foi possível remover o perfil."
                                                       << true;
        QTest::newRow("the main profile is refused") << "p1" << "p1" << "telvio:Não foi possível remover o perfil."
                                                     << true;
    }
    void remover()
    {
        QFETCH(QString, escolhido);
        QFETCH(QString, removido);
        QFETCH(QString, esperado);
        QFETCH(bool, escolhaFica);
        m_amb.entrar();
        // The choice comes before the planted session, because choosing a profile drops the cached
        // session and the reverse order would leave nothing to check.
        concluir(Perfis::escolher(escolhido));
        concluir(Cofre::gravar(kEntradaSessao, kSessao));

        QCOMPARE(desfecho(Perfis::remover(removido)), esperado);

        const auto pedidos = backend().pedidosPara(QStringLiteral("profiles"), "DELETE");
        QCOMPARE(pedidos.size(), 1);
        QVERIFY(pedidos[0].corpo.isEmpty());
        // The raw path is compared before any decoding, so the id must travel as one segment. In
        // kIdEstranho the slash becomes %2F, and the text %2F already in it becomes %252F, which
        // decodes back to the same id.
        QCOMPARE(pedidos[0].caminhoBruto, "/api/app/profiles/" + QUrl::toPercentEncoding(removido));
        QCOMPARE(concluir(Perfis::atual()).has_value(), escolhaFica);
        // Choice and session must agree: a session left behind would belong to a removed profile,
        // and one dropped needlessly would have to be fetched again.
        QCOMPARE(concluir(TelvioApi::cachedMediaSession()).has_value(), escolhaFica);
        if (esperado == QLatin1String("ok")) {
            for (const auto& p : backend().perfis())
                QVERIFY(p.id != removido);
        }
    }

    void renomear_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("200") << "p2" << 0 << "ok";
        QTest::newRow("an id with delimiters") << kIdEstranho << 0 << "ok";
        // p9 is not among the profiles set by init, so the fake's own answer is the 404.
        QTest::newRow("unknown: 404") << "p9" << 0 << "telvio:Não foi possível renomear o perfil.";
        QTest::newRow("500") << "p2" << 500 << "telvio:Não foi possível renomear o perfil.";
    }
    void renomear()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(QString, esperado);
        m_amb.entrar();
        if (status)
            backend().falhar(QStringLiteral("profiles"), FalhaBackend::comStatus(status));

        QCOMPARE(desfecho(Perfis::renomear(id, QStringLiteral("Bea"))), esperado);

        const auto pedidos = backend().pedidosPara(QStringLiteral("profiles"), "PATCH");
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos[0].caminhoBruto, "/api/app/profiles/" + QUrl::toPercentEncoding(id));
        // Only the name is sent; the avatar is not part of the change.
        QCOMPARE(pedidos[0].corpo, QByteArray("{\"nome\":\"Bea\"}"));
        if (esperado == QLatin1String("ok")) {
            bool achou = false;
            // Id and name must match on the same profile, so renaming the wrong one does not pass.
            for (const auto& p : backend().perfis())
                achou = achou || (p.id == id && p.nome == QLatin1String("Bea"));
            QVERIFY(achou);
        }
    }

    // Encoding keeps "." and ".." as they are, and an empty id leaves the
    // collection itself: such ids would send the call to another resource
    // and report success, so they are refused before anything is sent.
    void idsQueNaoSaoUmSegmento_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("esperado");
        const QString remover = QStringLiteral("telvio:Não foi possível remover o perfil.");
        const QString renomear = QStringLiteral("telvio:Não foi possível renomear o perfil.");
        for (const QString& id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            // An empty id would leave the row name without its distinguishing part.
            const QByteArray nome = id.isEmpty() ? QByteArray("empty") : id.toUtf8();
            QTest::newRow("remover " + nome) << "remover" << id << remover;
            QTest::newRow("renomear " + nome) << "renomear" << id << renomear;
        }
    }
    void idsQueNaoSaoUmSegmento()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, id);
        QFETCH(QString, esperado);
        m_amb.entrar();
        // The refused id is itself made the chosen one. If remover took the call for a success, it
        // would forget this choice and drop the session, and the checks below would notice.
        concluir(Perfis::escolher(id));
        concluir(Cofre::gravar(kEntradaSessao, kSessao));
        const QList<PerfilFalso> antes = backend().perfis();

        const QString obtido = operacao == QLatin1String("remover")
                                   ? desfecho(Perfis::remover(id))
                                   : desfecho(Perfis::renomear(id, QStringLiteral("Bea")));

        QCOMPARE(obtido, esperado);
        // Proves that the refusal happens on the client; the message alone could also come from a
        // 404.
        QVERIFY(backend().pedidos().isEmpty());
        QCOMPARE(backend().perfis().size(), antes.size());
        // An empty optional never equals a QString, so in the empty-id row this also requires a
        // stored choice that holds an empty text, not an absent one.
        QCOMPARE(concluir(Perfis::atual()), id);
        QVERIFY(concluir(TelvioApi::cachedMediaSession()));
    }

    // Every profile request, GET and DELETE too, carries both headers in this order.
    void cabecalhos_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QByteArray>("metodo");
        QTest::newRow("listar") << "listar" << QByteArray("GET");
        QTest::newRow("criar") << "criar" << QByteArray("POST");
        QTest::newRow("remover") << "remover" << QByteArray("DELETE");
        QTest::newRow("renomear") << "renomear" << QByteArray("PATCH");
    }
    void cabecalhos()
    {
        QFETCH(QString, operacao);
        QFETCH(QByteArray, metodo);
        const QString token = m_amb.entrar();
        QCOMPARE(desfecho(chamar(operacao)), QStringLiteral("ok"));
        const auto pedidos = backend().pedidosPara(QStringLiteral("profiles"), metodo);
        QCOMPARE(pedidos.size(), 1);
        QList<QByteArray> nossos;
        // Keeps the program's own headers in the order they arrived and skips those added by the
        // network layer. Any x-telvio header would enter the list too and fail the comparison.
        for (const auto& nome : pedidos[0].ordemCabecalhos) {
            if (nome == "authorization" || nome == "content-type" || nome.startsWith("x-telvio"))
                nossos.append(nome);
        }
        QCOMPARE(nossos, (QList<QByteArray>{"authorization", "content-type"}));
        QCOMPARE(pedidos[0].cabecalho("authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(pedidos[0].cabecalho("content-type"), QByteArray("application/json"));
    }

    // Without a sign-in, each operation reports the expired session by itself and sends nothing.
    void semToken()
    {
        for (const char* operacao : {"listar", "criar", "remover", "renomear"})
            QCOMPARE(desfecho(chamar(QString::fromLatin1(operacao))), kExpirada);
        QVERIFY(backend().pedidos().isEmpty());
    }

    void tempoEsgotado()
    {
        m_amb.entrar();
        backend().falhar(QStringLiteral("profiles"), FalhaBackend::silencio());
        // The manual clock is in place before the call starts, so the time limit runs on it and
        // the test need not wait for real seconds.
        testes::RelogioManual relogio;
        auto chamada = testes::acompanhar(Perfis::listar());
        // Time moves only once the request is at the backend, so the limit is tested on a call
        // that is truly waiting for its answer.
        QTRY_COMPARE(backend().pedidosPara(QStringLiteral("profiles")).size(), 1);
        // The limit is 15 seconds exactly: at 14999 ms the call is still pending, and one more
        // millisecond ends it.
        relogio.avancar(14999ms);
        QVERIFY(!chamada->fim);
        relogio.avancar(1ms);
        QTRY_VERIFY(chamada->fim);
        QCOMPARE(testes::classificar(chamada->erro), QStringLiteral("tempo"));
    }

    // The choice selects the media session: changing it drops the cached one at once.
    void escolhaDerrubaASessao_data()
    {
        QTest::addColumn<bool>("escolher");
        QTest::newRow("escolher") << true;
        QTest::newRow("esquecer") << false;
    }
    void escolhaDerrubaASessao()
    {
        QFETCH(bool, escolher);
        const QString token = m_amb.entrar();
        concluir(Perfis::escolher(QStringLiteral("p1")));
        // Planted after the first choice, which would have dropped it.
        concluir(Cofre::gravar(kEntradaSessao, kSessao));

        // Not waited for: the next read already sees no session.
        auto mudanca = testes::acompanhar(escolher ? Perfis::escolher(QStringLiteral("p2")) : Perfis::esquecer());
        QVERIFY(!concluir(TelvioApi::cachedMediaSession()));
        QTRY_VERIFY(mudanca->fim);

        QCOMPARE(concluir(Perfis::atual()), escolher ? std::optional<QString>(QStringLiteral("p2")) : std::nullopt);
        // Looks into the secret store itself once the change has finished: the entry must be
        // erased there, not merely hidden from cachedMediaSession.
        QVERIFY(!m_amb.segredos().contains(kEntradaSessao));
        // Changing or forgetting the profile is not a sign-out, so the token stays.
        QCOMPARE(concluir(TelvioApi::savedToken()), token);
    }

    // The next session is fetched for the profile now chosen.
    void sessaoDoPerfilEscolhido()
    {
        m_amb.entrar();
        concluir(Perfis::escolher(QStringLiteral("p2")));
        QCOMPARE(concluir(TelvioApi::mediaSession()).userId, QStringLiteral("u-p2"));
        // A session for p2 is now cached. Were it not dropped by this choice, the next
        // mediaSession could return u-p2 again.
        concluir(Perfis::escolher(kIdEstranho));
        QCOMPARE(concluir(TelvioApi::mediaSession()).userId, QStringLiteral("u-") + kIdEstranho);
        // The fetched session also replaces the cached one, so later reads agree with the choice.
        QCOMPARE(concluir(TelvioApi::cachedMediaSession())->userId, QStringLiteral("u-") + kIdEstranho);
    }
};

// The class uses Q_OBJECT inside a .cpp, so its moc output has to be included below, after the
// class; without it the meta-object code would be missing at link time.
TELVIO_TESTE(QCoreApplication, TstPerfis)
#include "tst_perfis.moc"
