/*
 * Turns a track's language code into a Portuguese display name and gives codes a rank. Names come
 * from one table, built on first use and then only read; the rank uses its own text tests and
 * never consults it. Both lower the code's case first.
 */
#include "core/media/Idiomas.h"

#include <QHash>

namespace telvio {
namespace {

struct Idioma {
    const char* nome;
    // Several spellings share one name. They must be written in lower case, because lookups lower
    // the code and would miss anything else.
    std::initializer_list<const char*> codigos;
};

const QHash<QString, QString>& nomes()
{
    static const QHash<QString, QString> tabela = [] {
        const Idioma idiomas[] = {
            {"Português", {"por", "pt"}},
            {"Português (BR)", {"pob", "pt-br"}},
            {"Português (PT)", {"pt-pt"}},
            {"Inglês", {"eng", "en"}},
            {"Japonês", {"jpn", "ja"}},
            {"Espanhol", {"spa", "es"}},
            {"Francês", {"fre", "fra", "fr"}},
            {"Alemão", {"ger", "deu", "de"}},
            {"Italiano", {"ita", "it"}},
            {"Coreano", {"kor", "ko"}},
            {"Chinês", {"chi", "zho", "zh"}},
            {"Russo", {"rus", "ru"}},
            {"Híndi", {"hin", "hi"}},
            {"Indonésio", {"ind", "id"}},
            {"Malaio", {"ms"}},
            {"Árabe", {"ara", "ar"}},
            {"Tailandês", {"tha", "th"}},
            {"Vietnamita", {"vie", "vi"}},
            {"Turco", {"tur", "tr"}},
            {"Polonês", {"pol", "pl"}},
            {"Holandês", {"nld", "dut", "nl"}},
            {"Sueco", {"swe", "sv"}},
            {"Norueguês", {"nor", "no", "nob"}},
            {"Dinamarquês", {"dan", "da"}},
            {"Finlandês", {"fin", "fi"}},
            {"Grego", {"ell", "gre", "el"}},
            {"Hebraico", {"heb", "he"}},
            {"Ucraniano", {"ukr", "uk"}},
            {"Tcheco", {"ces", "cze", "cs"}},
            {"Húngaro", {"hun", "hu"}},
            {"Romeno", {"ron", "rum", "ro"}},
            {"Filipino", {"fil", "tgl"}},
        };
        QHash<QString, QString> t;
        // Flattens the list to one entry per code. A code listed twice would keep the later name,
        // since `insert` replaces.
        for (const Idioma& idioma : idiomas)
            for (const char* codigo : idioma.codigos)
                t.insert(QString::fromLatin1(codigo), QString::fromUtf8(idioma.nome));
        return t;
    }();
    return tabela;
}

} // namespace

std::optional<QString> nomeIdioma(const std::optional<QString>& codigo)
{
    if (!codigo)
        return std::nullopt;
    const auto achado = nomes().constFind(codigo->toLower());
    // An unknown code is returned as it came, case included: "XYZ" stays "XYZ". Only an absent
    // code gives no name.
    if (achado == nomes().cend())
        return codigo;
    return *achado;
}

// An absent code is read as empty text and gets 2, the same rank as any language without a rule
// here.
int prioridadeIdioma(const std::optional<QString>& codigo)
{
    const QString c = codigo.value_or(QString()).toLower();
    if (c.startsWith(QLatin1String("po")) || c == QLatin1String("pt") || c.startsWith(QLatin1String("pt-")))
        return 0;
    if (c.startsWith(QLatin1String("en")))
        return 1;
    return 2;
}

} // namespace telvio
