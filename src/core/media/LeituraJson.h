#pragma once

#include "core/Falha.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Readers of the media server's JSON. The server omits null fields, but a
// proxy or an older server may send them: null counts as absent everywhere.
// A present value of the wrong kind is a type failure, never a silent default.
namespace telvio::json {

class ErroTipo : public Falha {
public:
    explicit ErroTipo(const std::string& descricao) : Falha(TipoFalha::formato, descricao) {}
};

bool ausente(const QJsonValue& valor);

std::optional<QString> texto(const QJsonObject& objeto, const QString& chave);
// The whole part of a number, towards zero; none when no qint64 holds it
// (a number past the 64-bit range cannot be represented, so it counts as absent).
std::optional<qint64> inteiroDe(const QJsonValue& numero);
std::optional<qint64> inteiro(const QJsonObject& objeto, const QString& chave);
// The same, held at the ends of int.
std::optional<int> inteiroCurto(const QJsonObject& objeto, const QString& chave);
std::optional<double> real(const QJsonObject& objeto, const QString& chave);
std::optional<bool> booleano(const QJsonObject& objeto, const QString& chave);
std::optional<QJsonObject> objeto(const QJsonObject& objeto, const QString& chave);
std::optional<QJsonArray> lista(const QJsonObject& objeto, const QString& chave);

// A text, or a number or truth value written as text ("603" for 603); an
// object or a list gives none.
std::optional<QString> comoTexto(const QJsonObject& objeto, const QString& chave);

// The text of a required key; a type failure when absent or not a text.
QString textoObrigatorio(const QJsonObject& objeto, const QString& chave);
// An element of an array that must be an object.
QJsonObject comoObjeto(const QJsonValue& valor, const char* onde);

// An ISO 8601 date and time as Jellyfin writes it ("2024-03-01T12:34:56.1234567Z",
// seven fractional digits); also with fewer digits or an offset. None when unreadable.
std::optional<QDateTime> dataIso(const QString& texto);

} // namespace telvio::json
