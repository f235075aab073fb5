// The desktop player over a stream the media server converts, against the
// fake that converts as the server does and real libmpv: the stream carries
// the chosen audio, a text subtitle comes beside it as a track of its own
// and an image one is burnt in, and changing what the stream must carry
// reopens it where it was.
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "features/player/PlayerScreen.h"
#include "features/player/TrackPanelState.h"
#include "fakes/JellyfinFalso.h"
#include "fakes/MidiaGerada.h"
#include "support/BancadaPlayer.h"
#include "support/CapturaLog.h"
#include "support/JanelaVideo.h"
#include "support/SessaoFalsa.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;

namespace {
namespace convertido {

// The film's streams as the catalogue numbers them: video 0, audio 1 to 3
// (Portuguese, English, Spanish), subtitles 4 to 7 (forced Portuguese,
// Portuguese, English, Japanese).
constexpr int legendaJaponesa = 7;

QList<QVariantMap> doTipo(const QJsonArray& lista, const QString& tipo)
{
    QList<QVariantMap> r;
    for (const QVariant& v : lista.toVariantList()) {
        if (v.toMap().value(QStringLiteral("type")).toString() == tipo)
            r << v.toMap();
    }
    return r;
}

std::optional<QVariantMap> selecionada(const QList<QVariantMap>& faixas)
{
    for (const QVariantMap& f : faixas) {
        if (f.value(QStringLiteral("selected")).toBool())
            return f;
    }
    return std::nullopt;
}

// A converted stream says nothing of its audio's language (neither the
// server's playlist nor its segments reach libmpv with one): each language
// of the film has its own number of channels, which the conversion keeps.
int canaisDe(const QString& idioma)
{
    return idioma == u"por" ? 1 : idioma == u"eng" ? 2 : 6;
}

int canaisOuvidos(MotorMpv* motor)
{
    const QList<QVariantMap> audios = doTipo(motor->lerListaFaixas(), QStringLiteral("audio"));
    return audios.size() == 1 ? audios.first().value(QStringLiteral("demux-channel-count")).toInt() : -1;
}

std::optional<int> indice(int i)
{
    return i < 0 ? std::nullopt : std::optional<int>(i);
}

} // namespace convertido
} // namespace

