// What the TV player does about each native error text, from the recovery
// rule alone: the audio output first, then a conversion on the server, then
// the network's reopenings until they run out, and what is only said.
#include "support/ProgramaDeTestes.h"
#include "features/player/tv/RecuperacaoTvPlayer.h"

#include <QTest>

Q_DECLARE_METATYPE(telvio::RecuperacaoTvPlayer::Remedio)

using namespace telvio;

using Remedio = RecuperacaoTvPlayer::Remedio;

class TstTvPlayerRemedios : public QObject {
    Q_OBJECT

private slots:
    void remedioPara_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("transmitindo");
        QTest::addColumn<bool>("saidaPcm");
        QTest::addColumn<bool>("convertido");
        QTest::addColumn<bool>("temEndereco");
        QTest::addColumn<int>("tentativas");
        QTest::addColumn<Remedio>("remedio");

        const QString audio = QStringLiteral("ERROR_CODE_AUDIO_TRACK_INIT_FAILED");
        const QString decodificador = QStringLiteral("ERROR_CODE_DECODING_FORMAT_UNSUPPORTED: hevc");
        const QString rede = QStringLiteral("ERROR_CODE_IO_NETWORK_CONNECTION_FAILED");
        const int maximo = RecuperacaoTvPlayer::tentativasIoMaximas;
        // "AUDIO_TRACK" texts carry "IO_" too: the audio output is tried, not a reopening.
        QTest::newRow("áudio: saída pcm") << audio << true << false << false << true << 0 << Remedio::SaidaPcm;
        QTest::newRow("áudio já em pcm: conversão") << audio << true << true << false << true << 0
                                                   << Remedio::Converter;
        QTest::newRow("áudio de arquivo: o aviso") << audio << false << false << false << true << 0 << Remedio::Avisar;
        QTest::newRow("decodificador: conversão") << decodificador << true << false << false << true << 0
                                                  << Remedio::Converter;
        // A file cannot be converted: the conversion says so itself.
        QTest::newRow("decodificador de arquivo") << decodificador << false << false << false << true << 0
                                                  << Remedio::Converter;
        QTest::newRow("decodificador já convertido") << decodificador << true << false << true << true << 0
                                                     << Remedio::Avisar;
        QTest::newRow("rede: reabre") << rede << true << false << false << true << 0 << Remedio::Reabrir;
        QTest::newRow("rede: última tentativa") << rede << true << false << false << true << maximo - 1
                                                << Remedio::Reabrir;
        QTest::newRow("rede: tentativas esgotadas") << rede << true << false << false << true << maximo
                                                    << Remedio::DesistirDaRede;
        QTest::newRow("rede sem endereço") << rede << true << false << false << false << 0 << Remedio::DesistirDaRede;
        QTest::newRow("rede durante a conversão") << rede << true << false << true << false << 0 << Remedio::Ignorar;
        QTest::newRow("rede na conversão aberta") << rede << true << false << true << true << 0 << Remedio::Reabrir;
        QTest::newRow("rede de arquivo: o aviso") << rede << false << false << false << true << 0 << Remedio::Avisar;
        QTest::newRow("outro erro") << QStringLiteral("ERROR_CODE_UNSPECIFIED") << true << false << false << true << 0
                                    << Remedio::Avisar;
    }
    void remedioPara()
    {
        QFETCH(QString, texto);
        QFETCH(bool, transmitindo);
        QFETCH(bool, saidaPcm);
        QFETCH(bool, convertido);
        QFETCH(bool, temEndereco);
        QFETCH(int, tentativas);
        QFETCH(Remedio, remedio);
        const RecuperacaoTvPlayer::Situacao situacao{transmitindo, saidaPcm, convertido, temEndereco, tentativas};
        QCOMPARE(RecuperacaoTvPlayer::remedioPara(texto, situacao), remedio);
    }
};

TELVIO_TESTE(QCoreApplication, TstTvPlayerRemedios)
#include "tst_tvplayerremedios.moc"
