// What the TV player's view reads of its segments and next episode, on its
// own: the words the pills and the card are written from, over the shared
// rules, with no page and no host.
#include "support/ProgramaDeTestes.h"
#include "support/RelogioManual.h"
#include "features/player/tv/SegmentosTvPlayer.h"

#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

const QList<JfSegment> abertura{{QStringLiteral("Intro"), 5s, 12s}};
const QList<JfSegment> creditos{{QStringLiteral("Outro"), 20s, 30s}};

QList<JfSegment> segmentosDe(const QString& nome)
{
    if (nome == QLatin1String("abertura"))
        return abertura;
    if (nome == QLatin1String("creditos"))
        return creditos;
    return {};
}

JfItem episodio(int temporada, int numero, const QString& nome)
{
    JfItem item;
    item.id = QStringLiteral("ep");
    item.type = QStringLiteral("Episode");
    item.name = nome;
    item.parentIndexNumber = temporada;
    item.indexNumber = numero;
    return item;
}

// What the view shows, as one line: "pulavel", "abertura" (the pill says
// "Pular abertura"), "pulo<left>/<total>" (and "/abertura" for an intro's),
// "cont<n>", with "-" for nothing shown.
QString retrato(const SegmentosTvPlayer& s)
{
    QStringList partes;
    if (s.pulavel())
        partes << QStringLiteral("pulavel");
    if (s.atualEhAbertura())
        partes << QStringLiteral("abertura");
    if (s.pulandoAtivo())
        partes << QStringLiteral("pulo%1/%2%3").arg(s.puloRestante()).arg(s.puloTotal())
                      .arg(s.pulandoEhAbertura() ? QStringLiteral("/abertura") : QString());
    if (s.contagem() >= 0)
        partes << QStringLiteral("cont%1").arg(s.contagem());
    return partes.isEmpty() ? QStringLiteral("-") : partes.join(QLatin1Char(','));
}

} // namespace

class TstTvPlayerParteSegmentos : public QObject {
    Q_OBJECT

private slots:
    // Credits are offered for skipping only while no next episode is known:
    // with one, their skip counts down at once.
    void oQueAVistaMostra_data()
    {
        QTest::addColumn<QString>("segmentos");
        QTest::addColumn<bool>("comProximo");
        QTest::addColumn<int>("segundo");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("abertura") << "abertura" << true << 6 << "pulavel,abertura";
        QTest::newRow("abertura sem proximo") << "abertura" << false << 6 << "pulavel,abertura";
        QTest::newRow("antes da abertura") << "abertura" << true << 2 << "-";
        QTest::newRow("creditos sem proximo") << "creditos" << false << 21 << "pulavel";
        QTest::newRow("creditos com proximo") << "creditos" << true << 21 << "pulo10/10";
        QTest::newRow("sem segmentos") << "" << true << 21 << "-";
    }
    void oQueAVistaMostra()
    {
        QFETCH(QString, segmentos);
        QFETCH(bool, comProximo);
        QFETCH(int, segundo);
        QFETCH(QString, esperado);
        testes::RelogioManual relogio;
        SegmentosTvPlayer parte;
        parte.regras().definirDuracao(40s);
        parte.definirLista(segmentosDe(segmentos));
        if (comProximo)
            parte.definirProximo(episodio(1, 2, QStringLiteral("Dois")));
        parte.regras().aoPosicao(std::chrono::seconds(segundo));
        QCOMPARE(retrato(parte), esperado);
        QCOMPARE(parte.lista().size(), segmentosDe(segmentos).size());
    }

    // The skip countdown of an intro, then the next-episode countdown: what
    // the pill and the card count down from, second by second.
    void contagens()
    {
        testes::RelogioManual relogio;
        SegmentosTvPlayer parte;
        parte.regras().definirDuracao(40s);
        parte.definirLista(abertura);
        parte.definirProximo(episodio(1, 2, QStringLiteral("Dois")));
        parte.regras().aoPosicao(6s);
        parte.regras().iniciarPulo(abertura.first());
        QCOMPARE(retrato(parte), QStringLiteral("pulavel,abertura,pulo3/3/abertura"));
        relogio.avancar(1s);
        QCOMPARE(retrato(parte), QStringLiteral("pulavel,abertura,pulo2/3/abertura"));
        parte.regras().cancelarPulo();
        parte.regras().iniciarContagem();
        QCOMPARE(parte.contagem(), RegrasSegmentos::contagemProximo);
        relogio.avancar(2s);
        QCOMPARE(parte.contagem(), RegrasSegmentos::contagemProximo - 2);
        parte.regras().cancelarContagem();
        QCOMPARE(parte.contagem(), -1);
    }

    // The card's line of the next episode, and the view told when it becomes
    // known or goes (the skip offer depends on it too).
    void proximo_data()
    {
        QTest::addColumn<int>("temporada");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("linha");

        QTest::newRow("numerado") << 2 << 7 << "T2:E7 · Sete";
        QTest::newRow("sem numeros") << -1 << -1 << "T?:E? · Sete";
    }
    void proximo()
    {
        QFETCH(int, temporada);
        QFETCH(int, numero);
        QFETCH(QString, linha);
        testes::RelogioManual relogio;
        SegmentosTvPlayer parte;
        QCOMPARE(parte.linhaProximo(), QString());
        QSignalSpy mudou(&parte, &SegmentosTvPlayer::mudou);
        JfItem item = episodio(temporada, numero, QStringLiteral("Sete"));
        if (temporada < 0)
            item.parentIndexNumber.reset();
        if (numero < 0)
            item.indexNumber.reset();
        parte.definirProximo(item);
        QCOMPARE(mudou.count(), 1);
        QVERIFY(parte.temProximo());
        QVERIFY(parte.regras().proximoConhecido());
        QCOMPARE(parte.linhaProximo(), linha);
        // Another episode in its place: the line changes, once.
        parte.definirProximo(episodio(3, 1, QStringLiteral("Um")));
        QCOMPARE(mudou.count(), 2);
        QCOMPARE(parte.linhaProximo(), QStringLiteral("T3:E1 · Um"));
        parte.definirProximo(std::nullopt);
        QCOMPARE(mudou.count(), 3);
        QVERIFY(!parte.temProximo());
        QVERIFY(!parte.regras().proximoConhecido());
        QCOMPARE(parte.linhaProximo(), QString());
    }
};

TELVIO_TESTE(QCoreApplication, TstTvPlayerParteSegmentos)
#include "tst_tvplayerpartesegmentos.moc"
