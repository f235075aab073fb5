#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "support/Continua.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "fakes/JellyfinFalso.h"
#include "core/net/Http.h"
#include "fakes/ServidorFalso.h"

#include <QBuffer>
#include <QtEndian>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

namespace {

QImage imagem(int w, int h, QColor cor = Qt::red)
{
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(cor);
    return i;
}

using fakes::png;

// A one-colour picture as a run-length coded 8-bit BMP: a few bytes a row,
// and a format Qt decodes at its full size before scaling it to the view's.
QByteArray bmpRle8(int largura, int altura)
{
    QByteArray dados;
    for (int y = 0; y < altura; ++y) {
        for (int resta = largura; resta > 0; resta -= 255)
            dados += char(std::min(resta, 255)) + QByteArray(1, '\1');
        dados += QByteArray("\0\0", 2);   // end of the row
    }
    dados += QByteArray("\0\1", 2);       // end of the picture
    const auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto u16 = [](quint16 v) {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const quint32 inicioDados = 14 + 40 + 2 * 4;
    QByteArray bmp = "BM" + u32(inicioDados + dados.size()) + u32(0) + u32(inicioDados);
    bmp += u32(40) + u32(largura) + u32(altura) + u16(1) + u16(8) + u32(1) + u32(dados.size()) + u32(2835) + u32(2835)
        + u32(2) + u32(0);
    bmp += QByteArray("\0\0\0\0", 4) + QByteArray("\0\x80\0\0", 4);   // black, dark green
    return bmp + dados;
}

QByteArray cenaImagem(const QString& endereco, int w, int h)
{
    return QStringLiteral(R"(
import QtQuick
import Telvio
Item {
    ImagemRede { objectName: "img"; width: %2; height: %3; endereco: "%1" }
}
)").arg(endereco).arg(w).arg(h).toUtf8();
}

// 400 x 200: red on the left quarter, green across the middle half, blue on
// the right quarter. Stretched into a square the red shows at its left; its
// centre cropped, it is all green.
QImage listras()
{
    QImage i = imagem(400, 200, Qt::green);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 100; ++x) {
            i.setPixelColor(x, y, Qt::red);
            i.setPixelColor(399 - x, y, Qt::blue);
        }
    }
    return i;
}

// What the provider answers for `fonte` asked at `tamanho`, straight from the
// provider as the engine's reader would ask: the picture, or its error.
struct Resposta {
    QImage imagem;
    QString erro;
};
Resposta pedir(ProvedorImagensRede& provedor, const QString& fonte, const QSize& tamanho)
{
    const QString prefixo = QStringLiteral("image://rede/");
    if (!fonte.startsWith(prefixo))
        return {{}, QStringLiteral("no provider address: ") + fonte};
    std::unique_ptr<QQuickImageResponse> resposta(provedor.requestImageResponse(fonte.mid(prefixo.size()), tamanho));
    QSignalSpy terminou(resposta.get(), &QQuickImageResponse::finished);
    if (!terminou.wait(10000))
        return {{}, QStringLiteral("no answer")};
    const std::unique_ptr<QQuickTextureFactory> textura(resposta->textureFactory());
    return {textura ? textura->image() : QImage(), resposta->errorString()};
}

// Says when the engine let its provider go.
class ProvedorObservado final : public ProvedorImagensRede {
public:
    ProvedorObservado(const QString& pasta, CacheImagens& memoria, bool& destruido)
        : ProvedorImagensRede(pasta, memoria), m_destruido(destruido)
    {
        m_destruido = false;
    }
    ~ProvedorObservado() override { m_destruido = true; }

private:
    bool& m_destruido;
};

} // namespace

class TstImagens : public QObject {
    Q_OBJECT
    fakes::ServidorFalso m_servidor;
    QTemporaryDir m_disco;

