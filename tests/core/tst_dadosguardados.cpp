// The demo's media server keeps what the program writes: favourites, watched
// marks and resume points, by the server's own rules, and every later read
// shows them. With the option off (every other test), writes leave the
// catalogue alone.
#include "support/ProgramaDeTestes.h"
#include "core/net/Http.h"
#include "fakes/JellyfinFalso.h"
#include "support/Concluir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace telvio;
using fakes::JellyfinFalso;
using testes::concluir;

namespace {

// A second has 10,000,000 ticks, so a minute has 600,000,000. Four minutes already overflow 32
// bits, hence the 64-bit type.
constexpr qint64 kTicksPorMinuto = 60LL * 10000000LL;

} // namespace

// Each test writes over HTTP with pedir() and reads back through the same server with dados(),
// nomes() and the two lists built on it, so what is compared is what a client would see.
class TstDadosGuardados : public QObject {
    Q_OBJECT
    std::unique_ptr<JellyfinFalso> m_jf;

    net::Resposta pedir(const QByteArray& metodo, const QString& caminho, const QJsonObject& corpo = {})
    {
        net::Pedido pedido;
        pedido.metodo = metodo;
        pedido.url = QUrl(m_jf->url().toString() + caminho);
        pedido.cabecalhos = {{"Authorization", "MediaBrowser Token=\"" + JellyfinFalso::tokenPadrao().toUtf8() + "\""}};
        // `corpo` goes out with POST alone and is ignored for GET and DELETE. A POST called
        // without one still sends "{}".
        if (metodo == "POST") {
            pedido.cabecalhos.append({QByteArray("Content-Type"), QByteArray("application/json")});
            pedido.corpo = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
        }
        return concluir(net::enviar(pedido));
    }
    // Reads one item's user data. A failed request or a missing field gives an empty object, which
    // looks just like an untouched item (not played, position 0), so checks for false or 0 pass in
    // that case too.
    QJsonObject dados(const QString& id)
    {
        const net::Resposta r = pedir("GET", "/Users/" + JellyfinFalso::usuarioPadrao() + "/Items/" + id);
        return QJsonDocument::fromJson(r.corpo).object().value("UserData").toObject();
    }
    // Names are kept in the server's order, which progressoLevaOTituloAoInicioDeContinuar()
    // depends on.
    QStringList nomes(const QString& caminhoEConsulta)
    {
        const net::Resposta r = pedir("GET", caminhoEConsulta);
        QStringList lista;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.corpo).object().value("Items").toArray())
            lista.append(v.toObject().value("Name").toString());
        return lista;
    }
    QStringList continuar() { return nomes("/Users/" + JellyfinFalso::usuarioPadrao() + "/Items/Resume"); }
    QStringList minhaLista()
    {
        return nomes("/Users/" + JellyfinFalso::usuarioPadrao()
                     + "/Items?filters=IsFavorite&recursive=true&includeItemTypes=Movie,Series");
    }

