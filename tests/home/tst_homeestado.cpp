/*
 * Drives the home's state object against a fake backend and a fake Jellyfin server, without
 * drawing the home itself. The backend hands out the media session and the notice; with that
 * session the home makes its client and reads the libraries, collections and personal rows. The
 * tests look at what each server was asked, with which token, and at the signals, rows and notices
 * that follow. Later tests do the same for the carousel's state and the settings views. init()
 * renews the session store, caches, notices and stage, so a test has to store its profile and
 * session before it starts a home.
 */
#include "support/ProgramaDeTestes.h"
#include "support/AmbienteBackend.h"
#include "support/Concluir.h"
#include "support/Palco.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/Continua.h"
#include "app/avisos/HostAvisos.h"
#include "app/navegacao/RegistroTelas.h"
#include "core/Globais.h"
#include "core/backend/Perfis.h"
#include "core/jellyfin/ApiCache.h"
#include "core/secrets/Cofre.h"
#include "core/settings/AppSettings.h"
#include "fakes/JellyfinFalso.h"
#include "features/home/Destaque.h"
#include "features/home/HomeScreen.h"
#include "features/home/TabelaConfiguracoes.h"
#include "features/home/tv/TvSettingsScreen.h"
#include "features/home/ValoresConfiguracao.h"
#include "features/library/LibraryScreen.h"
#include "features/library/tv/TvSearchScreen.h"
#include "core/settings/LangPrefs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using fakes::FalhaBackend;

namespace {

// The name under which the stored session is written, so a home started afterwards finds it as if
// an earlier run had left it.
const QString kSessao = QStringLiteral("telvio_media_session");
// A second token, also accepted by the fake server, that tells reads of the old session from those
// of the new one. It has 32 characters because tokensPara() cuts exactly that many.
const QString kTokenVelho = QStringLiteral("0123456789abcdef0123456789abcdef");

// Ids of the rows the home shows, in order.
QString fileirasVisiveis(const HomeScreenState& home)
{
    // Only rows on show are listed, so a row still waiting for its titles, or left empty, is
    // missing from the text. Tests use this as proof that the content arrived.
    QStringList ids;
    for (const LinhaFileira& l : home.fileiras()->linhas())
        ids << l.id;
    return ids.join(QLatin1Char(','));
}

} // namespace

