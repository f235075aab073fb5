#pragma once

#include "core/Falha.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <qcoro/qcorotask.h>

namespace telvio {

// A text that is not JSON.
class JsonInvalido : public Falha {
public:
    explicit JsonInvalido(const std::string& descricao) : Falha(TipoFalha::formato, descricao) {}
};

// From this length on (in UTF-16 code units) a JSON text is decoded on a
// short-lived worker thread, so the UI thread does not drop frames.
inline constexpr qsizetype limiarDecodificacaoEmSegundoPlano = 24576;

// The decoded value of a JSON text: an object or an array. Fails with
// JsonInvalido for anything else.
QCoro::Task<QJsonValue> decodificarJson(QString texto);

// The JSON value of a reply body, read in the character set its Content-Type
// names. A large body is turned into text and decoded on the worker as well,
// so the UI thread does neither. A body that is not valid in its character
// set fails with net::ErroFormato.
QCoro::Task<QJsonValue> decodificarCorpoJson(QByteArray contentType, QByteArray corpo);

// The same decoding, synchronously, on the calling thread.
QJsonValue decodificarJsonAqui(const QString& texto);

} // namespace telvio