private slots:
    // A new server for each test, so that writes made by one do not show in the next.
    void init()
    {
        m_jf = std::make_unique<JellyfinFalso>();
        m_jf->guardarDadosDoUsuario = true;
        QVERIFY(m_jf->iniciar());
    }

    // "Maré Baixa" lasts 104 minutes; the clip, 60 s.
    void paradaDeixaRetomadaOuVisto_data()
    {
        QTest::addColumn<bool>("clipe");
        QTest::addColumn<QJsonValue>("posicao");   // undefined: the report carries none
        QTest::addColumn<bool>("visto");
        QTest::addColumn<qint64>("retomada");
        QTest::addColumn<bool>("emContinuar");
        const qint64 metade = 52 * kTicksPorMinuto;
        // The outcome depends on how far into the title the stop came: 2 of 104 minutes (about 2%)
        // leaves nothing, 52 (half) leaves a resume point, and 100 (about 96%) marks it watched
        // with no resume point.
        QTest::newRow("no começo: nada") << false << QJsonValue(2 * kTicksPorMinuto) << false << qint64(0) << false;
        QTest::newRow("no meio: retomada") << false << QJsonValue(metade) << false << metade << true;
        QTest::newRow("perto do fim: visto") << false << QJsonValue(100 * kTicksPorMinuto) << true << qint64(0) << false;
        // A stop that reports no position counts as played to the end.
        QTest::newRow("sem posição: visto") << false << QJsonValue(QJsonValue::Undefined) << true << qint64(0) << false;
        // 30 s of a 60 s clip is also half, as in the second row, but a title this short is marked
        // watched instead of keeping a resume point.
        QTest::newRow("curto demais para retomar") << true << QJsonValue(30LL * 10000000LL) << true << qint64(0) << false;
    }
    void paradaDeixaRetomadaOuVisto()
    {
        QFETCH(bool, clipe);
        QFETCH(QJsonValue, posicao);
        QFETCH(bool, visto);
        QFETCH(qint64, retomada);
        QFETCH(bool, emContinuar);
        const QString id = m_jf->idDe(QStringLiteral("Maré Baixa"));
        // The same title is given a 60 s duration, so the rest of the test is the same for both
        // lengths.
        if (clipe)
            m_jf->anexarArquivo(id, QStringLiteral("/nao/existe.mkv"), 60);
        QCOMPARE(pedir("POST", "/Sessions/Playing", {{"ItemId", id}, {"PlaySessionId", "s1"}}).status, 204);
        QJsonObject parada{{"ItemId", id}, {"PlaySessionId", "s1"}};
        // An undefined position leaves the field out altogether, which is not the same as sending
        // 0.
        if (!posicao.isUndefined())
            parada.insert("PositionTicks", posicao);
        QCOMPARE(pedir("POST", "/Sessions/Playing/Stopped", parada).status, 204);

        const QJsonObject d = dados(id);
        QCOMPARE(d.value("Played").toBool(), visto);
        // JSON numbers come back as doubles. 52 minutes are 31,200,000,000 ticks, far below the
        // 2^53 up to which a double holds every integer exactly.
        QCOMPARE(qint64(d.value("PlaybackPositionTicks").toDouble()), retomada);
        QCOMPARE(continuar().contains(QStringLiteral("Maré Baixa")), emContinuar);
    }

    void progressoLevaOTituloAoInicioDeContinuar()
    {
        // The starting order matters: the title reported below must be the second one here, or its
        // move to the front would not show.
        QCOMPARE(continuar(), (QStringList{"A Travessia", "Episódio 2"}));
        const QString id = m_jf->idDe(QStringLiteral("Episódio 2"));
        QCOMPARE(pedir("POST", "/Sessions/Playing/Progress", {{"ItemId", id}, {"PositionTicks", 20 * kTicksPorMinuto}}).status,
                 204);
        QCOMPARE(continuar(), (QStringList{"Episódio 2", "A Travessia"}));
        QCOMPARE(qint64(dados(id).value("PlaybackPositionTicks").toDouble()), 20 * kTicksPorMinuto);
    }

    void escritasAparecemNasLeituras()
    {
        const QString mare = m_jf->idDe(QStringLiteral("Maré Baixa"));
        const QString travessia = m_jf->idDe(QStringLiteral("A Travessia"));
        // My list.
        QVERIFY(!minhaLista().contains(QStringLiteral("Maré Baixa")));
        const net::Resposta favorito = pedir("POST", "/UserFavoriteItems/" + mare);
        QCOMPARE(favorito.status, 200);
        QCOMPARE(QJsonDocument::fromJson(favorito.corpo).object().value("IsFavorite").toBool(), true);
        QVERIFY(minhaLista().contains(QStringLiteral("Maré Baixa")));
        QCOMPARE(pedir("DELETE", "/UserFavoriteItems/" + travessia).status, 200);
        // "A Travessia" began as a favourite; once it is removed, the title added above is the
        // only one left.
        QCOMPARE(minhaLista(), QStringList{"Maré Baixa"});
        // A watched mark clears the resume point.
        QCOMPARE(pedir("POST", "/UserPlayedItems/" + travessia).status, 200);
        QVERIFY(dados(travessia).value("Played").toBool());
        QCOMPARE(continuar(), QStringList{"Episódio 2"});
        // Unmarking brings back "not played" but not the old resume point, which is why the row is
        // empty further down once the episode is cleared as well.
        QCOMPARE(pedir("DELETE", "/UserPlayedItems/" + travessia).status, 200);
        QVERIFY(!dados(travessia).value("Played").toBool());
        // Taking a title out of the row clears its resume point.
        const QString episodio = m_jf->idDe(QStringLiteral("Episódio 2"));
        // Position 0 means no resume point, so the title leaves the row.
        QCOMPARE(pedir("POST", "/UserItems/" + episodio + "/UserData", {{"PlaybackPositionTicks", 0}}).status, 200);
        QVERIFY(continuar().isEmpty());
        // An id the catalogue does not have is refused rather than recorded.
        QCOMPARE(pedir("POST", "/UserFavoriteItems/semitem").status, 404);
    }

    void temporadaVistaMarcaSeusEpisodios()
    {
        const QString terra = m_jf->idDe(QStringLiteral("Terra Alta"));
        const QString temporada = m_jf->idDe(QStringLiteral("Temporada 1"));
        const QString proximos = "/Shows/NextUp?seriesId=" + terra;
        // The first season is partly watched at the start: its second episode is the next one.
        QCOMPARE(nomes(proximos), QStringList{"Episódio 2"});
        QCOMPARE(pedir("POST", "/UserPlayedItems/" + temporada).status, 200);
        QVERIFY(dados(temporada).value("Played").toBool());
        // The series has a second season still unwatched, so marking one season must not mark the
        // whole.
        QVERIFY(!dados(terra).value("Played").toBool());
        // The next one is the second season's first episode.
        const QStringList agora = nomes(proximos);
        // Episode names repeat between seasons. Since the whole first season is now watched, this
        // "Episódio 1" can only come from the second, whose two episodes are the ones counted as
        // unplayed below.
        QCOMPARE(agora, QStringList{"Episódio 1"});
        QCOMPARE(dados(terra).value("UnplayedItemCount").toInt(), 2);
    }

    void semAOpcaoAsEscritasNaoMudamOCatalogo()
    {
        // Switched off with the server already running, so it applies to the requests that follow.
        m_jf->guardarDadosDoUsuario = false;
        const QString mare = m_jf->idDe(QStringLiteral("Maré Baixa"));
        QCOMPARE(pedir("POST", "/UserFavoriteItems/" + mare).status, 200);
        // The call is still recorded in `favoritos`, where a test can look for it, but the item
        // read back does not change.
        QVERIFY(m_jf->favoritos.contains(mare));
        QVERIFY(!dados(mare).value("IsFavorite").toBool());
        // Half of the title, a stop that leaves a resume point when the option is on; here the
        // position must stay 0.
        QCOMPARE(pedir("POST", "/Sessions/Playing/Stopped", {{"ItemId", mare}, {"PositionTicks", 52 * kTicksPorMinuto}}).status, 204);
        QCOMPARE(qint64(dados(mare).value("PlaybackPositionTicks").toDouble()), qint64(0));
    }
};

TELVIO_TESTE(QCoreApplication, TstDadosGuardados)
#include "tst_dadosguardados.moc"
