#include "core/backend/Segredos.h"

#include <QRegularExpression>
#include <vector>

namespace telvio {
namespace {

struct Regra {
    QRegularExpression padrao;
    QString substituto;
};

// Pieces of the patterns. White space inside a rule never includes a line
// end: a key whose value is empty must not take the next line's text, which
// may be another key with the real credential. The one exception is a value
// standing alone on the next line, which is masked as the key's value.
const QString kBranco = QStringLiteral("[ \\t\\x{0B}\\f\\p{Zs}]");
const QString kFimDeLinha = QStringLiteral("(?:\\r\\n|\\r|\\n)");
// A quote, also escaped ("\"", as JSON quoted inside a text prints it).
const QString kAspa = QStringLiteral("(?:\\\\*[\"'])");
// Another credential's key and separator, or a Bearer word. A value (or the
// rest of a header line) ends before one: taken as part of our value, that
// credential's own value would be left in the clear.
// A token key: "token" as a word or as the last word of a longer key, in
// snake, kebab or camel case (session_token, refresh-token, mediaToken); a
// word that only ends in the letters, such as mytoken, is not a key.
const QString kChaveToken = QStringLiteral("(?:(?:\\b|[_-])token|(?-i:(?<=[a-z0-9])Token))");
const QString kChaveEmbutida =
    QStringLiteral("(?:api_?key|access_?token|%3|authorization|x-emby-token)%1?%2*[:=]").arg(kAspa, kBranco, kChaveToken);
const QString kOutraCredencial =
    QStringLiteral("(?:%1|\\bbearer(?:[ \\t\\n\\x{0B}\\f\\r\\p{Zs}]|$))").arg(kChaveEmbutida);
// A value runs to white space, a separator of a query, header or JSON text,
// a quote (an escaped quote ends it with its backslashes) or another credential.
const QString kValor =
    QStringLiteral("(?:(?!\\\\+[\"']|%1)[^ \\t\\n\\x{0B}\\f\\r\\p{Zs},;\"'&}])+").arg(kOutraCredencial);
const QString kValorBearer =
    QStringLiteral("(?:(?!\\\\+\"|%1)[^ \\t\\n\\x{0B}\\f\\r\\p{Zs},;\"}])+").arg(kOutraCredencial);

// The line break after an empty value, when the next line holds one value alone.
QString sozinhoNaLinhaSeguinte(const QString& valor)
{
    return QStringLiteral("%1*%2%1*(?=%3?%4%3?%1*(?:[\\r\\n]|$))").arg(kBranco, kFimDeLinha, kAspa, valor);
}

// Head: the key, an optional quote, the separator, and then either the value
// on the same line or the line break before a value alone on the next one.
QString cabecaChave(const QString& chave)
{
    return QStringLiteral("(%1%2?%3*[:=](?:%3*|%4)%2?)").arg(chave, kAspa, kBranco, sozinhoNaLinhaSeguinte(kValor));
}

// Built once, applied in this order; each keeps its head (group 1) and masks
// the tail. Word boundaries are ASCII (no Unicode properties).
const std::vector<Regra>& regras()
{
    static const std::vector<Regra> lista = [] {
        const auto regra = [](const QString& padrao, const QString& substituto) {
            return Regra{QRegularExpression(padrao, QRegularExpression::CaseInsensitiveOption), substituto};
        };
        const QString mascarado = QStringLiteral("\\1***");
        // The head of a media-server authorization value, up to its opening
        // quote (group 2 holds the quote's backslashes, if escaped).
        // A camel-case key's end counts as the word's start, as for the
        // token keys: a value cut short before it is then masked the same
        // way on a second pass.
        const QString cabecaToken = QStringLiteral("(?:\\b|(?-i:(?<=[a-z0-9])(?=T)))Token%1*=%1*(\\\\*)\"").arg(kBranco);
        const QString bearerSozinho = sozinhoNaLinhaSeguinte(kValorBearer);
        return std::vector<Regra>{
            // A Bearer ending its line, its token alone on the next: before
            // the header line's rule, which takes the word with its line.
            regra(QStringLiteral("(\\bBearer%1)%2").arg(bearerSozinho, kValorBearer), mascarado),
            // The rest of the header line, Bearer included.
            regra(QStringLiteral("(Authorization%1?%2*[:=](?:%3|%2*))(?:(?!%4)[^\\n\\r}])*")
                      .arg(kAspa, kBranco, sozinhoNaLinhaSeguinte(kValor), kChaveEmbutida),
                  mascarado),
            regra(cabecaChave(QStringLiteral("X-Emby-Token")) + kValor, mascarado),
            // Up to the closing quote on the same line, which stays; the tail
            // never runs into a second such value, whose opening quote it
            // would take for its own closing one.
            regra(QStringLiteral("(%1)(?:(?!%2)[^\"\\r\\n])*?\\2\"").arg(cabecaToken, kOutraCredencial),
                  QStringLiteral("\\1***\\2\"")),
            regra(cabecaChave(QStringLiteral("(?:api_?key|access_?token|%1)").arg(kChaveToken)) + kValor, mascarado),
            regra(QStringLiteral("(\\bBearer(?:%1+|%2))%3").arg(kBranco, bearerSozinho, kValorBearer),
                  mascarado),
        };
    }();
    return lista;
}

} // namespace

QString mascararSegredos(const QString& texto)
{
    QString limpo = texto;
    for (const Regra& r : regras())
        limpo.replace(r.padrao, r.substituto);
    return limpo;
}

} // namespace telvio
