// What the TV player calls its audio and subtitle tracks, and the order and
// numbering of the rows of its track menus.
#include "support/ProgramaDeTestes.h"
#include "features/player/tv/NomeFaixaTv.h"

#include <QTest>

using namespace telvio;

namespace {

// A short form of a track for the tables below, where fields left out keep a neutral default. The
// order of the fields matters, because the rows fill them by position: `{"eng", nullptr, 0, true}`
// is a forced English track.
struct PistaTv {
    const char* lang = nullptr;
    const char* label = nullptr;
    int canais = 0;
    bool forcada = false;
    bool sdh = false;
    int grupo = 0;
};

// Keeps a missing text apart from an empty one: `nullptr` gives no value, while "" gives a value
// that is empty. The naming rules have to cope with both.
std::optional<QString> textoOpcional(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

ExoTrack pistaTv(const PistaTv& p)
{
    ExoTrack t;
    t.group = p.grupo;
    t.lang = textoOpcional(p.lang);
    t.label = textoOpcional(p.label);
    // 0 stands for a channel count that is not known, and the optional field is then left unset
    // instead of holding a zero.
    if (p.canais > 0)
        t.channels = p.canais;
    t.forced = p.forcada;
    t.sdh = p.sdh;
    return t;
}

QList<ExoTrack> pistasTv(std::initializer_list<PistaTv> lista)
{
    QList<ExoTrack> faixas;
    for (const PistaTv& p : lista)
        faixas << pistaTv(p);
    return faixas;
}

// Joins name and group as in "Inglês/2". Two rows can come from tracks of the same language, and
// the group shows which track ended up where.
QStringList textoDasLinhas(const QList<LinhaFaixaTv>& linhas)
{
    QStringList texto;
    for (const LinhaFaixaTv& l : linhas)
        texto << l.nome + QLatin1Char('/') + QString::number(l.grupo);
    return texto;
}

} // namespace

class TstNomeFaixaTv : public QObject {
    Q_OBJECT
private slots:
    void nomes_data()
    {
        QTest::addColumn<ExoTrack>("faixa");
        QTest::addColumn<bool>("noMenuDeAudio");
        QTest::addColumn<bool>("multiCanal");
        QTest::addColumn<QString>("nome");
        QTest::newRow("idioma conhecido") << pistaTv({"eng"}) << false << false << "Inglês";
        QTest::newRow("código em maiúsculas") << pistaTv({"POR"}) << false << false << "Português";
        QTest::newRow("idioma desconhecido como veio") << pistaTv({"Tlh", "Klingon"}) << false << false << "Tlh";
        QTest::newRow("sem idioma: o rótulo") << pistaTv({nullptr, "Director"}) << false << false << "Director";
        QTest::newRow("idioma vazio: o rótulo") << pistaTv({"", "Director"}) << false << false << "Director";
        QTest::newRow("sem idioma nem rótulo") << pistaTv({nullptr, ""}) << false << false << "Faixa";
        QTest::newRow("pob") << pistaTv({"pob"}) << false << false << "Português (BR)";
        QTest::newRow("pt-BR") << pistaTv({"pt-BR"}) << false << false << "Português (BR)";
        // The code "por" alone gives plain "Português"; here the label decides the variant.
        QTest::newRow("por com Brazilian") << pistaTv({"por", "Brazilian Portuguese"}) << false << false
                                           << "Português (BR)";
        QTest::newRow("pt-PT") << pistaTv({"pt-PT"}) << false << false << "Português (PT)";
        QTest::newRow("por com Portugal") << pistaTv({"por", "Portugal"}) << false << false << "Português (PT)";
        // There is no language code at all, so the label supplies both the language and the
        // variant, and Brazil is preferred when it names both countries.
        QTest::newRow("Brazil vence Portugal") << pistaTv({nullptr, "Brazil/Portugal"}) << false << false
                                               << "Português (BR)";
        QTest::newRow("marcada forçada") << pistaTv({"eng", nullptr, 0, true}) << false << false << "Inglês • Forçada";
        QTest::newRow("forçada pelo rótulo") << pistaTv({"eng", "Forced"}) << false << false << "Inglês • Forçada";
        QTest::newRow("marcada sdh") << pistaTv({"eng", nullptr, 0, false, true}) << false << false << "Inglês • CC";
        // The label is searched for "cc" anywhere and in any case, so the middle of "Accessible"
        // is enough.
        QTest::newRow("cc no meio do rótulo") << pistaTv({"eng", "Accessible"}) << false << false << "Inglês • CC";
        QTest::newRow("placas") << pistaTv({"por", "Placas"}) << false << false << "Português • Placas";
        // The marks come in a fixed order, whatever the order in the label: "Commentary SDH Signs
        // Forced" still starts with "Forçada", and the channels come last.
        QTest::newRow("todas na ordem")
            << pistaTv({"eng", "Commentary SDH Signs Forced", 6}) << true << true
            << "Inglês • Forçada • CC • Placas • Comentários • 5.1";
        // Six channels or more read as "5.1", so 8 does too and 5 does not. Unlike "Stereo", this
        // mark is also shown outside the audio menu.
        QTest::newRow("5.1 fora do menu") << pistaTv({"jpn", nullptr, 8}) << false << true << "Japonês • 5.1";
        QTest::newRow("5 canais não é 5.1") << pistaTv({"jpn", nullptr, 5}) << true << true << "Japonês";
        // "Stereo" needs three things at once: exactly two channels, the audio menu, and some
        // multichannel track to tell it apart from. Each of the rows after this one takes one of
        // them away.
        QTest::newRow("stereo no menu de áudio") << pistaTv({"por", nullptr, 2}) << true << true
                                                 << "Português • Stereo";
        QTest::newRow("stereo sem faixa 5.1") << pistaTv({"por", nullptr, 2}) << true << false << "Português";
        QTest::newRow("stereo fora do menu") << pistaTv({"por", nullptr, 2}) << false << true << "Português";
        QTest::newRow("stereo no menu de legendas") << pistaTv({"por", nullptr, 2}) << false << true << "Português";
        QTest::newRow("mono não é stereo") << pistaTv({"por", nullptr, 1}) << true << true << "Português";
    }
    void nomes()
    {
        QFETCH(ExoTrack, faixa);
        QFETCH(bool, noMenuDeAudio);
        QFETCH(bool, multiCanal);
        QFETCH(QString, nome);
        QCOMPARE(nomeFaixa(faixa, noMenuDeAudio, multiCanal), nome);
    }

