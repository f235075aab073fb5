/*
 * Exercises the typed getters and setters of AppSettings and the key store of Preferencias against
 * one ini file in a temporary folder. Before each test that file is deleted and the store is
 * pointed at its path, so a getter can show just its default or what the test wrote. Values get in
 * through the setters, to check round trips, or through a separate QSettings object, to plant
 * content of the wrong type. The same kind of raw object is used once to look at the layout on
 * disk.
 */
#include "support/ProgramaDeTestes.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Preferencias.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

class TstPreferencias : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString arquivo() const { return m_dir.filePath(QStringLiteral("p.ini")); }

    // Writes a raw value the way another version or a hand edit could have.
    void gravarBruto(const QString& chave, const QVariant& valor)
    {
        // The object is local on purpose: the QSettings destructor writes pending changes to the
        // file, so the value is on disk before the test calls a getter.
        QSettings bruto(arquivo(), QSettings::IniFormat);
        bruto.setValue(chave, valor);
    }

private slots:
    void init()
    {
        // Runs before each data row too. For the first test there is no file yet; remove then
        // returns false, which is fine here.
        QFile::remove(arquivo());
        Preferencias::usarArquivo(arquivo());
    }

    void semNadaGravadoValemOsPadroes()
    {
        // The wrong-type test below expects some of these same defaults, so a changed default has
        // to be changed in both places.
        QCOMPARE(AppSettings::subtitleColor(), QStringLiteral("branco"));
        QCOMPARE(AppSettings::subtitleSize(), QStringLiteral("media"));
        QCOMPARE(AppSettings::preferredVersion(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::audioSaida(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::dolbyVision(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::videoRender(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::videoQuality(), QStringLiteral("original"));
        QCOMPARE(AppSettings::videoFit(), QStringLiteral("original"));
        QCOMPARE(AppSettings::autoSkipIntro(), false);
        QCOMPARE(AppSettings::autoSkipCredits(), false);
        QCOMPARE(AppSettings::homeOrder(), QStringList{});
        QCOMPARE(AppSettings::libraryOrder(), QStringList{});
        QCOMPARE(AppSettings::volume(), 100.0);
    }

    void valoresGravadosVoltamIguais()
    {
        // Each value differs from its default, so a setter that stored nothing would be noticed.
        // The volume 37.5 would also expose rounding to a whole number.
        AppSettings::setSubtitleColor(QStringLiteral("ciano"));
        AppSettings::setVideoQuality(QStringLiteral("720"));
        AppSettings::setAutoSkipCredits(true);
        AppSettings::setVolume(37.5);
        AppSettings::setHomeOrder({QStringLiteral("continuar")});
        QCOMPARE(AppSettings::subtitleColor(), QStringLiteral("ciano"));
        QCOMPARE(AppSettings::videoQuality(), QStringLiteral("720"));
        QCOMPARE(AppSettings::autoSkipCredits(), true);
        QCOMPARE(AppSettings::volume(), 37.5);
        // A one-element list must not come back as a plain text.
        QCOMPARE(AppSettings::homeOrder(), QStringList{QStringLiteral("continuar")});
    }

    void listasGuardamVirgulasEVazio_data()
    {
        QTest::addColumn<QStringList>("lista");
        // An empty list has to be stored as such and stay different from a key that was not
        // written.
        QTest::newRow("vazia") << QStringList{};
        QTest::newRow("um") << QStringList{QStringLiteral("a")};
        // Commas, semicolons and quotes have a meaning in ini syntax or in common list formats, so
        // they show whether elements are escaped.
        QTest::newRow("virgulas") << QStringList{QStringLiteral("a, b"), QStringLiteral("c;d"), QStringLiteral("\"e\"")};
        QTest::newRow("texto vazio") << QStringList{QString()};
    }
    void listasGuardamVirgulasEVazio()
    {
        QFETCH(QStringList, lista);
        Preferencias::definirLista(QStringLiteral("busca_recentes"), lista);
        // The fallback list matches none of the rows. Getting the empty list back therefore proves
        // that it was stored, since a missing key would give "padrao".
        QCOMPARE(Preferencias::lista(QStringLiteral("busca_recentes"), {QStringLiteral("padrao")}), lista);
    }

    void tipoErradoValeOPadrao_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QVariant>("bruto");
        // QVariant::toBool would turn both this text and the "1" of the next row into true. The
        // expected false shows that the getter is stricter than Qt's own conversion.
        QTest::newRow("bool com texto") << QStringLiteral("auto_skip_intro") << QVariant(QStringLiteral("talvez"));
        QTest::newRow("bool com numero") << QStringLiteral("auto_skip_credits") << QVariant(QStringLiteral("1"));
        QTest::newRow("double com texto") << QStringLiteral("player_volume") << QVariant(QStringLiteral("alto"));
        // Qt reads these as numbers; the volume goes to libmpv as it is read.
        for (const char* naoFinito : {"nan", "NaN", "inf", "-inf", "+INF", "1e999"})
            QTest::addRow("double %s", naoFinito) << QStringLiteral("player_volume") << QVariant(QString::fromLatin1(naoFinito));
        // Qt would convert a plain text to a one-element list. The next two rows carry the "json:"
        // prefix but hold cut-off JSON, then valid JSON whose elements are not texts.
        QTest::newRow("lista com texto") << QStringLiteral("home_order") << QVariant(QStringLiteral("continuar"));
        QTest::newRow("lista com json quebrado") << QStringLiteral("home_order") << QVariant(QStringLiteral("json:[1,"));
        QTest::newRow("lista de numeros") << QStringLiteral("home_order") << QVariant(QStringLiteral("json:[1,2]"));
        QTest::newRow("texto com lista") << QStringLiteral("subtitle_color") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }
    void tipoErradoValeOPadrao()
    {
        QFETCH(QString, chave);
        QFETCH(QVariant, bruto);
        gravarBruto(chave, bruto);
        // A row damages one key, yet all five getters are read, so a bad value must not disturb
        // the settings beside it either.
        QCOMPARE(AppSettings::autoSkipIntro(), false);
        QCOMPARE(AppSettings::autoSkipCredits(), false);
        QCOMPARE(AppSettings::volume(), 100.0);
        QCOMPARE(AppSettings::homeOrder(), QStringList{});
        QCOMPARE(AppSettings::subtitleColor(), QStringLiteral("branco"));
    }

    void valorForaDaListaVoltaComoEstaEPintaDeBranco()
    {
        // The getter does not check the text against the known colours. Falling back to white
        // happens later, in corLegenda.
        AppSettings::setSubtitleColor(QStringLiteral("roxo"));
        QCOMPARE(AppSettings::subtitleColor(), QStringLiteral("roxo"));
        QCOMPARE(AppSettings::corLegenda(AppSettings::subtitleColor()), QColor(Qt::white));
    }

    void significadosDosValores()
    {
        QCOMPARE(AppSettings::corLegenda(QStringLiteral("amarelo")), QColor(0xFF, 0xEB, 0x3B));
        QCOMPARE(AppSettings::corLegenda(QStringLiteral("ciano")), QColor(0x00, 0xE5, 0xFF));
        QCOMPARE(AppSettings::corLegenda(QStringLiteral("verde")), QColor(0x66, 0xBB, 0x6A));
        QCOMPARE(AppSettings::escalaLegenda(QStringLiteral("pequena")), 0.8);
        QCOMPARE(AppSettings::escalaLegenda(QStringLiteral("enorme")), 1.8);
        // An unknown size gives the neutral scale 1.0, just as an unknown colour gives white.
        QCOMPARE(AppSettings::escalaLegenda(QStringLiteral("?")), 1.0);
        const auto q720 = AppSettings::qualidadeConvertida(QStringLiteral("720"));
        QVERIFY(q720);
        QCOMPARE(q720->altura, 720);
        QCOMPARE(q720->bitsPorSegundo, 4'000'000);
        // "original" and an unknown name both give an empty result, so a caller cannot tell them
        // apart by it.
        QVERIFY(!AppSettings::qualidadeConvertida(QStringLiteral("original")));
        QVERIFY(!AppSettings::qualidadeConvertida(QStringLiteral("4k")));
    }

    void chaveComBarraNaoAbreGrupo()
    {
        // Keys built from outside ids: "a/b" must stay one key, apart from "a".
        Preferencias::definirTexto(QStringLiteral("langpref_item_a/b"), QStringLiteral("1"));
        Preferencias::definirTexto(QStringLiteral("langpref_item_a"), QStringLiteral("2"));
        // On Windows QSettings treats a backslash as a slash, so unescaped this key would
        // overwrite the first one. Three different values make such a merge visible.
        Preferencias::definirTexto(QStringLiteral("langpref_item_a\\b"), QStringLiteral("3"));
        QCOMPARE(Preferencias::texto(QStringLiteral("langpref_item_a/b")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(Preferencias::texto(QStringLiteral("langpref_item_a")), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(Preferencias::texto(QStringLiteral("langpref_item_a\\b")), std::optional<QString>(QStringLiteral("3")));
        // Reads the file without Preferencias in between. A slash passed on unescaped would appear
        // here as a group.
        QSettings bruto(arquivo(), QSettings::IniFormat);
        QVERIFY(bruto.childGroups().isEmpty());
        Preferencias::remover(QStringLiteral("langpref_item_a/b"));
        QVERIFY(!Preferencias::contem(QStringLiteral("langpref_item_a/b")));
        QVERIFY(Preferencias::contem(QStringLiteral("langpref_item_a")));
    }

    void textoVazioNaoEAusente()
    {
        // The optional returned by texto is empty for a missing key alone; a stored text without
        // characters comes back as a present value.
        Preferencias::definirTexto(QStringLiteral("telvio_perfil"), QString());
        QCOMPARE(Preferencias::texto(QStringLiteral("telvio_perfil")), std::optional<QString>(QString()));
        QVERIFY(!Preferencias::texto(QStringLiteral("nunca_gravada")));
    }
};

// The moc output is included below because a class with Q_OBJECT is declared in a source file and
// not in a header.
TELVIO_TESTE(QCoreApplication, TstPreferencias)
#include "tst_preferencias.moc"