// Both fake servers start once and serve all the tests; the stage and the cache folder are new for
// each. Homes are made inside the tests and are destroyed before cleanup() takes away the stage
// they navigate on.
class TstHomeEstado : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_ambiente;
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    std::unique_ptr<testes::Palco> m_palco;
    QQmlComponent* m_substituta = nullptr;
    int m_caso = 0;

    fakes::BackendFalso& backend() { return m_ambiente.backend(); }

    // Reads of that path, batched or direct, with the token each carried.
    QStringList tokensPara(const QString& trecho) const
    {
        QStringList tokens;
        // Looks in the path and in the values of the query, not in its keys: an id may be part of
        // the path or a parameter, and "IsFavorite" is found as a value.
        const auto ver = [&](const fakes::PedidoRecebido& p) {
            bool casa = p.caminho.contains(trecho);
            for (const auto& par : p.consulta)
                casa = casa || par.second.contains(trecho);
            if (casa) {
                const QByteArray auth = p.cabecalho("authorization");
                // The 7 skips `Token="` itself. A request without a token adds an empty string, so
                // the size of the list is still the number of reads.
                const qsizetype i = auth.indexOf("Token=\"");
                tokens << QString::fromUtf8(i < 0 ? QByteArray() : auth.mid(i + 7, 32));
            }
        };
        // The client may pack several reads into one batch or send them alone. Both have to be
        // counted, or a change in the packing would look like a missing read.
        for (const auto& lote : m_jf.lotes())
            for (const auto& p : lote)
                ver(p);
        for (const auto& p : m_jf.leiturasDiretas())
            ver(p);
        return tokens;
    }

    void guardarSessao(const QString& token)
    {
        // Same server and user as the backend's own session, so the token is the only thing that
        // can differ between the two.
        const QJsonObject s{{"serverUrl", m_jf.url().toString()},
                            {"userId", fakes::JellyfinFalso::usuarioPadrao()},
                            {"accessToken", token}};
        testes::concluir(Cofre::gravar(kSessao, QString::fromUtf8(QJsonDocument(s).toJson(QJsonDocument::Compact))));
    }

    void perfis(int quantos)
    {
        QList<fakes::PerfilFalso> lista;
        // The ids are p1, p2 and so on, and only the first profile has the flag set. They share
        // one media user and token, so changing the profile does not change the session.
        for (int i = 0; i < quantos; ++i)
            lista << fakes::PerfilFalso{QStringLiteral("p%1").arg(i + 1), QStringLiteral("Perfil %1").arg(i + 1), i,
                                        i == 0, fakes::JellyfinFalso::usuarioPadrao(),
                                        fakes::JellyfinFalso::tokenPadrao()};
        backend().definirPerfis(lista);
    }

    // A home on the first page of the stage; started unless asked not to.
    std::unique_ptr<HomeScreenState> novaHome(bool iniciar = true)
    {
        // Navigation is handed over before iniciar(), since connecting may end by replacing the
        // screen. Passing false lets a test attach its spies before the first signal.
        auto home = std::make_unique<HomeScreenState>();
        home->definirNavegacao(&m_palco->navegacao());
        if (iniciar)
            home->iniciar();
        return home;
    }

    QString topo() const { return m_palco->navegador->topo()->objectName(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ambiente.iniciar());
        QVERIFY(m_jf.iniciar());
        // Without this the reads made with the old token would be refused, and the tests that
        // begin on a stored session would have no rows.
        m_jf.aceitarToken(kTokenVelho);
    }

    void init()
    {
        m_ambiente.redefinir();
        m_ambiente.entrar();
        // A new folder for each test. Answers cached by an earlier one would fill the rows without
        // any request, and the tests count requests.
        ApiCache::usarPasta(QDir(m_dir.path()).filePath(QStringLiteral("apicache%1").arg(++m_caso)));
        // The session given by the backend points to the fake media server, whose address is known
        // only after it has started.
        backend().definirServidorMidia(m_jf.url().toString());
        perfis(1);
        m_jf.limparRegistros();
        m_jf.limparSubstituicoes();
        // Favourites and the status of writes are plain fields that tests change, so they are put
        // back here together with the replaced answers.
        m_jf.favoritos.clear();
        m_jf.statusEscritas = 200;
        HostAvisos::instancia().limpar();
        m_palco = std::make_unique<testes::Palco>();
        // Stand-ins for the screens the home replaces itself with, unless
        // the registry has them already.
        QObject* telas = RegistroTelas::de(m_palco->engine).findChild<QObject*>();
        QVERIFY(telas);
        // Named as the screens themselves are.
        const std::pair<const char*, QByteArray> substitutas[] = {{"profilePickerScreen", "ProfilePickerScreen"},
                                                                  {"ativarScreen", "AtivarScreen"}};
        for (const auto& [nome, nomeObjeto] : substitutas) {
            // Looks only for declared properties. One that exists belongs to a real screen and is
            // left alone; otherwise setProperty() below adds a dynamic property under that name.
            if (telas->metaObject()->indexOfProperty(nome) >= 0)
                continue;
            // The registry's object is the parent, so the component lives as long as the stage's
            // engine needs it.
            auto* c = new QQmlComponent(&m_palco->engine, telas);
            c->setData("import Telvio\nPagina { objectName: \"" + nomeObjeto + "\" }", QUrl());
            telas->setProperty(nome, QVariant::fromValue<QObject*>(c));
        }
    }

    void cleanup() { m_palco.reset(); }

    // Each row crosses what is stored on the device with what the backend answers. `clientes` is
    // the number of times the client changes, `erro` is the message that takes the home's place,
    // and `aviso` is the passing notice over a home that goes on working.
    void conectar_data()
    {
        QTest::addColumn<int>("quantosPerfis");
        QTest::addColumn<bool>("perfilGuardado");
        QTest::addColumn<QString>("sessaoGuardada");   // "", "mesma" or "outra"
        QTest::addColumn<int>("statusMedia");          // 200, a failure status, or -1 for a cut connection
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<int>("clientes");
        QTest::addColumn<QString>("topo");
        QTest::addColumn<QString>("aviso");

        const QString indisponivel = QStringLiteral("Servidor de mídia indisponível. Tente mais tarde.");
        const QString conexao = QStringLiteral("Falha de conexão. Verifique sua internet.");
        // The stored session alone is enough to open the home, and a network failure behind it
        // stays silent.
        QTest::newRow("sessão guardada, backend fora: home sem mensagem")
            << 1 << true << "mesma" << -1 << "Home" << "" << 1 << "" << "";
        // The backend confirms the token already in use, so no second client is made; with another
        // token, as in the next row, the change is signalled twice.
        QTest::newRow("mesma sessão: um cliente só") << 1 << true << "mesma" << 200 << "Home" << "" << 1 << "" << "";
        QTest::newRow("outro token: segundo cliente") << 1 << true << "outra" << 200 << "Home" << "" << 2 << "" << "";
        QTest::newRow("sem sessão guardada") << 1 << true << "" << 200 << "Home" << "" << 1 << "" << "";
        // The home had already appeared with the stored session when the 401 arrives. It is
        // covered by the activation screen although its own state remains "Home".
        QTest::newRow("login expirado com a home à vista")
            << 1 << true << "mesma" << 401 << "Home" << "" << 1 << "AtivarScreen" << "";
        // A 404 for the session means that the chosen profile is gone, so the user goes back to
        // the chooser and no error is shown.
        QTest::newRow("perfil sumiu") << 1 << true << "" << 404 << "Conectando" << "" << 0 << "ProfilePickerScreen"
                                      << "";
        // The same 500 has two outcomes. With no client there is nothing to show and the message
        // becomes the home's error; in the next row the rows are up, so it is only a notice.
        QTest::newRow("outra mensagem, sem cliente") << 1 << true << "" << 500 << "Falhou" << indisponivel << 0 << ""
                                                     << "";
        QTest::newRow("outra mensagem, com cliente") << 1 << true << "mesma" << 500 << "Home" << "" << 1 << ""
                                                     << indisponivel;
        QTest::newRow("rede, sem cliente") << 1 << true << "" << -1 << "Falhou" << conexao << 0 << "" << "";
        QTest::newRow("um perfil, nenhum guardado: principal")
            << 1 << false << "mesma" << 200 << "Home" << "" << 1 << "" << "";
        // With several profiles and none chosen, the stored session is not used and no session is
        // asked for, hence zero clients.
        QTest::newRow("dois perfis, nenhum guardado: escolha")
            << 2 << false << "mesma" << 200 << "Conectando" << "" << 0 << "ProfilePickerScreen" << "";
    }
    void conectar()
    {
        QFETCH(int, quantosPerfis);
        QFETCH(bool, perfilGuardado);
        QFETCH(QString, sessaoGuardada);
        QFETCH(int, statusMedia);
        QFETCH(QString, condicao);
        QFETCH(QString, erro);
        QFETCH(int, clientes);
        QFETCH(QString, topo);
        QFETCH(QString, aviso);

        perfis(quantosPerfis);
        if (perfilGuardado)
            testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        if (!sessaoGuardada.isEmpty())
            guardarSessao(sessaoGuardada == "mesma" ? fakes::JellyfinFalso::tokenPadrao() : kTokenVelho);
        if (statusMedia == -1)
            backend().falhar(QStringLiteral("media"), FalhaBackend::queda());
        else if (statusMedia != 200)
            backend().falhar(QStringLiteral("media"), FalhaBackend::comStatus(statusMedia, "{\"erro\":\"x\"}"));
        // From this point the backend's record holds only what the home itself asks.
        backend().limparPedidos();

        // Created without starting, so the spy also catches the client made from the stored
        // session.
        auto home = novaHome(false);
        QSignalSpy trocas(home.get(), &HomeScreenState::clientMudou);
        home->iniciar();
        // Zero only when the chooser has to appear first: two profiles and none stored.
        const int pedidosEsperados = quantosPerfis > 1 && !perfilGuardado ? 0 : 1;
        // The connection has ended once the session was asked for (or the
        // chooser took over) and every answer was applied.
        // (A cut connection is sent twice: Qt repeats a request once when
        // the connection closes before any reply byte.)
        QTRY_VERIFY(backend().pedidosPara(QStringLiteral("media")).size() >= pedidosEsperados
                    && (pedidosEsperados > 0 || !topo.isEmpty()));
        // The enum value is compared by its name, which lets the table write the states as text.
        QTRY_COMPARE(QVariant::fromValue(home->condicao()).toString(), condicao);
        if (!topo.isEmpty())
            QTRY_COMPARE(this->topo(), topo);
        QTRY_COMPARE(trocas.size(), clientes);
        QCOMPARE(home->erro(), erro);
        QTRY_COMPARE(HostAvisos::instancia().texto(), aviso);
        // A client that was announced must also lead to rows, not just to a signal.
        if (clientes > 0)
            QTRY_VERIFY(!fileirasVisiveis(*home).isEmpty());
        // Give late answers a chance before the counts are final.
        TELVIO_CONTINUA_IGUAL(trocas.size(), clientes);
        QCOMPARE(backend().pedidosPara(QStringLiteral("media")).isEmpty(), pedidosEsperados == 0);
        // With a single profile the home makes the choice itself and stores the fixed id
        // "principal", not the "p1" that the backend lists.
        if (quantosPerfis == 1 && !perfilGuardado)
            QCOMPARE(testes::concluir(Perfis::atual()), std::optional<QString>(QStringLiteral("principal")));
    }

    // The rows from the server: the films' rows, the collection under them,
    // the series' rows; a library with nothing yet shows no row.
    void fileirasDoServidor()
    {
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        auto home = novaHome();
        // Rows arrive in separate answers, so the test waits for the collection and for the series
        // before it reads the order.
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("col-")));
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("view-") + m_jf.idDe(QStringLiteral("Séries"))));
        const QString filmes = m_jf.idDe(QStringLiteral("Filmes"));
        // "★ Clássicos" has no library name in it, so its place right after the films is settled
        // by the data the server gives and not by chance.
        QCOMPARE(home->ordemHome().value(0), QStringLiteral("lib:") + filmes);
        QCOMPARE(home->ordemHome().value(1).left(4), QStringLiteral("col:"));
    }

    // The menu and a row's "Ver todos" open their screens with the home's own
    // client, and the row with its library.
    void menusAbremComOClienteDaHome()
    {
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        auto home = novaHome();
        const QString series = m_jf.idDe(QStringLiteral("Séries"));
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("view-") + series));
        // The screens expose the client as a variant. Taking out the shared pointer allows the
        // objects themselves to be compared, so an equal copy would not pass.
        const auto clienteDe = [](const QVariant& v) { return v.value<std::shared_ptr<JellyfinClient>>(); };

        const QString inicio = topo();
        home->verTodos(QStringLiteral("view-") + series);
        QTRY_COMPARE(topo(), QStringLiteral("LibraryScreen"));
        auto* biblioteca = estadoDaTela<LibraryScreenState>(m_palco->navegador->topo());
        QVERIFY(biblioteca);
        QCOMPARE(biblioteca->titulo(), QStringLiteral("Séries"));
        QCOMPARE(clienteDe(biblioteca->cliente()), home->client());
        // Two null pointers would also compare equal, so this check gives the previous one its
        // meaning.
        QVERIFY(home->client());
        // Closed through the page's own navigation, after which the first page has to be on top
        // again before the search is opened.
        m_palco->navegador->topo()->property("navegacao").value<Navegacao*>()->fechar();
        QTRY_COMPARE(topo(), inicio);

        home->abrirBusca();
        QTRY_COMPARE(topo(), QStringLiteral("TvSearchScreen"));
        auto* busca = estadoDaTela<TvSearchScreenState>(m_palco->navegador->topo());
        QVERIFY(busca);
        QCOMPARE(clienteDe(busca->cliente()), home->client());
    }

    // A pull on an unchanged session still asks every row again, and the notice.
    void puxarRecarregaMesmaSessao()
    {
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        // The stored session equals the one the backend gives, so the pull cannot cause a change
        // of client. Any new read is therefore the work of the pull.
        guardarSessao(fakes::JellyfinFalso::tokenPadrao());
        auto home = novaHome();
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("col-")));
        QTRY_COMPARE(backend().pedidosPara(QStringLiteral("media")).size(), 1);
        // Lets reads already on their way arrive, so the counts taken next are a settled starting
        // point.
        QTest::qWait(50);
        const int favoritos = tokensPara(QStringLiteral("IsFavorite")).size();
        const int colecao = tokensPara(m_jf.idDe(QStringLiteral("★ Clássicos"))).size();
        const int avisos = backend().pedidosPara(QStringLiteral("aviso")).size();
        QSignalSpy trocas(home.get(), &HomeScreenState::clientMudou);
        home->atualizar();
        // The flag has to be up as soon as the call returns, before any answer, or the wait for it
        // to go down would pass at once.
        QVERIFY(home->atualizando());
        QTRY_VERIFY(!home->atualizando());
        QTRY_VERIFY(tokensPara(QStringLiteral("IsFavorite")).size() > favoritos);
        QTRY_VERIFY(tokensPara(m_jf.idDe(QStringLiteral("★ Clássicos"))).size() > colecao);
        // Exactly one more request for the notice, while the rows above only have to grow.
        QCOMPARE(backend().pedidosPara(QStringLiteral("aviso")).size(), avisos + 1);
        QCOMPARE(trocas.size(), 0);
    }

    // The end of a playback moves a title into "Continuar assistindo"
    // without a pull; a catalogue change does the same.
    void continuarAposReproducao_data()
    {
        QTest::addColumn<bool>("reproducao");
        QTest::newRow("reprodução encerrada") << true;
        QTest::newRow("catálogo mudou") << false;
    }
    void continuarAposReproducao()
    {
        QFETCH(bool, reproducao);
        const QString farol = m_jf.idDe(QStringLiteral("O Farol"));
        // The handler keeps a copy of the pointer, not of the array, so a title appended later
        // appears in the next answer without replacing the handler again.
        auto retomar = std::make_shared<QJsonArray>();
        m_jf.substituir(QStringLiteral("/Users/[^/]+/Items/Resume"), [retomar](const fakes::PedidoRecebido&, const QString&) {
            return fakes::RespostaJf::ok(QJsonObject{{"Items", *retomar}, {"TotalRecordCount", retomar->size()}});
        });
        // Searches all rows and not just the visible ones, because the resume row starts without
        // this title and may not be on show.
        const auto noContinuar = [&](const HomeScreenState& home) {
            for (const TvFileira& f : home.todasFileiras()) {
                if (f.continuar)
                    return std::any_of(f.itens.cbegin(), f.itens.cend(), [&](const JfItem& i) { return i.id == farol; });
            }
            return false;
        };
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        guardarSessao(fakes::JellyfinFalso::tokenPadrao());
        auto home = novaHome();
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("col-")));
        QTRY_COMPARE(backend().pedidosPara(QStringLiteral("media")).size(), 1);
        // The title must be absent first, otherwise the final wait would prove nothing.
        QVERIFY(!noContinuar(*home));

        // Stopped a third of the way in, as the server then reports it.
        QJsonObject assistido = m_jf.item(farol);
        // The item is a copy of the server's own, changed and put back level by level: QJsonObject
        // gives values, so `dados` has to be inserted again to take effect.
        QJsonObject dados = assistido.value("UserData").toObject();
        dados.insert("PlaybackPositionTicks", assistido.value("RunTimeTicks").toDouble() / 3);
        dados.insert("PlayedPercentage", 33.3);
        assistido.insert("UserData", dados);
        retomar->append(assistido);
        (reproducao ? reproducaoEncerrada() : catalogoMudou()).incrementar();
        QTRY_VERIFY(noContinuar(*home));
        m_jf.limparSubstituicoes();
    }

    // With the backend failing and the home on its client, a pull still asks
    // the media server for every row again.
    void puxarComBackendFora_data()
    {
        QTest::addColumn<int>("statusMedia");   // -1 for a cut connection
        QTest::addColumn<QString>("aviso");
        QTest::newRow("rede") << -1 << "";
        QTest::newRow("erro do backend") << 500 << "Servidor de mídia indisponível. Tente mais tarde.";
    }
    void puxarComBackendFora()
    {
        QFETCH(int, statusMedia);
        QFETCH(QString, aviso);
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        guardarSessao(fakes::JellyfinFalso::tokenPadrao());
        // Set before the home starts, so its first request for the session already fails and the
        // home depends on the stored one.
        backend().falhar(QStringLiteral("media"), statusMedia < 0 ? FalhaBackend::queda()
                                                                  : FalhaBackend::comStatus(statusMedia, "{\"erro\":\"x\"}"));
        auto home = novaHome();
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("col-")));
        QTRY_VERIFY(!backend().pedidosPara(QStringLiteral("media")).isEmpty());
        QTRY_COMPARE(HostAvisos::instancia().texto(), aviso);
        // The collection's row was asked for after the personal rows.
        const int favoritos = tokensPara(QStringLiteral("IsFavorite")).size();
        const int colecao = tokensPara(m_jf.idDe(QStringLiteral("★ Clássicos"))).size();
        // Emptied so that the final check sees a notice raised by the pull and not the one left
        // from the start.
        HostAvisos::instancia().limpar();
        home->atualizar();
        QTRY_VERIFY(!home->atualizando());
        QTRY_VERIFY(tokensPara(QStringLiteral("IsFavorite")).size() > favoritos);
        QTRY_VERIFY(tokensPara(m_jf.idDe(QStringLiteral("★ Clássicos"))).size() > colecao);
        // The failed refresh must not take the home away: its state stays the same while the rows
        // are read again.
        QCOMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QCOMPARE(HostAvisos::instancia().texto(), aviso);
    }

    // A new client asks the libraries and collections again; the replaced
    // one's answers are dropped.
    void clienteNovoPedeDeNovo()
    {
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        // The old token marks all reads of the first client, so the server's record shows which
        // client made each one.
        guardarSessao(kTokenVelho);
        const QString classicos = m_jf.idDe(QStringLiteral("★ Clássicos"));
        // The backend is out: the home runs on the stored session's client.
        backend().falhar(QStringLiteral("media"), FalhaBackend::queda());
        auto home = novaHome();
        QTRY_VERIFY(fileirasVisiveis(*home).contains(QStringLiteral("col-") + classicos));
        QTRY_VERIFY(tokensPara(classicos).contains(kTokenVelho));
        // Back, with another token: the new client asks the rows again.
        backend().limparFalhas();
        // The retry asks the backend for the session again; the different token in the answer is
        // what makes the home change its client.
        home->tentarDeNovo();
        QTRY_COMPARE(home->client()->session().accessToken, fakes::JellyfinFalso::tokenPadrao());
        QTRY_VERIFY(tokensPara(classicos).contains(fakes::JellyfinFalso::tokenPadrao()));
        // The collection's row is still on show after the change, now backed by the new client's
        // reads.
        QVERIFY(fileirasVisiveis(*home).contains(QStringLiteral("col-") + classicos));
    }

    // The home closes while its reads are held by the server; their answers
    // come to nothing.
    void fechadaComLeiturasPendentes()
    {
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        guardarSessao(fakes::JellyfinFalso::tokenPadrao());
        // Each answer is held for 300 ms, long enough for the home to be destroyed between a
        // request and its reply.
        m_jf.latenciaMs = 300;
        auto home = novaHome();
        QTRY_VERIFY(home->client());
        // Requests must have reached the server before the home goes, or there would be nothing
        // pending to test.
        QTRY_VERIFY(!m_jf.lotes().isEmpty() || !m_jf.leiturasDiretas().isEmpty());
        const int reconstrucoes = home->reconstrucoes();
        QVERIFY(reconstrucoes > 0);
        home.reset();
        // The home reloads when this counter moves, so the increment also checks that a destroyed
        // home is no longer called.
        const int antes = catalogoMudou().valor();
        catalogoMudou().incrementar();
        QCOMPARE(catalogoMudou().valor(), antes + 1);
        // A read sent after the home's own is answered after them.
        auto sonda = testes::clienteDo(m_jf);
        testes::concluir(sonda->collections());
        // Waiting for two reads in a row gives the late answers time to be delivered while the
        // test is still running.
        testes::concluir(sonda->collections());
        // init() does not touch the latency, so it is put back here for the tests that follow.
        m_jf.latenciaMs = 0;
    }

    // The first three entries of the order are asked at once, the rest
    // 1200 ms later and only for the same client.
    void agendamento_data()
    {
        QTest::addColumn<int>("bibliotecas");
        QTest::addColumn<bool>("trocarCliente");
        QTest::newRow("quatro bibliotecas") << 4 << false;
        // The server's one collection is the third entry of the order. With two libraries all
        // three fit in the first round, and both libraries are asked at once.
        QTest::newRow("três entradas: nada depois") << 2 << false;
        QTest::newRow("cliente trocado antes dos 1200 ms") << 4 << true;
    }
    void agendamento()
    {
        QFETCH(int, bibliotecas);
        QFETCH(bool, trocarCliente);
        QStringList ids;
        QJsonArray views;
        for (int i = 0; i < bibliotecas; ++i) {
            // Pads the number with "a" to 32 characters, so the ids have the same length, are all
            // different and cannot be mistaken for other text in a request.
            ids << QStringLiteral("%1").arg(i + 1, 32, 10, QLatin1Char('a'));
            views.append(QJsonObject{{"Id", ids.last()}, {"Name", QStringLiteral("Biblioteca %1").arg(i + 1)},
                                     {"Type", "CollectionFolder"}, {"CollectionType", "movies"}});
        }
        m_jf.substituir(QStringLiteral("/Users/[^/]+/Views"), [views](const fakes::PedidoRecebido&, const QString&) {
            return fakes::RespostaJf::ok(QJsonObject{{"Items", views}, {"TotalRecordCount", views.size()}});
        });
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        guardarSessao(trocarCliente ? kTokenVelho : fakes::JellyfinFalso::tokenPadrao());
        // The fresh session comes only when the test lets it.
        backend().falhar(QStringLiteral("media"), FalhaBackend::silencio());
        // Created before the home, so the home's timers already run on the manual clock and the
        // 1200 ms pass only when the test moves it.
        testes::RelogioManual relogio;
        auto home = novaHome();
        // Counts libraries with at least one read and not the reads themselves, since one library
        // may need several.
        const auto pedidas = [&] {
            int n = 0;
            for (const QString& id : ids)
                n += tokensPara(id).isEmpty() ? 0 : 1;
            return n;
        };
        // Small steps, so the batches go out and nothing waits 1200 ms yet.
        const auto passo = [&] {
            // Returns true so that it can sit inside the QTRY condition, where each new attempt
            // also moves the clock.
            relogio.avancar(std::chrono::milliseconds(40));
            return true;
        };
        // Of four libraries the first three are expected at once; of two, both.
        const int primeiras = std::min(bibliotecas, 3);
        QTRY_VERIFY(passo() && pedidas() == primeiras);
        if (trocarCliente) {
            backend().limparFalhas();
            home->tentarDeNovo();
            // The change happens before the wait is over, so the first client's later entries are
            // still pending when it is replaced.
            QTRY_VERIFY(passo() && home->client()->session().accessToken == fakes::JellyfinFalso::tokenPadrao());
        }
        // Ten steps of 40 ms add 400 ms, still short of the 1200, so the later libraries must not
        // have been asked for yet.
        for (int i = 0; i < 10; ++i)
            passo();
        QCOMPARE(pedidas(), primeiras);
        relogio.avancar(std::chrono::milliseconds(1200));
        QTRY_VERIFY(passo() && pedidas() == bibliotecas);
        // The replaced client never asked for the later libraries.
        for (const QString& id : ids.mid(3))
            QVERIFY(!tokensPara(id).contains(kTokenVelho));
        m_jf.limparSubstituicoes();
    }

    void carrosselTimer()
    {
        // Has to exist before the carousel's state, whose timer is then moved by hand.
        testes::RelogioManual relogio;
        DestaqueState destaque;
        QSignalSpy avancos(&destaque, &DestaqueState::avancarPara);
        JfItem a, b;
        a.id = QStringLiteral("a");
        b.id = QStringLiteral("b");
        destaque.definirItens({QVariant::fromValue(a)});
        // With a single title there is no other page to go to, so no timer runs.
        QVERIFY(!destaque.timerAtivo());
        destaque.definirItens({QVariant::fromValue(a), QVariant::fromValue(b)});
        QVERIFY(destaque.timerAtivo());
        relogio.avancar(std::chrono::milliseconds(8000));
        QCOMPARE(avancos.size(), 1);
        // The signal carries the index of the page to show. It only asks for the move; the state
        // learns of the new page through paginaMudou().
        QCOMPARE(avancos.last().value(0).toInt(), 1);
        // A page change 3 s before the tick starts a fresh period.
        relogio.avancar(std::chrono::milliseconds(5000));
        destaque.paginaMudou(1);
        // 5000 + 3000 completes the old period of 8000 without a signal, because the change of
        // page restarted it. The 5000 that follow complete the new one.
        relogio.avancar(std::chrono::milliseconds(3000));
        QCOMPARE(avancos.size(), 1);
        relogio.avancar(std::chrono::milliseconds(5000));
        QCOMPARE(avancos.size(), 2);
        // From the last page back to the first.
        QCOMPARE(avancos.last().value(0).toInt(), 0);
    }

    void ordemEditada()
    {
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        auto home = novaHome();
        // Two libraries and one collection. The order must be complete before it is edited, since
        // the edit works with indexes.
        QTRY_COMPARE(home->ordemHome().size(), 3);
        // Nothing is stored yet, so the order seen until now is the default one and the save that
        // follows comes from the edit.
        QVERIFY(AppSettings::homeOrder().isEmpty());
        const QStringList antes = home->ordemHome();
        // Takes the first entry to the last place: a,b,c becomes b,c,a.
        home->reordenarFileira(0, 2);
        // The first change saves every entry of the effective order.
        QCOMPARE(AppSettings::homeOrder(), (QStringList{antes[1], antes[2], antes[0]}));
        QCOMPARE(home->ordemHome(), AppSettings::homeOrder());
        // The first entry cannot go higher, so this changes nothing, and the saved order and the
        // one shown must still agree.
        home->moverFileira(0, -1);
        QCOMPARE(home->ordemHome(), AppSettings::homeOrder());
        QCOMPARE(home->ordem()->linhas().size(), 3);
    }

    void avisoDoBackend()
    {
        backend().definirAviso(QJsonObject{{"nivel", "info"}, {"mensagem", "Manutenção às 22h"}});
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        auto home = novaHome();
        QTRY_VERIFY(home->temAviso());
        QCOMPARE(home->avisoMensagem(), QStringLiteral("Manutenção às 22h"));
        // The level "info" shows the banner without its alert form.
        QVERIFY(!home->avisoAlerta());
        // An answer without a notice takes the banner away.
        backend().definirAviso(std::nullopt);
        // Trying again also asks for the notice, which is how the home learns that it was
        // withdrawn.
        home->tentarDeNovo();
        QTRY_VERIFY(!home->temAviso());
    }

    // Two quick clicks on "Minha lista" send one change; a failure reverts.
    void carrosselMinhaLista()
    {
        auto client = testes::clienteDo(m_jf);
        const QString farol = m_jf.idDe(QStringLiteral("O Farol"));
        JfItem item;
        item.id = farol;
        item.name = QStringLiteral("O Farol");
        item.type = QStringLiteral("Movie");
        DestaqueState destaque;
        destaque.definirClient(QVariant::fromValue(client));
        destaque.definirItens({QVariant::fromValue(item)});
        QVERIFY(!destaque.listado(farol));
        // The counter is shared by the whole program and keeps its value between tests, so only
        // the difference can be compared.
        const int antes = catalogoMudou().valor();
        destaque.alternarLista(farol);
        // Sent while the first change is still on its way. If it counted, it would take the title
        // off the list again.
        destaque.alternarLista(farol);
        // Checked before any answer: the new state shows at once and the server's reply only
        // confirms it.
        QVERIFY(destaque.listado(farol));
        // One step and not two, which shows that a single change was made; the home's rows follow
        // this counter.
        QTRY_COMPARE(catalogoMudou().valor(), antes + 1);
        QTRY_VERIFY(!destaque.mudandoLista(farol));
        QVERIFY(destaque.listado(farol));
        QVERIFY(m_jf.favoritos.contains(farol));
        QCOMPARE(HostAvisos::instancia().texto(), QStringLiteral("Adicionado à Minha lista"));

        m_jf.statusEscritas = 500;
        destaque.alternarLista(farol);
        // The removal also shows at once. After the server answers 500, the title is back on the
        // list.
        QVERIFY(!destaque.listado(farol));
        QTRY_VERIFY(!destaque.mudandoLista(farol));
        QVERIFY(destaque.listado(farol));
    }

    void configuracoesTv()
    {
        // A language that the options do not offer, stored directly, so the row has to show the
        // code itself.
        LangPrefs::setGlobal(LangPref{QStringLiteral("jpn"), std::nullopt});
        TvSettingsScreenState tela;
        tela.iniciar({});
        tela.definirCategoria(2);
        QCOMPARE(tela.linhas()->linhas().value(0).detalhe.toString(), QStringLiteral("jpn"));
        // Works on a switch, whose new value must reach both the stored setting and the text that
        // the view returns.
        tela.acionar(QStringLiteral("auto_skip_intro"));
        QVERIFY(AppSettings::autoSkipIntro());
        QCOMPARE(tela.valor(QStringLiteral("auto_skip_intro")), QStringLiteral("true"));
    }

    // Each setting of the table writes every one of its values under its own
    // key alone and reads it back; both settings views read what it wrote.
    void tabelaDeConfiguracoes()
    {
        QSet<QString> chaves;
        for (const Configuracao& c : configuracoes::tabela()) {
            // Keys must be unique: the comparison below keeps the values in a hash, where two
            // settings with one key would hide each other.
            QVERIFY2(!chaves.contains(c.chave), qPrintable(c.chave));
            chaves.insert(c.chave);
            QStringList valores{QStringLiteral("true"), QStringLiteral("false")};
            if (!c.interruptor()) {
                valores.clear();
                for (const ValorOpcao& v : c.valores)
                    valores << v.valor;
                // The first value last: every choice ends on it.
                valores.move(0, valores.size() - 1);
            }
            for (const QString& valor : std::as_const(valores)) {
                // Takes a picture of all settings and changes only this one. Comparing the whole
                // set after the write reveals a setting that also alters another's value.
                QHash<QString, QString> esperadas = configuracoes::lidas();
                esperadas.insert(c.chave, valor);
                c.salvar(valor);
                QCOMPARE(c.ler(), valor);
                QCOMPARE(configuracoes::lidas(), esperadas);
            }
        }
        // Both languages back on "auto": the stored preference goes.
        QCOMPARE(LangPrefs::global(), std::nullopt);

        // The loop leaves every setting on its last written value, so one is changed afterwards to
        // see that the views read what is stored now.
        AppSettings::setVideoFit(QStringLiteral("zoom"));
        TvSettingsScreenState tela;
        tela.iniciar({});
        const ValoresConfiguracao dialogo;
        // Reads each key through the table, the TV screen and the dialog's values, which must
        // agree although each has its own way in.
        for (const QString& chave : std::as_const(chaves)) {
            QCOMPARE(tela.valor(chave), configuracoes::de(chave)->ler());
            QCOMPARE(dialogo.valor(chave), tela.valor(chave));
        }
        QCOMPARE(tela.valor(QStringLiteral("video_fit")), QStringLiteral("zoom"));
    }
};

TELVIO_TESTE(QGuiApplication, TstHomeEstado)
#include "tst_homeestado.moc"
