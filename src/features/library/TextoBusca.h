#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace telvio::busca {

inline constexpr int limiteTexto = 40;
inline constexpr int maximoRecentes = 8;
inline constexpr int minimoRecente = 2;

// The first `limite` characters, counted as code points: a character outside
// the basic plane is kept or dropped whole, never cut in half.
QString cortar(const QString& texto, int limite = limiteTexto);
// The text without its last character (a whole code point).
QString semUltimo(const QString& texto);
// The text with one blank more, or none when it is empty or already ends in one.
std::optional<QString> comEspaco(const QString& texto);

// The recent searches once `termo` is put at their head (trimmed, no other
// entry of the same normalised form, at most eight); none when nothing changes.
std::optional<QStringList> recentesCom(const QStringList& antigas, const QString& termo);

} // namespace telvio::busca
