/*
 * Edits the search text and the list of recent searches without keeping state. The optional
 * results are empty when there is nothing to change, so a caller can skip the update.
 */
#include "features/library/TextoBusca.h"

#include "features/library/RegrasBusca.h"

namespace telvio::busca {

QString cortar(const QString& texto, int limite)
{
    qsizetype fim = 0;
    // A surrogate pair advances two units but counts as one character.
    for (int n = 0; n < limite && fim < texto.size(); ++n)
        fim += (texto.at(fim).isHighSurrogate() && fim + 1 < texto.size() && texto.at(fim + 1).isLowSurrogate()) ? 2 : 1;
    return texto.left(fim);
}

QString semUltimo(const QString& texto)
{
    if (texto.isEmpty())
        return texto;
    qsizetype fim = texto.size() - 1;
    if (fim > 0 && texto.at(fim).isLowSurrogate() && texto.at(fim - 1).isHighSurrogate())
        --fim;
    return texto.left(fim);
}

std::optional<QString> comEspaco(const QString& texto)
{
    if (texto.isEmpty() || texto.back().isSpace())
        return std::nullopt;
    return texto + QLatin1Char(' ');
}

std::optional<QStringList> recentesCom(const QStringList& antigas, const QString& termo)
{
    const QString novo = termo.trimmed();
    if (novo.size() < minimoRecente)
        return std::nullopt;
    // Entries are compared in normalised form, so "Ação" replaces an older "acao" and the newest
    // spelling stays.
    const QString chave = normalizar(novo);
    QStringList lista{novo};
    for (const QString& antiga : antigas)
        if (normalizar(antiga) != chave)
            lista.append(antiga);
    lista = lista.mid(0, maximoRecentes);
    // Searching again for the term already at the head gives the same list, and so none.
    if (lista.join(QLatin1Char('\n')) == antigas.join(QLatin1Char('\n')))
        return std::nullopt;
    return lista;
}

} // namespace telvio::busca
