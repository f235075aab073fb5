/*
 * Checks how audio and subtitle tracks are chosen from language preferences, in two settings. The
 * audio and legenda tables describe tracks as short strings, which faixas turns into candidates,
 * and expect a position in that list, off, or the engine's own choice. The conversao table names a
 * source built by conv::fonte and expects server indices instead, plus whether the subtitle
 * travels apart or is burnt in. There a manual pick is tried first, then the preference, then the
 * source's own defaults.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/media/EscolhaFaixa.h"
#include "core/media/FaixasDaConversao.h"

#include <QTest>

using namespace telvio;

// Makes the type usable as a table column and in QFETCH; the macro has to stand at global scope,
// hence the full names.
Q_DECLARE_METATYPE(telvio::EscolhaFaixa)
Q_DECLARE_METATYPE(telvio::ForcadaSemIdioma)
Q_DECLARE_METATYPE(telvio::EntregaLegenda)

namespace {

// "por", "pt-br!" (forced), "und" (no language): the track lists of the tables.
QList<FaixaCandidata> faixas(const QStringList& descricao)
{
    QList<FaixaCandidata> lista;
    // Copied rather than taken by reference, because chop edits the string.
    for (QString d : descricao) {
        FaixaCandidata f;
        f.forcada = d.endsWith(u'!');
        if (f.forcada)
            d.chop(1);
        // Compared after the mark is gone, so "und!" gives a forced track without language. For
        // "und" the field idioma is left untouched.
        if (d != u"und")
            f.idioma = d;
        lista.append(f);
    }
    return lista;
}

std::optional<QString> preferencia(const QString& valor)
{
    // Tests for null, not for empty: QString() in a table means no preference, while "" would be
    // passed on as a preference that is set.
    return valor.isNull() ? std::nullopt : std::optional<QString>(valor);
}

// Expected wherever no track is selected and the engine decides; not the same result as desligar,
// which turns subtitles off.
const auto motor = EscolhaFaixa::doMotor();

// What a converted stream carries, over the server's tracks of one version.
namespace conv {

JfTrack trilha(int indice, const QString& idioma, bool padrao = false, bool forcada = false, bool texto = true)
{
    JfTrack f;
    f.index = indice;
    // An empty text leaves the language unset, which is how a source gets a track of unknown
    // language.
    if (!idioma.isEmpty())
        f.language = idioma;
    f.isDefault = padrao;
    f.forced = forcada;
    f.texto = texto;
    return f;
}

struct Fonte {
    QList<JfTrack> audios;
    QList<JfTrack> legendas;
};

// The server numbers the whole source: video 0, then audio, then subtitles.
Fonte fonte(const QString& nome)
{
    // Indices run on from audio to subtitles, so 4 is the first subtitle here and not the fifth.
    // Tables for this source expect these numbers, not list positions.
    if (nome == u"filme") {
        // Portuguese is marked default and comes first; Japanese is an image subtitle.
        return {{trilha(1, "por", true), trilha(2, "eng"), trilha(3, "spa")},
                {trilha(4, "por", false, true), trilha(5, "pob"), trilha(6, "eng"), trilha(7, "jpn", false, false, false)}};
    }
    if (nome == u"anime") {
        // The default audio is not the first one: the server alone would encode Japanese.
        return {{trilha(1, "jpn"), trilha(2, "por", true)}, {trilha(3, "por"), trilha(4, "", false, true)}};
    }
    // Subtitle 2 is forced and matches the English audio, yet 3 is marked default; the two rules
    // compete on purpose.
    if (nome == u"padrao") {
        return {{trilha(1, "eng")}, {trilha(2, "eng", false, true), trilha(3, "por", true)}};
    }
    if (nome == u"antiga") {
        // Read before the index was kept: nothing can be named.
        JfTrack semIndice = trilha(0, "por", true);
        // trilha always sets an index, so it has to be removed afterwards.
        semIndice.index.reset();
        return {{semIndice}, {}};
    }
    // Any other name gives a source with no tracks; the "no tracks" row relies on this with
    // "nenhuma".
    return {};
}

std::optional<QString> valor(const char* texto)
{
    // A null pointer stands for a preference that is not set, which lets rows write nullptr
    // instead of a typed std::nullopt.
    return texto ? std::optional<QString>(QString::fromUtf8(texto)) : std::nullopt;
}

} // namespace conv

} // namespace

class TstEscolhaFaixa : public QObject {
    Q_OBJECT
private slots:
    void audio_data()
    {
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<EscolhaFaixa>("esperada");
        // "en" and "eng" are the same language here, so the earlier position 1 wins over the exact
        // spelling at 2.
        QTest::newRow("primeira da familia, nao a exata") << QStringList{"por", "en", "eng"} << "eng" << EscolhaFaixa::faixa(1);
        QTest::newRow("original e a primeira") << QStringList{"por", "eng"} << "original" << EscolhaFaixa::faixa(0);
        QTest::newRow("apelido pt-br") << QStringList{"eng", "PT-BR"} << "por" << EscolhaFaixa::faixa(1);
        QTest::newRow("fora da tabela em maiusculas") << QStringList{"eng", "FRE"} << "fre" << EscolhaFaixa::faixa(1);
        QTest::newRow("nenhuma bate") << QStringList{"eng"} << "jpn" << motor;
        QTest::newRow("sem faixas") << QStringList{} << "original" << motor;
        QTest::newRow("sem preferencia") << QStringList{"por"} << QString() << motor;
        // A track of unknown language is never taken as a match for a named one.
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
        // No Portuguese track is forced. Desktop keeps to forced tracks and takes the English one
        // at 0; TV keeps to the language and takes the full pt-br at 1.
        QTest::newRow("forcada sem portugues forcado")
            << QStringList{"eng!", "pt-br"} << "por-forced" << f(0) << f(1);
        QTest::newRow("forcada portuguesa existe") << QStringList{"por", "pt-br!"} << "por-forced" << f(1) << f(1);
        // With no forced track at all, desktop has nothing to take and leaves it to the engine,
        // while TV still accepts the full Portuguese track.
        QTest::newRow("so a completa") << QStringList{"por"} << "por-forced" << motor << f(0);
        QTest::newRow("completa pedida, so forcada") << QStringList{"pob!"} << "por" << f(0) << f(0);
        // A full track is preferred when the full one is asked for, even if a forced one of the
        // same language comes first; the row above shows the forced one as fallback.
        QTest::newRow("completa antes da forcada") << QStringList{"por!", "por"} << "por" << f(1) << f(1);
        // Off holds even with an empty list, unlike a language, which falls back to the engine.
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
        // Same list and preference twice; only the rule for a missing forced track differs, so any
        // difference between the columns comes from it.
        QCOMPARE(escolherLegenda(faixas(lista), preferencia(valor), ForcadaSemIdioma::QualquerIdioma), desktop);
        QCOMPARE(escolherLegenda(faixas(lista), preferencia(valor), ForcadaSemIdioma::MesmoIdioma), tv);
    }

    void conversao_data()
    {
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<std::optional<QString>>("audioPref");
        QTest::addColumn<std::optional<QString>>("legendaPref");
        QTest::addColumn<int>("audioManual");     // -1: none picked
        QTest::addColumn<int>("legendaManual");   // -2: none picked, -1: picked off
        QTest::addColumn<ForcadaSemIdioma>("regra");
        QTest::addColumn<EntregaLegenda>("entrega");
        QTest::addColumn<int>("audio");           // -1: none
        QTest::addColumn<int>("legenda");         // -1: none
        QTest::addColumn<bool>("aParte");

        const auto desk = ForcadaSemIdioma::QualquerIdioma;
        const auto tv = ForcadaSemIdioma::MesmoIdioma;
        const auto texto = EntregaLegenda::TextoAParte;
        const auto gravada = EntregaLegenda::SempreGravada;
        // Audio 1 is the default and Portuguese, so forced Portuguese subtitle 4 goes with it. It
        // is text and the delivery allows text apart, hence true.
        QTest::newRow("nothing: default audio, the forced track of its language") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor(nullptr) << -1 << -2 << desk << texto << 1 << 4 << true;
        // Forced track 4 has no language but is still chosen over the full Portuguese track 3,
        // which is neither forced nor default.
        QTest::newRow("nothing: the default audio though not the first") << QStringLiteral("anime") << conv::valor(nullptr) << conv::valor(nullptr) << -1 << -2 << desk << texto << 2 << 4 << true;
        QTest::newRow("nothing: the subtitle the source marks default") << QStringLiteral("padrao") << conv::valor(nullptr) << conv::valor(nullptr) << -1 << -2 << desk << texto << 1 << 3 << true;
        // The only forced subtitle is Portuguese and the chosen audio is English, so none is
        // shown. Without a subtitle the last column is false.
        QTest::newRow("English audio: no forced English, no subtitle") << QStringLiteral("filme") << conv::valor("eng") << conv::valor(nullptr) << -1 << -2 << desk << texto << 2 << -1 << false;
        QTest::newRow("original audio is the first; a forced track without language shows") << QStringLiteral("anime") << conv::valor("original") << conv::valor(nullptr) << -1 << -2 << desk << texto << 1 << 4 << true;
        QTest::newRow("unknown audio language: the default") << QStringLiteral("filme") << conv::valor("fra") << conv::valor(nullptr) << -1 << -2 << desk << texto << 1 << 4 << true;
        // Index 4 is also Portuguese but forced; the full track 5, tagged "pob", is the one
        // wanted.
        QTest::newRow("Portuguese subtitle by alias, text on its own") << QStringLiteral("filme") << conv::valor("spa") << conv::valor("por") << -1 << -2 << desk << texto << 3 << 5 << true;
        QTest::newRow("Portuguese subtitle on TV: burnt in") << QStringLiteral("filme") << conv::valor("spa") << conv::valor("por") << -1 << -2 << tv << gravada << 3 << 5 << false;
        // Track 7 is not text, so it is burnt in although the delivery would allow text apart.
        QTest::newRow("image subtitle: burnt in") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("jpn") << -1 << -2 << desk << texto << 1 << 7 << false;
        QTest::newRow("forced Portuguese") << QStringLiteral("filme") << conv::valor("eng") << conv::valor("por-forced") << -1 << -2 << desk << texto << 2 << 4 << true;
        // Only 4 is forced, and desktop accepts it in spite of its language. The next row, under
        // the TV rule, takes the full English track 6 instead.
        QTest::newRow("forced English, desktop: forced of any language") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("eng-forced") << -1 << -2 << desk << texto << 1 << 4 << true;
        QTest::newRow("forced English, TV: English") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("eng-forced") << -1 << -2 << tv << gravada << 1 << 6 << false;
        QTest::newRow("off: not even the forced one") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("off") << -1 << -2 << desk << texto << 1 << -1 << false;
        // A language that is not found acts like no preference and gives 4 again, whereas "off" in
        // the row above gives none.
        QTest::newRow("subtitle language missing: the source's own") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("fra") << -1 << -2 << desk << texto << 1 << 4 << true;
        // The subtitle follows the picked audio: 3 is Spanish, no forced Spanish track exists, and
        // so none is chosen.
        QTest::newRow("picked audio beats the preference") << QStringLiteral("filme") << conv::valor("eng") << conv::valor(nullptr) << 3 << -2 << desk << texto << 3 << -1 << false;
        // Index 9 is in no list, so the pick is dropped and the English preference gives 2.
        QTest::newRow("picked audio that is not there: the preference") << QStringLiteral("filme") << conv::valor("eng") << conv::valor(nullptr) << 9 << -2 << desk << texto << 2 << -1 << false;
        QTest::newRow("picked off beats the preference") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("por") << -1 << -1 << desk << texto << 1 << -1 << false;
        QTest::newRow("picked image subtitle") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("por") << -1 << 7 << desk << texto << 1 << 7 << false;
        QTest::newRow("picked text subtitle") << QStringLiteral("filme") << conv::valor(nullptr) << conv::valor("off") << -1 << 6 << desk << texto << 1 << 6 << true;
        QTest::newRow("no tracks") << QStringLiteral("nenhuma") << conv::valor("por") << conv::valor("por") << -1 << -2 << desk << texto << -1 << -1 << false;
        // The audio matches by language and is the default, but without an index there is no
        // number to return.
        QTest::newRow("tracks without index") << QStringLiteral("antiga") << conv::valor("por") << conv::valor(nullptr) << -1 << -2 << desk << texto << -1 << -1 << false;
    }

    void conversao()
    {
        QFETCH(QString, fonte);
        QFETCH(std::optional<QString>, audioPref);
        QFETCH(std::optional<QString>, legendaPref);
        QFETCH(int, audioManual);
        QFETCH(int, legendaManual);
        QFETCH(ForcadaSemIdioma, regra);
        QFETCH(EntregaLegenda, entrega);
        QFETCH(int, audio);
        QFETCH(int, legenda);
        QFETCH(bool, aParte);

        const conv::Fonte f = conv::fonte(fonte);
        std::optional<LangPref> preferencia;
        // With neither preference set the whole object stays absent, so the "nothing" rows test a
        // missing LangPref and not one with two empty fields.
        if (audioPref || legendaPref)
            preferencia = LangPref{audioPref, legendaPref};
        EscolhaManual manual;
        if (audioManual >= 0)
            manual.audio = audioManual;
        // An empty manual.legenda alone could mean no pick or picked off; this flag tells them
        // apart. For -1 it is true with no index, for -2 it is false.
        manual.legendaEscolhida = legendaManual != -2;
        if (legendaManual >= 0)
            manual.legenda = legendaManual;

        const FaixasDaConversao r = escolherFaixasDaConversao(f.audios, f.legendas, preferencia, manual, regra, entrega);
        QCOMPARE(r.audio, audio < 0 ? std::nullopt : std::optional<int>(audio));
        QCOMPARE(r.legenda, legenda < 0 ? std::nullopt : std::optional<int>(legenda));
        QCOMPARE(r.legendaAParte, aParte);
        // A chosen subtitle is either apart or burnt in, never both. Index 7 with false must come
        // back as 7; index 4 with true, or no subtitle, must come back empty.
        QCOMPARE(r.legendaGravada(), aParte || legenda < 0 ? std::nullopt : std::optional<int>(legenda));
    }
};

TELVIO_TESTE(void, TstEscolhaFaixa)
#include "tst_escolhafaixa.moc"
