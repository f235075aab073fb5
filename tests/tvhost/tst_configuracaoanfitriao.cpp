#include "support/ProgramaDeTestes.h"

#include "platform/tvhost/ConfiguracaoAnfitriao.h"

#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

const char* const kVariaveis[] = {"TELVIO_TV", "TELVIO_TV_4K", "TELVIO_TV_CODECS", "TELVIO_TV_ALTURA_MAXIMA",
                                  "TELVIO_TV_AUDIO_NAO_SUPORTADO", "TELVIO_TV_FALHA_PASSAGEM", "TELVIO_TV_SEM_IMAGEM",
                                  "TELVIO_TV_FALHA_IO", "TELVIO_TV_FALHA_DECOD", "TELVIO_TV_FAIXAS_RETIDAS"};

void limparAmbiente()
{
    for (const char* v : kVariaveis)
        qunsetenv(v);
}

} // namespace

class TstConfiguracaoAnfitriao : public QObject {
    Q_OBJECT

private slots:
    void init() { limparAmbiente(); }
    void cleanup() { limparAmbiente(); }

    void semVariaveisNadaSimulado()
    {
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QVERIFY(!c.tv);
        QVERIFY(!c.capacidade4k);
        QVERIFY(!c.codecsVideo);
        QVERIFY(!c.alturaMaxima);
        QVERIFY(c.codecsAudioNaoSuportados.isEmpty() && c.modosSemImagem.isEmpty());
        QVERIFY(!c.passagemFalha && !c.falhaDecodAoAbrir && !c.falhaIoApos);
        QCOMPARE(c.faixasRetidas, 0ms);
    }

    void lidaDoAmbiente()
    {
        qputenv("TELVIO_TV", "1");
        qputenv("TELVIO_TV_4K", "tela4k, HEVC4K");
        qputenv("TELVIO_TV_CODECS", "h264,hevc");
        qputenv("TELVIO_TV_ALTURA_MAXIMA", "1080");
        qputenv("TELVIO_TV_AUDIO_NAO_SUPORTADO", "truehd,dts");
        qputenv("TELVIO_TV_FALHA_PASSAGEM", "1");
        qputenv("TELVIO_TV_SEM_IMAGEM", "auto");
        qputenv("TELVIO_TV_FALHA_IO", "2.5");
        qputenv("TELVIO_TV_FALHA_DECOD", "1");
        qputenv("TELVIO_TV_FAIXAS_RETIDAS", "3");
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QVERIFY(c.tv);
        QCOMPARE(c.capacidade4k, (QMap<QString, bool>{{"tela4k", true}, {"hevc4k", true}, {"hdr10", false}}));
        QCOMPARE(c.codecsVideo, (QStringList{"h264", "hevc"}));
        QCOMPARE(c.alturaMaxima, 1080);
        QCOMPARE(c.codecsAudioNaoSuportados, (QStringList{"truehd", "dts"}));
        QVERIFY(c.passagemFalha && c.falhaDecodAoAbrir);
        QCOMPARE(c.modosSemImagem, QStringList{"auto"});
        QCOMPARE(c.falhaIoApos, 2500ms);
        QCOMPARE(c.faixasRetidas, 3000ms);
    }

    // Set but empty is an answer (no capability, no codec); unset is none.
    void vazioNaoEAusente()
    {
        qputenv("TELVIO_TV_4K", "");
        qputenv("TELVIO_TV_CODECS", "");
        qputenv("TELVIO_TV_ALTURA_MAXIMA", "muito");
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QCOMPARE(c.capacidade4k, (QMap<QString, bool>{{"tela4k", false}, {"hevc4k", false}, {"hdr10", false}}));
        QCOMPARE(c.codecsVideo, QStringList{});
        QVERIFY(!c.alturaMaxima);
    }
};

TELVIO_TESTE(QCoreApplication, TstConfiguracaoAnfitriao)
#include "tst_configuracaoanfitriao.moc"
