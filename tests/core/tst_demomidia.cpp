// The demo's real videos: the fake media server serves them with ranges and
// fits run times and segments to them.
#include "support/ProgramaDeTestes.h"
#include "core/net/Http.h"
#include "fakes/JellyfinFalso.h"
#include "support/Concluir.h"
#include "fakes/MidiaGerada.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using fakes::JellyfinFalso;
using testes::concluir;

class TstDemoMidia : public QObject {
    Q_OBJECT
    JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    QString m_arquivo;
    QString m_episodio;

    net::Resposta ler(const QString& caminho, const net::Cabecalhos& cabecalhos = {})
    {
        net::Pedido pedido;
        pedido.url = QUrl(m_jf.url().toString() + caminho);
        pedido.cabecalhos = cabecalhos;
        return concluir(net::enviar(pedido));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        fakes::VideoDeTeste video;
        video.segundos = 8;
        m_arquivo = fakes::gerarVideo(m_dir.path(), QStringLiteral("episodio"), video);
        QVERIFY(!m_arquivo.isEmpty());
        m_episodio = m_jf.idDe(QStringLiteral("Episódio 2"));
        QVERIFY(m_jf.videos().contains(m_episodio));
        QVERIFY(!m_jf.videos().contains(m_jf.idDe(QStringLiteral("Terra Alta"))));
        m_jf.anexarArquivo(m_episodio, m_arquivo, video.segundos);
    }

    void duracaoESegmentosCabemNoArquivo()
    {
        const QJsonObject item = m_jf.item(m_episodio);
        const qint64 duracao = 8LL * 10000000LL;
        QCOMPARE(qint64(item.value("RunTimeTicks").toDouble()), duracao);
        QVERIFY(qint64(item.value("UserData").toObject().value("PlaybackPositionTicks").toDouble()) < duracao);
        // The card's progress bar reads the percentage, as the server writes it with every resume point.
        QCOMPARE(qRound(item.value("UserData").toObject().value("PlayedPercentage").toDouble()), 33);
        const net::Resposta resposta =
            ler("/MediaSegments/" + m_episodio,
                {{"Authorization", "MediaBrowser Token=\"" + JellyfinFalso::tokenPadrao().toUtf8() + "\""}});
        QCOMPARE(resposta.status, 200);
        const QJsonArray segmentos = QJsonDocument::fromJson(resposta.corpo).object().value("Items").toArray();
        QCOMPARE(segmentos.size(), 2);
        QCOMPARE(segmentos[0].toObject().value("Type").toString(), QString("Intro"));
        QCOMPARE(segmentos[1].toObject().value("Type").toString(), QString("Outro"));
        for (const QJsonValue& s : segmentos) {
            QVERIFY(s.toObject().value("StartTicks").toDouble() < s.toObject().value("EndTicks").toDouble());
            QVERIFY(s.toObject().value("EndTicks").toDouble() <= double(duracao));
        }
    }

    void arquivoInteiroEFaixas_data()
    {
        QTest::addColumn<QByteArray>("faixa");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("inicio");   // -1: no body
        QTest::addColumn<qint64>("tamanho");
        const qint64 total = QFileInfo(m_arquivo).size();
        QTest::newRow("inteiro") << QByteArray() << 200 << qint64(0) << total;
        QTest::newRow("do byte 100 ao fim") << QByteArray("bytes=100-") << 206 << qint64(100) << total - 100;
        QTest::newRow("um trecho") << QByteArray("bytes=10-19") << 206 << qint64(10) << qint64(10);
        QTest::newRow("além do fim") << "bytes=" + QByteArray::number(total) + "-" << 416 << qint64(-1) << qint64(0);
    }
    void arquivoInteiroEFaixas()
    {
        QFETCH(QByteArray, faixa);
        QFETCH(int, status);
        QFETCH(qint64, inicio);
        QFETCH(qint64, tamanho);
        net::Cabecalhos cabecalhos;
        if (!faixa.isEmpty())
            cabecalhos.append({QByteArray("Range"), faixa});
        const net::Resposta resposta = ler("/Videos/" + m_episodio + "/stream.mkv", cabecalhos);
        QCOMPARE(resposta.status, status);
        QCOMPARE(qint64(resposta.corpo.size()), tamanho);
        if (inicio >= 0) {
            QFile arquivo(m_arquivo);
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            arquivo.seek(inicio);
            QCOMPARE(resposta.corpo, arquivo.read(tamanho));
        }
        QCOMPARE(ler("/Videos/semarquivo/stream").status, 404);
    }
};

TELVIO_TESTE(QCoreApplication, TstDemoMidia)
#include "tst_demomidia.moc"