    // Loads the address in a fresh view (a fresh engine and provider, as a new
    // run would), with the disk cache in `pasta` (the test's own by default).
    int carregar(CacheImagens& memoria, const QString& endereco, int w = 100, int h = 50, QString pasta = {})
    {
        testes::CenaQml cena;
        cena.engine().addImageProvider(QStringLiteral("rede"),
                                       new ProvedorImagensRede(pasta.isEmpty() ? m_disco.path() : pasta, memoria));
        if (!cena.carregar(cenaImagem(endereco, w, h)))
            return -1;
        auto* img = cena.achar(QStringLiteral("img"));
        // Image.Ready is 1, Image.Error is 3.
        if (!QTest::qWaitFor([&] { const int s = img->property("status").toInt(); return s == 1 || s == 3; }, 10000))
            return -2;
        return img->property("status").toInt();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_servidor.iniciar());
        m_servidor.rota("GET", QStringLiteral("/Items/1/Images/Primary"), [](const fakes::PedidoRecebido&) {
            auto r = fakes::RespostaFalsa::texto(png(imagem(400, 200)), 200, "image/png");
            r.cabecalhos.append(qMakePair(QByteArray("Cache-Control"), QByteArray("public, max-age=31536000")));
            return r;
        });
        m_servidor.rota("GET", QStringLiteral("/sumida"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::vazia(404);
        });
        m_servidor.rota("GET", QStringLiteral("/parada"), [](const fakes::PedidoRecebido&) {
            auto r = fakes::RespostaFalsa::vazia(200);
            r.semResposta = true;
            return r;
        });
    }

    void lruPorBytes()
    {
        const qint64 umaImagem = imagem(100, 100).sizeInBytes();
        CacheImagens cache(3 * umaImagem);
        cache.guardar(QStringLiteral("a"), imagem(100, 100));
        cache.guardar(QStringLiteral("b"), imagem(100, 100));
        cache.guardar(QStringLiteral("c"), imagem(100, 100));
        QCOMPARE(cache.bytesEmUso(), 3 * umaImagem);
        // "a" used last: "b" is the one that leaves.
        QVERIFY(cache.obter(QStringLiteral("a")));
        cache.guardar(QStringLiteral("d"), imagem(100, 100));
        QVERIFY(!cache.obter(QStringLiteral("b")));
        QVERIFY(cache.obter(QStringLiteral("a")) && cache.obter(QStringLiteral("c")) && cache.obter(QStringLiteral("d")));
        QCOMPARE(cache.bytesEmUso(), 3 * umaImagem);

        // A lower limit drops the oldest at once.
        cache.definirLimite(umaImagem);
        QCOMPARE(cache.quantidade(), 1);
        QVERIFY(cache.obter(QStringLiteral("d")));
        // Larger than the whole cache: not kept, nothing else dropped.
        cache.guardar(QStringLiteral("grande"), imagem(200, 200));
        QVERIFY(!cache.obter(QStringLiteral("grande")));
        QCOMPARE(cache.quantidade(), 1);
        // The same key again replaces, never counts twice.
        cache.guardar(QStringLiteral("d"), imagem(100, 100));
        QCOMPARE(cache.bytesEmUso(), umaImagem);
    }

    void tamanhoDecodificado_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("pedido");
        QTest::addColumn<QSize>("esperado");
        QTest::newRow("sem pedido") << QSize(400, 200) << QSize() << QSize(400, 200);
        QTest::newRow("mesma proporção") << QSize(400, 200) << QSize(100, 50) << QSize(100, 50);
        QTest::newRow("cobre o pedido") << QSize(400, 200) << QSize(100, 100) << QSize(200, 100);
        QTest::newRow("só a largura") << QSize(400, 200) << QSize(100, 0) << QSize(100, 50);
        QTest::newRow("nunca aumenta") << QSize(400, 200) << QSize(800, 400) << QSize(400, 200);
    }
    void tamanhoDecodificado()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, pedido);
        QFETCH(QSize, esperado);
        QCOMPARE(telvio::tamanhoDecodificado(original, pedido), esperado);
    }

    // The picture kept in memory is the one the view draws: in a format the
    // view takes as it is, never converted into a second copy beside it.
    void guardadaNoFormatoDaTela_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QImage>("servida");
        QTest::addColumn<int>("formato");
        QTest::newRow("png com alfa") << "png" << imagem(400, 200) << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("png cinza") << "png" << imagem(400, 200).convertToFormat(QImage::Format_Grayscale8)
                                   << int(QImage::Format_RGB32);
        QTest::newRow("jpeg") << "jpeg" << imagem(400, 200).convertToFormat(QImage::Format_RGB32)
                              << int(QImage::Format_RGB32);
    }
    void guardadaNoFormatoDaTela()
    {
        QFETCH(QString, tipo);
        QFETCH(QImage, servida);
        QFETCH(int, formato);
        QByteArray dados;
        QBuffer buffer(&dados);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(servida.save(&buffer, tipo.toLatin1().constData()));
        // An address of its own per row: the disk cache outlives the rows.
        static int linha = 0;
        const QString caminho = QStringLiteral("/formato/%1.%2").arg(++linha).arg(tipo);
        m_servidor.rota("GET", caminho, [dados, tipo](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(dados, 200, "image/" + tipo.toLatin1());
        });
        CacheImagens memoria;
        const QString url = m_servidor.url().toString() + caminho;
        QCOMPARE(carregar(memoria, url), 1);
        const auto guardada = memoria.obter(QUrl(url).toString(QUrl::FullyEncoded) + QStringLiteral("@100x50"));
        QVERIFY(guardada);
        QCOMPARE(int(guardada->format()), formato);
    }

    void enderecoIdaEVolta()
    {
        const QString e = QStringLiteral("https://srv.example/Items/1/Images/Primary?tag=ab+c&maxWidth=300");
        const QString fonte = ProvedorImagensRede::fonte(e);
        QVERIFY(fonte.startsWith(QStringLiteral("image://rede/")));
        QCOMPARE(ProvedorImagensRede::enderecoDe(fonte.mid(13)).toString(QUrl::FullyEncoded), e);
        QVERIFY(ProvedorImagensRede::fonte(QString()).isEmpty());
    }

    void memoriaDepoisDiscoSemNovaBusca()
    {
        CacheImagens memoria;
        m_servidor.limparPedidos();
        const QString url = m_servidor.url().toString() + QStringLiteral("/Items/1/Images/Primary?tag=t1");
        QCOMPARE(carregar(memoria, url), 1);
        QCOMPARE(m_servidor.pedidos().size(), 1);
        // Decoded at the size it is shown at, not the served 400 × 200.
        QCOMPARE(memoria.quantidade(), 1);
        QCOMPARE(memoria.bytesEmUso(), imagem(100, 50).sizeInBytes());

        QCOMPARE(carregar(memoria, url), 1);
        QCOMPARE(m_servidor.pedidos().size(), 1);

        // A new run: nothing in memory, the disk still has it.
        CacheImagens outraExecucao;
        QCOMPARE(carregar(outraExecucao, url), 1);
        QCOMPARE(m_servidor.pedidos().size(), 1);
        QCOMPARE(outraExecucao.quantidade(), 1);
    }

    void entradaDanificadaNoDiscoBuscaDeNovo_data()
    {
        QTest::addColumn<QString>("dano");
        QTest::newRow("vazia") << QStringLiteral("vazia");
        QTest::newRow("lixo") << QStringLiteral("lixo");
        QTest::newRow("cortada no cabecalho") << QStringLiteral("cabecalho");
        QTest::newRow("imagem cortada") << QStringLiteral("imagem");
        QTest::newRow("imagem trocada por lixo") << QStringLiteral("trocada");
    }
    void entradaDanificadaNoDiscoBuscaDeNovo()
    {
        QFETCH(QString, dano);
        QTemporaryDir disco;
        const QString url = m_servidor.url().toString() + QStringLiteral("/Items/1/Images/Primary?tag=") + dano;
        {
            CacheImagens memoria;
            QCOMPARE(carregar(memoria, url, 100, 50, disco.path()), 1);
        }
        m_servidor.limparPedidos();

        // Every file the disk cache wrote is damaged the same way.
        const QByteArray corpo = png(imagem(400, 200));
        int danificados = 0;
        QDirIterator arquivos(disco.path(), QDir::Files, QDirIterator::Subdirectories);
        while (arquivos.hasNext()) {
            QFile f(arquivos.next());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray dados = f.readAll();
            const qsizetype inicioImagem = dados.indexOf(corpo.left(16));
            if (dano == QLatin1String("vazia"))
                dados.clear();
            else if (dano == QLatin1String("lixo"))
                dados = QByteArray(dados.size(), '\x5a');
            else if (dano == QLatin1String("cabecalho"))
                dados.truncate(inicioImagem > 8 ? inicioImagem / 2 : 8);
            else if (dano == QLatin1String("imagem"))
                dados.truncate(inicioImagem + corpo.size() / 2);
            else
                dados.replace(inicioImagem, corpo.size(), QByteArray(corpo.size(), '\x5a'));
            if (dano == QLatin1String("imagem") || dano == QLatin1String("trocada"))
                QVERIFY(inicioImagem >= 0);
            f.resize(0);
            f.seek(0);
            f.write(dados);
            ++danificados;
        }
        QVERIFY(danificados > 0);

        CacheImagens outraExecucao;
        testes::CenaQml cena;
        cena.engine().addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(disco.path(), outraExecucao));
        QVERIFY(cena.carregar(cenaImagem(url, 100, 50)));
        auto* img = cena.achar(QStringLiteral("img"));
        QTRY_VERIFY(img->property("status").toInt() == 1 || img->property("status").toInt() == 3);
        QCOMPARE(img->property("status").toInt(), 1);
        QCOMPARE(m_servidor.pedidos().size(), 1);
        QCOMPARE(outraExecucao.quantidade(), 1);
    }

    // Pictures are fetched on a thread of their own; closing the views while
    // one stalls ends it at once and keeps what the disk already had.
    void fechadaComBuscaParada()
    {
        QTemporaryDir disco;
        const QString guardada = m_servidor.url().toString() + QStringLiteral("/Items/1/Images/Primary?tag=fechada");
        {
            CacheImagens memoria;
            QCOMPARE(carregar(memoria, guardada, 100, 50, disco.path()), 1);
        }
        m_servidor.limparPedidos();
        QElapsedTimer fechamento;
        bool provedorDestruido = false;
        {
            CacheImagens memoria;
            testes::CenaQml cena;
            cena.engine().addImageProvider(QStringLiteral("rede"),
                                           new ProvedorObservado(disco.path(), memoria, provedorDestruido));
            QVERIFY(cena.carregar(cenaImagem(m_servidor.url().toString() + QStringLiteral("/parada"), 100, 50)));
            QTRY_COMPARE(m_servidor.pedidos().size(), 1);
            fechamento.start();
        }
        // Well below the fetch's own 30 s limit.
        QVERIFY2(fechamento.elapsed() < 5000, qPrintable(QString::number(fechamento.elapsed())));
        // Qt's reader keeps the provider for as long as a response it asked
        // for lives: one left waiting would keep it, its thread and its
        // fetches after the engine had gone.
        QTRY_VERIFY(provedorDestruido);
        CacheImagens outraExecucao;
        QCOMPARE(carregar(outraExecucao, guardada, 100, 50, disco.path()), 1);
        QCOMPARE(m_servidor.pedidos().size(), 1);
    }

    // The view lets its picture go while it is on its way: the engine drops
    // the request at once, the picture still fills the memory cache when it
    // comes, and nothing is handed to the response that is gone.
    void vistaSaiAntesDaImagem()
    {
        m_servidor.rota("GET", QStringLiteral("/lenta"), [](const fakes::PedidoRecebido&) {
            auto r = fakes::RespostaFalsa::texto(png(imagem(400, 200)), 200, "image/png");
            r.atrasoMs = 300;
            return r;
        });
        m_servidor.limparPedidos();
        CacheImagens memoria;
        QTemporaryDir disco;
        bool provedorDestruido = false;
        {
            testes::CenaQml cena;
            cena.engine().addImageProvider(QStringLiteral("rede"),
                                           new ProvedorObservado(disco.path(), memoria, provedorDestruido));
            QVERIFY(cena.carregar(cenaImagem(m_servidor.url().toString() + QStringLiteral("/lenta"), 100, 50)));
            QTRY_COMPARE(m_servidor.pedidos().size(), 1);
            cena.achar(QStringLiteral("img"))->setProperty("endereco", QString());
            QTRY_COMPARE_WITH_TIMEOUT(memoria.quantidade(), 1, 10000);
        }
        QTRY_VERIFY(provedorDestruido);
    }

    // The views close while large pictures are still being decoded: the
    // loader waits for them before its thread ends, so no fetch is left
    // waiting for a decode that can no longer report (the leak check at the
    // program's exit would find its frame and its picture).
    void fechadaDecodificando()
    {
        const QByteArray grande = png(imagem(3000, 2000, Qt::blue));
        m_servidor.rota("GET", QStringLiteral("/grande/([0-9]+)"), [grande](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(grande, 200, "image/png");
        });
        CacheImagens memoria(1LL << 30);
        QTemporaryDir disco;
        bool provedorDestruido = false;
        {
            testes::CenaQml cena;
            cena.engine().addImageProvider(QStringLiteral("rede"),
                                           new ProvedorObservado(disco.path(), memoria, provedorDestruido));
            cena.engine().rootContext()->setContextProperty(QStringLiteral("base"), m_servidor.url().toString());
            QVERIFY(cena.carregar(R"(
import QtQuick
import Telvio
Row {
    Repeater {
        model: 6
        ImagemRede { width: 100; height: 60; endereco: base + "/grande/" + index }
    }
}
)"));
            QTRY_VERIFY_WITH_TIMEOUT(memoria.quantidade() >= 1, 20000);
        }
        QTRY_VERIFY(provedorDestruido);
    }

    // Many rounded pictures of a grid ask at once, more than the host's
    // connections, one address at two sizes among them: every one is
    // fetched and drawn.
    void muitasDeUmaVez()
    {
        m_servidor.rota("GET", QStringLiteral("/muitas/([0-9]+)"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(png(imagem(300, 450)), 200, "image/png");
        });
        m_servidor.limparPedidos();
        CacheImagens memoria;
        QTemporaryDir disco;
        testes::CenaQml cena;
        cena.engine().addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(disco.path(), memoria));
        cena.engine().rootContext()->setContextProperty(QStringLiteral("base"), m_servidor.url().toString());
        QQuickItem* raiz = cena.carregar(R"(
import QtQuick
import Telvio
GridView {
    id: grade
    anchors.fill: parent
    cellWidth: width / 7
    cellHeight: cellWidth * 1.5
    model: 20
    delegate: Item {
        width: grade.cellWidth; height: grade.cellHeight
        // The last two share an address, at two sizes.
        readonly property int numero: index === 19 ? 18 : index
        readonly property real largura: index === 19 ? grade.cellWidth / 2 : grade.cellWidth - 14
        ImagemArredondada {
            objectName: "foto" + index
            width: parent.largura; height: width * 1.5
            endereco: base + "/muitas/" + parent.numero
        }
    }
}
)");
        QVERIFY(raiz);
        for (int i = 0; i < 20; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(cena.achar(QStringLiteral("foto%1").arg(i))->property("status").toInt(), 1, 15000);
        QSet<QString> caminhos;
        for (const auto& p : m_servidor.pedidos())
            caminhos.insert(p.caminho);
        QCOMPARE(caminhos.size(), 19);
    }

    // Too large a picture is an error like a broken one: by its announced
    // length (the body never comes), by the bytes of a chunked body, or by
    // what its decoding would allocate.
    void grandeDemaisDaErro_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<int>("status");   // Image.Ready 1, Image.Error 3
        QTest::newRow("anunciada maior que o limite") << "anunciada" << 3;
        QTest::newRow("em pedacos maior que o limite") << "pedacos" << 3;
        QTest::newRow("em pedacos abaixo do limite") << "pedacosAbaixo" << 1;
        QTest::newRow("decodificada maior que o limite") << "decodificada" << 3;
        QTest::newRow("decodificada abaixo do limite") << "decodificadaAbaixo" << 1;
    }
    void grandeDemaisDaErro()
    {
        QFETCH(QString, forma);
        QFETCH(int, status);
        const QByteArray pequena = png(imagem(400, 200));
        fakes::RespostaFalsa r = fakes::RespostaFalsa::texto({}, 200, "image/png");
        if (forma == QLatin1String("anunciada")) {
            auto inicio = std::make_shared<QBuffer>();
            inicio->setData(pequena.left(64));
            inicio->open(QIODevice::ReadOnly);
            r.fonte = inicio;
            r.tamanhoAnunciado = net::kLimiteImagem + 1;
            r.fim = fakes::RespostaFalsa::Fim::Parar;
        } else if (forma.startsWith(QLatin1String("pedacos"))) {
            // Bytes after the picture's end are not read by the decoder.
            const qint64 tamanho = forma == QLatin1String("pedacos") ? net::kLimiteImagem + 1 : 1024 * 1024;
            const QByteArray corpo = pequena + QByteArray(tamanho - pequena.size(), '\0');
            r.pedacos = {{corpo.left(corpo.size() / 2), 0}, {corpo.mid(corpo.size() / 2), 0}};
        } else {
            // Decoded at four bytes a pixel: 5000 x 5000 is 100 MB, 3500 x 3500
            // 49 MB. Either file is small, and Qt's own default (128 MiB in
            // Qt 6.4) would decode both.
            const int lado = forma == QLatin1String("decodificada") ? 5000 : 3500;
            r.pedacos = {{bmpRle8(lado, lado), 0}};
            r.cabecalhos = {qMakePair(QByteArray("Content-Type"), QByteArray("image/bmp"))};
        }
        static int linha = 0;
        const QString caminho = QStringLiteral("/grande-demais/%1.png").arg(++linha);
        m_servidor.rota("GET", caminho, [r](const fakes::PedidoRecebido&) { return r; });
        CacheImagens memoria;
        QCOMPARE(carregar(memoria, m_servidor.url().toString() + caminho), status);
        QCOMPARE(memoria.quantidade(), status == 1 ? 1 : 0);
    }

    // A rounded picture comes decoded at exactly the size asked for, its
    // corners' outer pixels transparent, the curve smoothed over a pixel, and
    // every pixel inside the curve as the picture has it; with `cortar` the
    // centre of the picture fills the size, without it the whole picture is
    // stretched to it.
    void acabadaNoTamanhoComCantos_data()
    {
        QTest::addColumn<double>("raio");
        QTest::addColumn<bool>("cortar");
        QTest::addColumn<QSize>("pedido");
        QTest::addColumn<QColor>("naEsquerda");   // at the middle of the left edge
        QTest::newRow("esticada") << 7.0 << false << QSize(100, 100) << QColor(Qt::red);
        QTest::newRow("cortada ao centro") << 7.0 << true << QSize(100, 100) << QColor(Qt::green);
        QTest::newRow("cortada, mais alta que larga") << 7.0 << true << QSize(60, 90) << QColor(Qt::green);
        QTest::newRow("circulo") << 30.0 << true << QSize(60, 60) << QColor(Qt::green);
        QTest::newRow("sem cantos, cortada") << 0.0 << true << QSize(100, 100) << QColor(Qt::green);
        QTest::newRow("maior que a original") << 7.0 << false << QSize(800, 200) << QColor(Qt::red);
    }
    void acabadaNoTamanhoComCantos()
    {
        QFETCH(double, raio);
        QFETCH(bool, cortar);
        QFETCH(QSize, pedido);
        QFETCH(QColor, naEsquerda);
        m_servidor.rota("GET", QStringLiteral("/acabamento/listras.png"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(png(listras()), 200, "image/png");
        });
        CacheImagens memoria;
        QTemporaryDir disco;
        ProvedorImagensRede provedor(disco.path(), memoria);
        const QString url = m_servidor.url().toString() + QStringLiteral("/acabamento/listras.png");
        const Resposta r = pedir(provedor, ProvedorImagensRede::fonte(url, AcabamentoImagem{raio, cortar}), pedido);
        QVERIFY2(r.erro.isEmpty(), qPrintable(r.erro));
        QCOMPARE(r.imagem.size(), pedido);
        const int w = pedido.width();
        const int h = pedido.height();
        const auto alfa = [&](int x, int y) { return qAlpha(r.imagem.pixel(x, y)); };
        // The centre as the picture has it; the middle of each edge in the
        // picture's colour (a circle's edge there is a shade short of whole).
        QCOMPARE(r.imagem.pixelColor(w / 2, h / 2), QColor(Qt::green));
        const auto cor = [&](int x, int y) { return QColor(r.imagem.pixelColor(x, y).rgb()); };
        QCOMPARE(cor(0, h / 2), naEsquerda);
        QCOMPARE(cor(w / 2, 0), QColor(Qt::green));
        QCOMPARE(cor(w / 2, h - 1), QColor(Qt::green));
        QVERIFY(alfa(0, h / 2) >= 250 && alfa(w / 2, 0) >= 250);
        if (raio == 0) {
            QCOMPARE(alfa(0, 0), 255);
            QCOMPARE(alfa(w - 1, h - 1), 255);
            return;
        }
        QCOMPARE(int(r.imagem.format()), int(QImage::Format_ARGB32_Premultiplied));
        for (const QPoint canto : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            QCOMPARE(alfa(canto.x(), canto.y()), 0);
        // Inward from the top-left corner, along its first row and its
        // diagonal, the picture only grows stronger, up to whole (within a
        // shade, where a circle's edge comes).
        const int lado = int(raio);
        for (const QPoint passo : {QPoint(1, 0), QPoint(1, 1)}) {
            int ultimo = 0;
            for (int d = 0; d <= lado; ++d) {
                const int a = alfa(d * passo.x(), d * passo.y());
                QVERIFY2(a >= ultimo, qPrintable(QStringLiteral("alpha falls at %1").arg(d)));
                ultimo = a;
            }
            QVERIFY2(ultimo >= 250, qPrintable(QString::number(ultimo)));
        }
        // The curve is smoothed: some of the corner's pixels are partly
        // covered, and, premultiplied, none is brighter than its coverage.
        int parciais = 0;
        for (int y = 0; y < lado; ++y) {
            for (int x = 0; x < lado; ++x) {
                const QRgb p = r.imagem.pixel(x, y);
                parciais += qAlpha(p) > 0 && qAlpha(p) < 255 ? 1 : 0;
                QVERIFY(qRed(p) <= qAlpha(p) && qGreen(p) <= qAlpha(p) && qBlue(p) <= qAlpha(p));
            }
        }
        QVERIFY(parciais >= 3);
    }

    // One address at one size, plain and rounded and rounded-and-cropped:
    // three entries of the memory cache, each handed back as it was made,
    // from memory.
    void cacheSeparaAcabamentos()
    {
        m_servidor.rota("GET", QStringLiteral("/acabamento/separadas.png"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(png(listras()), 200, "image/png");
        });
        CacheImagens memoria;
        QTemporaryDir disco;
        ProvedorImagensRede provedor(disco.path(), memoria);
        const QString url = m_servidor.url().toString() + QStringLiteral("/acabamento/separadas.png");
        const QSize tamanho(100, 100);
        const QString simples = ProvedorImagensRede::fonte(url);
        const QString redonda = ProvedorImagensRede::fonte(url, AcabamentoImagem{7, false});
        const QString cortada = ProvedorImagensRede::fonte(url, AcabamentoImagem{7, true});
        QVERIFY(simples != redonda && redonda != cortada);

        const Resposta a = pedir(provedor, simples, tamanho);
        const Resposta b = pedir(provedor, redonda, tamanho);
        const Resposta c = pedir(provedor, cortada, tamanho);
        QVERIFY(a.erro.isEmpty() && b.erro.isEmpty() && c.erro.isEmpty());
        QCOMPARE(memoria.quantidade(), 3);
        // The plain one keeps the picture's shape, its corners whole.
        QCOMPARE(a.imagem.size(), QSize(200, 100));
        QCOMPARE(qAlpha(a.imagem.pixel(0, 0)), 255);
        QCOMPARE(qAlpha(b.imagem.pixel(0, 0)), 0);
        QCOMPARE(b.imagem.pixelColor(0, 50), QColor(Qt::red));
        QCOMPARE(c.imagem.pixelColor(0, 50), QColor(Qt::green));
        for (const auto& [fonte, acabamento] :
             {std::pair{simples, std::optional<AcabamentoImagem>()}, std::pair{redonda, std::optional(AcabamentoImagem{7, false})},
              std::pair{cortada, std::optional(AcabamentoImagem{7, true})}}) {
            const auto guardada = memoria.obter(ProvedorImagensRede::chaveMemoria(url, tamanho, acabamento));
            QVERIFY2(guardada, qPrintable(fonte));
        }

        m_servidor.limparPedidos();
        QCOMPARE(pedir(provedor, redonda, tamanho).imagem, b.imagem);
        QCOMPARE(pedir(provedor, simples, tamanho).imagem, a.imagem);
        QCOMPARE(pedir(provedor, cortada, tamanho).imagem, c.imagem);
        QCOMPARE(m_servidor.pedidos().size(), 0);
        QCOMPARE(memoria.quantidade(), 3);
    }

    // A rounded picture whose size comes after it was declared (a row laid
    // out later) is asked for once, at that size: never decoded and kept at
    // the picture's full size first.
    void arredondadaEsperaSeuTamanho()
    {
        m_servidor.rota("GET", QStringLiteral("/acabamento/tardia.png"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(png(listras()), 200, "image/png");
        });
        CacheImagens memoria;
        QTemporaryDir disco;
        testes::CenaQml cena;
        cena.engine().addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(disco.path(), memoria));
        cena.engine().rootContext()->setContextProperty(
            QStringLiteral("tardia"), m_servidor.url().toString() + QStringLiteral("/acabamento/tardia.png"));
        QVERIFY(cena.carregar(R"(
import QtQuick
import Telvio
Item {
    ImagemArredondada { objectName: "foto"; endereco: tardia; cortar: true }
}
)"));
        QQuickItem* foto = cena.achar(QStringLiteral("foto"));
        QVERIFY(foto);
        TELVIO_CONTINUA_IGUAL(memoria.quantidade(), 0);
        QVERIFY(!foto->property("resolvida").toBool());
        foto->setSize(QSizeF(90, 135));
        QTRY_COMPARE(foto->property("status").toInt(), 1);
        QCOMPARE(memoria.quantidade(), 1);
        QVERIFY(memoria.obter(ProvedorImagensRede::chaveMemoria(
            m_servidor.url().toString() + QStringLiteral("/acabamento/tardia.png"), QSize(90, 135),
            AcabamentoImagem{7, true})));
    }

    // A rounded picture that cannot be had fails as a plain one does, and so
    // does an address whose finish is not one the views write.
    void acabadaComFalhaDaErro_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("segmento");   // what follows the address's '/'; empty: a finish of radius 7
        QTest::newRow("bytes que nao sao imagem") << "/acabamento/lixo.png" << QString();
        QTest::newRow("png cortado") << "/acabamento/cortado.png" << QString();
        QTest::newRow("404") << "/sumida" << QString();
        QTest::newRow("raio negativo") << "/acabamento/boa.png" << "r-7";
        QTest::newRow("raio infinito") << "/acabamento/boa.png" << "rinf";
        QTest::newRow("raio com expoente") << "/acabamento/boa.png" << "r1e9";
        QTest::newRow("raio vazio") << "/acabamento/boa.png" << "rc";
        QTest::newRow("outro acabamento") << "/acabamento/boa.png" << "x7";
        QTest::newRow("duas partes") << "/acabamento/boa.png" << "r7/c";
    }
    void acabadaComFalhaDaErro()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, segmento);
        const QByteArray boa = png(listras());
        m_servidor.rota("GET", QStringLiteral("/acabamento/boa.png"), [boa](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(boa, 200, "image/png");
        });
        m_servidor.rota("GET", QStringLiteral("/acabamento/lixo.png"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(QByteArray(4096, 'x'), 200, "image/png");
        });
        m_servidor.rota("GET", QStringLiteral("/acabamento/cortado.png"), [boa](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto(boa.left(boa.size() / 3), 200, "image/png");
        });
        CacheImagens memoria;
        QTemporaryDir disco;
        ProvedorImagensRede provedor(disco.path(), memoria);
        const QString url = m_servidor.url().toString() + caminho;
        QString fonte = ProvedorImagensRede::fonte(url, AcabamentoImagem{7, true});
        if (!segmento.isEmpty())
            fonte = ProvedorImagensRede::fonte(url) + QLatin1Char('/') + segmento;
        const Resposta r = pedir(provedor, fonte, QSize(100, 100));
        QVERIFY(r.imagem.isNull());
        QVERIFY(!r.erro.isEmpty());
        QVERIFY(r.erro != QLatin1String("no answer"));
        QCOMPARE(memoria.quantidade(), 0);
        // The same picture without the finish is unharmed by the failure.
        if (!segmento.isEmpty()) {
            const Resposta simples = pedir(provedor, ProvedorImagensRede::fonte(url), QSize(100, 100));
            QVERIFY2(simples.erro.isEmpty(), qPrintable(simples.erro));
        }
    }

    void falhasDaoErroSemQuebrar_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::newRow("arquivo local") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("caminho solto") << QStringLiteral("/etc/hostname");
        QTest::newRow("404") << QStringLiteral("%1/sumida");
        QTest::newRow("servidor fora") << QStringLiteral("http://127.0.0.1:1/x.png");
    }
    void falhasDaoErroSemQuebrar()
    {
        QFETCH(QString, endereco);
        if (endereco.contains(QLatin1String("%1")))
            endereco = endereco.arg(m_servidor.url().toString());
        CacheImagens memoria;
        QCOMPARE(carregar(memoria, endereco), 3);
        QCOMPARE(memoria.quantidade(), 0);
    }
};

TELVIO_TESTE(QGuiApplication, TstImagens)
#include "tst_imagens.moc"
