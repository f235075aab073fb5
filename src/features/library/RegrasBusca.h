#pragma once

#include "core/media/JfItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio::busca {

// Lower case without the Portuguese accents (and ñ), trimmed. Not the home's
// folding: that one keeps the blanks at the ends and has no ñ.
QString normalizar(const QString& texto);

// How well a name matches the term: 0 the same, 1 it starts with it, 2 a
// word of it (split at blanks, colons and hyphens) starts with it, 3 neither.
int nota(const QString& nome, const QString& termo);
// The titles by `nota`, best first; equal scores keep the server's order.
QList<JfItem> ordenar(const QList<JfItem>& titulos, const QString& termo);

// Every word of the term (split at blanks only) begins some word of the name.
bool nomeBate(const QString& nome, const QString& termo);

// The person whose other titles join the results, among the people found:
// the first one, when its name matches or few titles were found.
std::optional<JfItem> pessoaEscolhida(const QList<JfItem>& pessoas, const QList<JfItem>& ordenados,
                                      const QString& termo);
// The person's titles that are not already shown, neither as a result nor as
// another copy of one.
QList<JfItem> titulosExtras(const QList<JfItem>& daPessoa, const QList<JfItem>& ordenados);

// The terms tried when nothing was found, in the order they are tried.
QStringList candidatosSugestao(const QString& termo);

// A title search of the server with a limit.
using BuscaTitulos = std::function<QCoro::Task<QList<JfItem>>(QString termo, int limite)>;
// Whether the run that asks is still the one shown (checked after each wait).
using Vigente = std::function<bool()>;
using EmAlta = std::function<QList<JfItem>()>;

inline constexpr int maximoSugestoes = 6;

// At most six titles offered when nothing was found: the first candidate
// term that finds something, else the first "Em alta" titles. None when the
// run stopped being the current one during a wait.
QCoro::Task<std::optional<QList<JfItem>>> sugestoes(QString termo, BuscaTitulos buscar, Vigente vigente,
                                                    EmAlta emAlta);

} // namespace telvio::busca