class TstVideoConvertido : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;
    std::unique_ptr<CapturaLog> m_log;

    PlayerScreenState* abrir()
    {
        PlayerScreen p;
        p.client = clienteDo(*m_jf);
        p.item.id = m_id;
        p.item.name = QStringLiteral("A Travessia");
        p.item.type = QStringLiteral("Movie");
        p.posicaoInicial = 0us;
        return m_palco->abrir<PlayerScreenState>(p);
    }

    // The Japanese subtitle as a disc has it: a picture, which the server
    // can only burn in. The file underneath holds text all the same.
    void legendaJaponesaEmImagem()
    {
        QJsonArray fontes = m_jf->item(m_id).value("MediaSources").toArray();
        for (qsizetype i = 0; i < fontes.size(); ++i) {
            QJsonObject fonte = fontes[i].toObject();
            QJsonArray fluxos = fonte.value("MediaStreams").toArray();
            for (qsizetype j = 0; j < fluxos.size(); ++j) {
                QJsonObject f = fluxos[j].toObject();
                if (f.value("Index").toInt() == convertido::legendaJaponesa) {
                    f.insert("Codec", "PGSSUB");
                    f.insert("IsTextSubtitleStream", false);
                    f.insert("SupportsExternalStream", false);
                    fluxos[j] = f;
                }
            }
            fonte.insert("MediaStreams", fluxos);
            fontes[i] = fonte;
        }
        m_jf->mesclarNoItem(m_id, QJsonObject{{"MediaSources", fontes}});
    }

    // The converted stream has started playing.
    static bool carregado(PlayerScreenState* estado)
    {
        return QTest::qWaitFor([&] { return estado->motor()->posicao() > 0.3; }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        fakes::VideoDeTeste v;
        // Long enough not to end, and close its page, while a check waits.
        v.segundos = 30;
        v.legenda = QStringLiteral("Texto da legenda");
        v.audios = {{QStringLiteral("por"), {}, convertido::canaisDe(QStringLiteral("por"))},
                    {QStringLiteral("eng"), {}, convertido::canaisDe(QStringLiteral("eng"))},
                    {QStringLiteral("spa"), {}, convertido::canaisDe(QStringLiteral("spa"))}};
        v.legendas = {{QStringLiteral("por"), {}, 1, true}, {QStringLiteral("por")}, {QStringLiteral("eng")},
                      {QStringLiteral("jpn")}};
        m_video = fakes::gerarVideo(m_dir.path(), QStringLiteral("filme"), v);
        QVERIFY(!m_video.isEmpty());
        PlayerScreenState::definirAjusteMotor([](MotorMpv& motor) { semSom(motor); });
        m_log = std::make_unique<CapturaLog>();
    }

    void cleanupTestCase()
    {
        PlayerScreenState::definirAjusteMotor({});
        m_log.reset();
    }

    void init()
    {
        QVERIFY(montar(m_dir, m_video));
        m_jf->pastaConversoes = m_dir.filePath(QStringLiteral("conversoes"));
        legendaJaponesaEmImagem();
        AppSettings::setVideoQuality(QStringLiteral("720"));
        // The rows of one test share a preferences file; a pick remembers its language.
        LangPrefs::setGlobal(std::nullopt);
        LangPrefs::setItem(m_id, std::nullopt);
        m_log->limpar();
    }

    void cleanup() { desmontar(); }

    void faixasDaConversao_data()
    {
        QTest::addColumn<std::optional<QString>>("audioPref");
        QTest::addColumn<std::optional<QString>>("legendaPref");
        QTest::addColumn<QString>("idiomaOuvido");
        QTest::addColumn<int>("audioServido");
        QTest::addColumn<int>("gravada");     // burnt in; -1 none
        QTest::addColumn<int>("aParte");      // fetched beside the stream; -1 none
        const std::optional<QString> nada;
        QTest::newRow("nothing remembered: Portuguese and its forced subtitle")
            << nada << nada << QStringLiteral("por") << 1 << -1 << 4;
        QTest::newRow("English, no subtitle asked: none, no forced English")
            << std::optional<QString>(QStringLiteral("eng")) << nada << QStringLiteral("eng") << 2 << -1 << -1;
        QTest::newRow("Spanish with Portuguese subtitles")
            << std::optional<QString>(QStringLiteral("spa")) << std::optional<QString>(QStringLiteral("por"))
            << QStringLiteral("spa") << 3 << -1 << 5;
        QTest::newRow("forced only, over English audio")
            << std::optional<QString>(QStringLiteral("eng")) << std::optional<QString>(QStringLiteral("por-forced"))
            << QStringLiteral("eng") << 2 << -1 << 4;
        QTest::newRow("image subtitle: burnt in")
            << std::optional<QString>(QStringLiteral("eng")) << std::optional<QString>(QStringLiteral("jpn"))
            << QStringLiteral("eng") << 2 << convertido::legendaJaponesa << -1;
        QTest::newRow("subtitles off: not even the forced one")
            << nada << std::optional<QString>(QStringLiteral("off")) << QStringLiteral("por") << 1 << -1 << -1;
    }

    void faixasDaConversao()
    {
        QFETCH(std::optional<QString>, audioPref);
        QFETCH(std::optional<QString>, legendaPref);
        QFETCH(QString, idiomaOuvido);
        QFETCH(int, audioServido);
        QFETCH(int, gravada);
        QFETCH(int, aParte);
        if (audioPref || legendaPref)
            LangPrefs::setGlobal(LangPref{audioPref, legendaPref});

        PlayerScreenState* estado = abrir();
        QVERIFY(estado);
        QVERIFY(carregado(estado));
        QVERIFY(!m_jf->conversoes().isEmpty());
        QCOMPARE(m_jf->conversoes().last().audio, convertido::indice(audioServido));
        QCOMPARE(m_jf->conversoes().last().legenda, convertido::indice(gravada));

        MotorMpv* motor = estado->motor();
        QCOMPARE(convertido::canaisOuvidos(motor), convertido::canaisDe(idiomaOuvido));
        if (aParte >= 0) {
            QTRY_VERIFY_WITH_TIMEOUT(convertido::selecionada(convertido::doTipo(motor->lerListaFaixas(), QStringLiteral("sub"))),
                                     15000);
            const QVariantMap legenda = *convertido::selecionada(convertido::doTipo(motor->lerListaFaixas(), QStringLiteral("sub")));
            QVERIFY(legenda.value(QStringLiteral("external")).toBool());
            QCOMPARE(m_jf->legendasServidas().last().legenda, std::optional<int>(aParte));
            QTRY_COMPARE_WITH_TIMEOUT(motor->textoLegenda(), QStringLiteral("Texto da legenda"), 15000);
        } else {
            QVERIFY(m_jf->legendasServidas().isEmpty());
            QVERIFY(convertido::doTipo(motor->lerListaFaixas(), QStringLiteral("sub")).isEmpty());
        }
        // The panels list what the server has and mark what plays.
        TrackPanelState painelAudio;
        painelAudio.definirPlayer(estado);
        QCOMPARE(painelAudio.entradas().size(), 3);
        const auto marcadaAudio = convertido::selecionada(
            [&] { QList<QVariantMap> l; for (const QVariant& v : painelAudio.entradas()) l << v.toMap(); return l; }());
        QVERIFY(marcadaAudio);
        QCOMPARE(marcadaAudio->value(QStringLiteral("id")).toInt(), audioServido);
        TrackPanelState painelLegendas;
        painelLegendas.definirEhAudio(false);
        painelLegendas.definirPlayer(estado);
        QCOMPARE(painelLegendas.entradas().size(), 4);
        QCOMPARE(painelLegendas.desligadas(), gravada < 0 && aParte < 0);
        // The subtitle's address carries the token: it is never logged whole.
        QVERIFY(!m_log->mensagens().join(QLatin1Char('\n')).contains(fakes::JellyfinFalso::tokenPadrao()));
    }

    // A pick in a panel changes what the stream carries: audio and a
    // burnt-in subtitle reopen it where it was, a text subtitle comes and
    // goes beside it.
    void escolhaNoPainel_data()
    {
        QTest::addColumn<bool>("ehAudio");
        QTest::addColumn<QString>("legendaPref");   // before the pick
        QTest::addColumn<int>("linhaIndice");       // the server index picked; -1 "Desligadas"
        QTest::addColumn<bool>("reabre");
        QTest::addColumn<QString>("idiomaOuvido");
        QTest::addColumn<int>("gravada");
        QTest::addColumn<bool>("legendaAParte");
        QTest::newRow("English audio") << true << QStringLiteral("off") << 2 << true << QStringLiteral("eng") << -1 << false;
        QTest::newRow("image subtitle") << false << QStringLiteral("off") << convertido::legendaJaponesa << true
                                        << QStringLiteral("por") << convertido::legendaJaponesa << false;
        QTest::newRow("burnt-in subtitle off") << false << QStringLiteral("jpn") << -1 << true << QStringLiteral("por") << -1
                                               << false;
        QTest::newRow("text subtitle on") << false << QStringLiteral("off") << 6 << false << QStringLiteral("por") << -1 << true;
        QTest::newRow("text subtitle off") << false << QStringLiteral("por") << -1 << false << QStringLiteral("por") << -1
                                           << false;
    }

    void escolhaNoPainel()
    {
        QFETCH(bool, ehAudio);
        QFETCH(QString, legendaPref);
        QFETCH(int, linhaIndice);
        QFETCH(bool, reabre);
        QFETCH(QString, idiomaOuvido);
        QFETCH(int, gravada);
        QFETCH(bool, legendaAParte);
        LangPrefs::setGlobal(LangPref{std::nullopt, legendaPref});
        PlayerScreenState* estado = abrir();
        QVERIFY(estado);
        MotorMpv* motor = estado->motor();
        QTRY_VERIFY_WITH_TIMEOUT(motor->posicao() > 3.0, 20000);
        motor->pausar();
        QTRY_VERIFY_WITH_TIMEOUT(!motor->tocando(), 5000);
        const double antes = motor->posicao();
        const qsizetype conversoes = m_jf->conversoes().size();

        TrackPanelState painel;
        painel.definirEhAudio(ehAudio);
        painel.definirPlayer(estado);
        int linha = -1;
        for (int i = 0; i < painel.entradas().size(); ++i) {
            if (painel.entradas()[i].toMap().value(QStringLiteral("id")).toInt() == linhaIndice)
                linha = i;
        }
        QVERIFY(linhaIndice < 0 || linha >= 0);
        painel.selecionar(linha);

        if (reabre) {
            QTRY_VERIFY_WITH_TIMEOUT(m_jf->conversoes().size() > conversoes, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(motor->posicao() > 0.5, 20000);
            // Where it was, and still paused.
            QVERIFY2(std::abs(motor->posicao() - antes) < 1.5, qPrintable(QString::number(motor->posicao())));
            QVERIFY(!motor->tocando());
        } else {
            m_relogio->avancar(1s);
        }
        QCOMPARE(m_jf->conversoes().last().legenda, convertido::indice(gravada));
        QTRY_COMPARE_WITH_TIMEOUT(convertido::canaisOuvidos(motor), convertido::canaisDe(idiomaOuvido), 15000);
        if (legendaAParte) {
            QTRY_VERIFY_WITH_TIMEOUT(convertido::selecionada(convertido::doTipo(motor->lerListaFaixas(), QStringLiteral("sub"))),
                                     15000);
            QCOMPARE(m_jf->legendasServidas().last().legenda, std::optional<int>(linhaIndice));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!convertido::selecionada(convertido::doTipo(motor->lerListaFaixas(), QStringLiteral("sub"))),
                                     15000);
        }
        // Nothing reopened that did not have to.
        if (!reabre)
            QCOMPARE(m_jf->conversoes().size(), conversoes);
        // The panel marks what now plays.
        painel.carregar();
        const auto marcada = [&]() -> int {
            for (const QVariant& v : painel.entradas()) {
                if (v.toMap().value(QStringLiteral("selected")).toBool())
                    return v.toMap().value(QStringLiteral("id")).toInt();
            }
            return -1;
        }();
        QCOMPARE(marcada, linhaIndice);
    }
};

TELVIO_TESTE(QGuiApplication, TstVideoConvertido)
#include "tst_videoconvertido.moc"
