/*
 * Decides how search results are matched, ranked and completed. Names and terms are compared in
 * the form normalizar() gives, so case and the listed accents do not count. ordenar() ranks titles
 * by nota(), pessoaEscolhida() and titulosExtras() add a person's other titles, and sugestoes()
 * tries shorter or partial terms when nothing was found.
 */
#include "features/library/RegrasBusca.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace telvio::busca {

QString normalizar(const QString& texto)
{
    // The table is built on the first call and shared by later ones; a character outside it stays
    // as it is.
    static const QHash<QChar, QChar> planas = [] {
        QHash<QChar, QChar> tabela;
        const auto par = [&tabela](const QString& acentuadas, QChar plana) {
            for (const QChar c : acentuadas)
                tabela.insert(c, plana);
        };
        par(QStringLiteral("áàâãä"), u'a');
        par(QStringLiteral("éèêë"), u'e');
        par(QStringLiteral("íìîï"), u'i');
        par(QStringLiteral("óòôõö"), u'o');
        par(QStringLiteral("úùûü"), u'u');
        par(QStringLiteral("ç"), u'c');
        par(QStringLiteral("ñ"), u'n');
        return tabela;
    }();
    QString saida = texto.toLower();
    for (QChar& c : saida)
        c = planas.value(c, c);
    return saida.trimmed();
}

int nota(const QString& nome, const QString& termo)
{
    static const QRegularExpression separadores(QStringLiteral("[\\s:\\-]+"));
    const QString q = normalizar(termo);
    const QString n = normalizar(nome);
    // The tests run from best to worst, since an equal name would also pass the next one.
    // "Homem-Aranha" scores 2 for "aranha", because the hyphen splits words here.
    if (n == q)
        return 0;
    if (n.startsWith(q))
        return 1;
    const QStringList palavras = n.split(separadores);
    if (std::any_of(palavras.cbegin(), palavras.cend(), [&q](const QString& p) { return p.startsWith(q); }))
        return 2;
    return 3;
}

QList<JfItem> ordenar(const QList<JfItem>& titulos, const QString& termo)
{
    // Scores are worked out once per title before sorting, so the comparison does not normalise
    // names again and again.
    QList<std::pair<int, JfItem>> comNota;
    comNota.reserve(titulos.size());
    for (const JfItem& t : titulos)
        comNota.append({nota(t.name, termo), t});
    std::stable_sort(comNota.begin(), comNota.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<JfItem> saida;
    saida.reserve(comNota.size());
    for (auto& [n, t] : comNota)
        saida.append(std::move(t));
    return saida;
}

bool nomeBate(const QString& nome, const QString& termo)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    const QStringList doNome = normalizar(nome).split(brancos);
    const QStringList doTermo = normalizar(termo).split(brancos, Qt::SkipEmptyParts);
    // all_of is true for an empty list, so without this a blank term would match any name.
    if (doTermo.isEmpty())
        return false;
    return std::all_of(doTermo.cbegin(), doTermo.cend(), [&doNome](const QString& t) {
        return std::any_of(doNome.cbegin(), doNome.cend(), [&t](const QString& n) { return n.startsWith(t); });
    });
}

std::optional<JfItem> pessoaEscolhida(const QList<JfItem>& pessoas, const QList<JfItem>& ordenados,
                                      const QString& termo)
{
    if (pessoas.isEmpty())
        return std::nullopt;
    const JfItem& candidata = pessoas.first();
    // With fewer than six titles the person is taken even if the name does not match, to fill out
    // a short result.
    if (nomeBate(candidata.name, termo) || ordenados.size() < 6)
        return candidata;
    return std::nullopt;
}

QList<JfItem> titulosExtras(const QList<JfItem>& daPessoa, const QList<JfItem>& ordenados)
{
    QSet<QString> mostrados;
    for (const JfItem& t : ordenados) {
        mostrados.insert(t.id);
        // A title may stand for several copies, so the ids of its versions count as shown too.
        for (const JfItem& v : t.versions)
            mostrados.insert(v.id);
    }
    QList<JfItem> saida;
    for (const JfItem& t : daPessoa)
        if (!mostrados.contains(t.id))
            saida.append(t);
    return saida;
}

QStringList candidatosSugestao(const QString& termo)
{
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    QStringList palavras;
    for (const QString& p : termo.split(brancos, Qt::SkipEmptyParts))
        if (p.size() >= 3 && !palavras.contains(p))
            palavras.append(p);
    std::stable_sort(palavras.begin(), palavras.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList candidatos;
    // The words are tried whole only when there are two or more; a single word would mostly repeat
    // the search that found nothing. "guerra estrelas" gives estrelas, guerra, then estrela,
    // estrel and so on down to est.
    if (palavras.size() >= 2)
        candidatos = palavras;
    if (!palavras.isEmpty()) {
        const QString& maior = palavras.first();
        for (qsizetype n = maior.size() - 1; n >= 3; --n)
            candidatos.append(maior.left(n));
    }
    return candidatos;
}

// The arguments are taken by value because the coroutine still uses them after its waits, when a
// caller's own objects may be gone.
QCoro::Task<std::optional<QList<JfItem>>> sugestoes(QString termo, BuscaTitulos buscar, Vigente vigente,
                                                    EmAlta emAlta)
{
    // At most five requests are made, so a long word does not reach its shortest beginnings.
    const QStringList candidatos = candidatosSugestao(termo).mid(0, 5);
    for (const QString& candidato : candidatos) {
        QList<JfItem> achados;
        bool falhou = false;
        try {
            achados = co_await buscar(candidato, 12);
        } catch (...) {
            falhou = true;
        }
        if (!vigente())
            co_return std::nullopt;
        // A failed request ends the tries and falls through to the "Em alta" titles, but only
        // after the check that the run is still current.
        if (falhou)
            break;
        if (!achados.isEmpty())
            co_return achados.mid(0, maximoSugestoes);
    }
    co_return emAlta().mid(0, maximoSugestoes);
}

} // namespace telvio::busca
