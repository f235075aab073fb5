#include "support/ProgramaDeTestes.h"
#include "core/media/EscolhaFaixa.h"

#include <QTest>

using namespace telvio;

Q_DECLARE_METATYPE(telvio::EscolhaFaixa)
Q_DECLARE_METATYPE(telvio::ForcadaSemIdioma)

namespace {

// "por", "pt-br!" (forced), "und" (no language): the track lists of the tables.
QList<FaixaCandidata> faixas(const QStringList& descricao)
{
    QList<FaixaCandidata> lista;
    for (QString d : descricao) {
        FaixaCandidata f;
        f.forcada = d.endsWith(u'!');
        if (f.forcada)
            d.chop(1);
        if (d != u"und")
            f.idioma = d;
        lista.append(f);
    }
    return lista;
}

std::optional<QString> preferencia(const QString& valor)
{
    return valor.isNull() ? std::nullopt : std::optional<QString>(valor);
}

const auto motor = EscolhaFaixa::doMotor();

} // namespace

class TstEscolhaFaixa : public QObject {
    Q_OBJECT
private slots:
    void audio_data()
    {
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<EscolhaFaixa>("esperada");
        QTest::newRow("primeira da familia, nao a exata") << QStringList{"por", "en", "eng"} << "eng" << EscolhaFaixa::faixa(1);
        QTest::newRow("original e a primeira") << QStringList{"por", "eng"} << "original" << EscolhaFaixa::faixa(0);
        QTest::newRow("apelido pt-br") << QStringList{"eng", "PT-BR"} << "por" << EscolhaFaixa::faixa(1);
        QTest::newRow("fora da tabela em maiusculas") << QStringList{"eng", "FRE"} << "fre" << EscolhaFaixa::faixa(1);
        QTest::newRow("nenhuma bate") << QStringList{"eng"} << "jpn" << motor;
        QTest::newRow("sem faixas") << QStringList{} << "original" << motor;
        QTest::newRow("sem preferencia") << QStringList{"por"} << QString() << motor;
        QTest::newRow("sem idioma nao bate") << QStringList{"und"} << "por" << motor;
    }
    void audio()
    {
        QFETCH(QStringList, lista);
        QFETCH(QString, valor);
        QFETCH(EscolhaFaixa, esperada);
        QCOMPARE(escolherAudio(faixas(lista), preferencia(valor)), esperada);
    }

    void legenda_data()
    {
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<EscolhaFaixa>("desktop");
        QTest::addColumn<EscolhaFaixa>("tv");
        const auto f = &EscolhaFaixa::faixa;
        const auto off = EscolhaFaixa::desligar();
        QTest::newRow("forcada sem portugues forcado")
            << QStringList{"eng!", "pt-br"} << "por-forced" << f(0) << f(1);
        QTest::newRow("forcada portuguesa existe") << QStringList{"por", "pt-br!"} << "por-forced" << f(1) << f(1);
        QTest::newRow("so a completa") << QStringList{"por"} << "por-forced" << motor << f(0);
        QTest::newRow("completa pedida, so forcada") << QStringList{"pob!"} << "por" << f(0) << f(0);
        QTest::newRow("completa antes da forcada") << QStringList{"por!", "por"} << "por" << f(1) << f(1);
        QTest::newRow("off sem faixas") << QStringList{} << "off" << off << off;
        QTest::newRow("off com faixas") << QStringList{"por"} << "off" << off << off;
        QTest::newRow("idioma ausente") << QStringList{"eng"} << "jpn" << motor << motor;
        QTest::newRow("sem faixas") << QStringList{} << "por" << motor << motor;
        QTest::newRow("sem preferencia") << QStringList{"por"} << QString() << motor << motor;
    }
    void legenda()
    {
        QFETCH(QStringList, lista);
        QFETCH(QString, valor);
        QFETCH(EscolhaFaixa, desktop);
        QFETCH(EscolhaFaixa, tv);
        QCOMPARE(escolherLegenda(faixas(lista), preferencia(valor), ForcadaSemIdioma::QualquerIdioma), desktop);
        QCOMPARE(escolherLegenda(faixas(lista), preferencia(valor), ForcadaSemIdioma::MesmoIdioma), tv);
    }
};

TELVIO_TESTE(void, TstEscolhaFaixa)
#include "tst_escolhafaixa.moc"
