/*
 * Fixes two lookups on a track's language code: nomeIdioma gives its name in Portuguese and
 * prioridadeIdioma a rank, 0 before 1 before 2. Both accept a missing code and ignore case in the
 * codes they know. They differ on the rest: the name lookup hands an unknown code back unchanged,
 * the rank lookup puts it last. The name needs an exact table entry, while the rank can go by how
 * the code begins.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/media/Idiomas.h"

#include <QTest>

using namespace telvio;


namespace {
// No code at all, which is not the same as t(""), a code that is present but empty. The name rows
// below keep the two apart.
const std::optional<QString> nenhum;
std::optional<QString> t(const char* texto) { return QString::fromUtf8(texto); }
} // namespace

class TstIdiomas : public QObject {
    Q_OBJECT

private slots:
    void nome_data()
    {
        QTest::addColumn<std::optional<QString>>("codigo");
        QTest::addColumn<std::optional<QString>>("nome");

        QTest::newRow("3 letras") << t("por") << t("Português");
        QTest::newRow("2 letras") << t("pt") << t("Português");
        QTest::newRow("pt-br minúsculo") << t("pt-br") << t("Português (BR)");
        QTest::newRow("PT-BR maiúsculo") << t("PT-BR") << t("Português (BR)");
        QTest::newRow("Pt-bR misto") << t("Pt-bR") << t("Português (BR)");
        // A code of its own for the Brazilian name, without a hyphen or region part.
        QTest::newRow("pob") << t("POB") << t("Português (BR)");
        QTest::newRow("pt-pt") << t("pt-PT") << t("Português (PT)");
        QTest::newRow("terceiro código da linha") << t("fra") << t("Francês");
        QTest::newRow("deu") << t("DEU") << t("Alemão");
        QTest::newRow("código bibliográfico") << t("dut") << t("Holandês");
        QTest::newRow("nob") << t("nob") << t("Norueguês");
        QTest::newRow("só 2 letras") << t("ms") << t("Malaio");
        QTest::newRow("acento inicial") << t("ar") << t("Árabe");
        QTest::newRow("tgl") << t("tgl") << t("Filipino");
        QTest::newRow("fil") << t("FIL") << t("Filipino");
        QTest::newRow("ell") << t("ell") << t("Grego");
        QTest::newRow("rum") << t("rum") << t("Romeno");
        // Outside the table the code comes back exactly as the file wrote it.
        QTest::newRow("desconhecido") << t("xyz") << t("xyz");
        QTest::newRow("desconhecido em maiúsculas") << t("XYZ") << t("XYZ");
        // The hyphen counts: without it the code is unknown and comes back as it was written.
        QTest::newRow("ptbr sem hífen") << t("PTBR") << t("PTBR");
        // A region is not cut off to find the language: "en-US" does not fall back to "en". The
        // rank lookup below does accept it as English.
        QTest::newRow("en-us não está na tabela") << t("en-US") << t("en-US");
        QTest::newRow("und") << t("und") << t("und");
        QTest::newRow("vazio") << t("") << t("");
        QTest::newRow("nenhum") << nenhum << nenhum;
    }
    void nome()
    {
        QFETCH(std::optional<QString>, codigo);
        QFETCH(std::optional<QString>, nome);
        QCOMPARE(nomeIdioma(codigo), nome);
    }

    void prioridade_data()
    {
        QTest::addColumn<std::optional<QString>>("codigo");
        QTest::addColumn<int>("rank");

        QTest::newRow("por") << t("por") << 0;
        QTest::newRow("POR") << t("POR") << 0;
        QTest::newRow("pob") << t("Pob") << 0;
        QTest::newRow("pt") << t("pt") << 0;
        QTest::newRow("PT") << t("PT") << 0;
        QTest::newRow("pt-br") << t("pt-br") << 0;
        QTest::newRow("PT-BR") << t("PT-BR") << 0;
        QTest::newRow("pt-pt") << t("pt-pt") << 0;
        // By prefix: Polish ranks with Portuguese, "ptbr" with the rest.
        QTest::newRow("pol") << t("pol") << 0;
        QTest::newRow("ptbr") << t("ptbr") << 2;
        // One letter is too short to match a prefix.
        QTest::newRow("p") << t("p") << 2;
        QTest::newRow("eng") << t("eng") << 1;
        QTest::newRow("EN") << t("EN") << 1;
        QTest::newRow("en-us") << t("en-us") << 1;
        QTest::newRow("en-US") << t("en-US") << 1;
        QTest::newRow("jpn") << t("jpn") << 2;
        QTest::newRow("spa") << t("spa") << 2;
        QTest::newRow("und") << t("und") << 2;
        QTest::newRow("vazio") << t("") << 2;
        // A missing code ranks with the unknown ones, so a caller can sort without checking for it
        // first.
        QTest::newRow("nenhum") << nenhum << 2;
    }
    void prioridade()
    {
        QFETCH(std::optional<QString>, codigo);
        QFETCH(int, rank);
        QCOMPARE(prioridadeIdioma(codigo), rank);
    }
};

TELVIO_TESTE(QCoreApplication, TstIdiomas)
#include "tst_idiomas.moc"
