#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace telvio {

// The persistent key-value preferences store: an INI file in the
// application-data folder. Values are read afresh on every call; a value of
// the wrong type, or a number that is not finite, reads as the caller's default.
//
// Keys may be built from outside ids; a "/" or "\" would open a settings group
// or escape the key, so both are encoded before they reach the file.
class Preferencias {
public:
    static std::optional<QString> texto(const QString& chave);
    static QString texto(const QString& chave, const QString& padrao);
    static bool booleano(const QString& chave, bool padrao);
    static double numero(const QString& chave, double padrao);
    static QStringList lista(const QString& chave, const QStringList& padrao = {});

    static void definirTexto(const QString& chave, const QString& valor);
    static void definirBooleano(const QString& chave, bool valor);
    static void definirNumero(const QString& chave, double valor);
    static void definirLista(const QString& chave, const QStringList& valor);

    static bool contem(const QString& chave);
    static void remover(const QString& chave);

    // The file behind the store; tests point it elsewhere.
    static QString arquivo();
    static void usarArquivo(const QString& caminho);
};

} // namespace telvio