    void algumaFaixaMultiCanal()
    {
        QVERIFY(!temAudioMultiCanal({}));
        // Two channels, five channels and an unknown count all fall short; the next line shows
        // that a single track with six is enough.
        QVERIFY(!temAudioMultiCanal(pistasTv({{"eng", nullptr, 2}, {"por", nullptr, 5}, {"jpn"}})));
        QVERIFY(temAudioMultiCanal(pistasTv({{"eng", nullptr, 2}, {"por", nullptr, 6}})));
    }

    // Each row "name/group".
    void ordem_data()
    {
        QTest::addColumn<QList<ExoTrack>>("faixas");
        QTest::addColumn<bool>("noMenuDeAudio");
        QTest::addColumn<QStringList>("linhas");
        // The rest is sorted by the name shown and not by code or group, so "Alemão" (group 3)
        // comes before "Espanhol" (group 1).
        QTest::newRow("português primeiro, depois inglês, depois o resto por nome")
            << pistasTv({{"spa", nullptr, 0, false, false, 1}, {"eng", nullptr, 0, false, false, 2},
                         {"ger", nullptr, 0, false, false, 3}, {"por", nullptr, 0, false, false, 4}})
            << false << QStringList{"Português/4", "Inglês/2", "Alemão/3", "Espanhol/1"};
        // The six-channel track makes the whole list multichannel, which is why both two-channel
        // rows gain "Stereo". The Brazilian track also moves ahead of the other Portuguese one,
        // though it comes later in the file.
        QTest::newRow("dois portugueses, um brasileiro em 5.1")
            << pistasTv({{"eng", nullptr, 2, false, false, 1}, {"por", nullptr, 2, false, false, 2},
                         {"por", "Brazilian", 6, false, false, 3}})
            << true << QStringList{"Português (BR) • 5.1/3", "Português • Stereo/2", "Inglês • Stereo/1"};
        // "eng" and "en" lead to the same name, so they are numbered together. Equal names keep
        // the order of the file, here groups 7, 5 and 6, so the group is not used for sorting. The
        // first keeps its plain name and numbering starts at #2.
        QTest::newRow("nomes repetidos numerados na ordem do arquivo")
            << pistasTv({{"eng", nullptr, 0, false, false, 7}, {"en", nullptr, 0, false, false, 5},
                         {"eng", "", 0, false, false, 6}})
            << false << QStringList{"Inglês/7", "Inglês #2/5", "Inglês #3/6"};
        // Repeats are judged on the full name, and "Inglês • Forçada" differs from "Inglês". The
        // plain track also goes first, although the forced one leads in the file.
        QTest::newRow("a forçada não conta como repetida")
            << pistasTv({{"eng", nullptr, 0, true, false, 1}, {"eng", nullptr, 0, false, false, 2}})
            << false << QStringList{"Inglês/2", "Inglês • Forçada/1"};
        // The fallback name takes part in the sorting like any other: "Faixa" comes before
        // "Japonês".
        QTest::newRow("sem idioma fica com o resto")
            << pistasTv({{nullptr, nullptr, 0, false, false, 1}, {"jpn", nullptr, 0, false, false, 2},
                         {"por", nullptr, 0, false, false, 3}})
            << false << QStringList{"Português/3", "Faixa/1", "Japonês/2"};
        QTest::newRow("vazia") << QList<ExoTrack>{} << true << QStringList{};
    }
    void ordem()
    {
        QFETCH(QList<ExoTrack>, faixas);
        QFETCH(bool, noMenuDeAudio);
        QFETCH(QStringList, linhas);
        // Whether there is multichannel audio is worked out from the same list, so a row of the
        // table changes the "Stereo" marks through its tracks alone.
        QCOMPARE(textoDasLinhas(linhasDeFaixas(faixas, noMenuDeAudio, temAudioMultiCanal(faixas))), linhas);
    }
};

TELVIO_TESTE(QCoreApplication, TstNomeFaixaTv)
#include "tst_nomefaixatv.moc"
