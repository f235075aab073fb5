#include "core/jellyfin/DecodificarJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace telvio {
namespace {

// The worker gives its failure back as a value: the UI thread rethrows it.
struct Decodificado {
    QJsonValue valor;
    QString erro;
};

Decodificado decodificar(const QString& texto)
{
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        return {QJsonValue(), erro.errorString() + QStringLiteral(" at offset ") + QString::number(erro.offset)};
    if (documento.isArray())
        return {documento.array(), {}};
    if (documento.isObject())
        return {documento.object(), {}};
    return {QJsonValue(), QStringLiteral("no JSON object or array")};
}

QJsonValue valorOuFalha(Decodificado resultado)
{
    if (!resultado.erro.isNull())
        throw JsonInvalido("not JSON: " + resultado.erro.toStdString());
    return resultado.valor;
}

} // namespace

QJsonValue decodificarJsonAqui(const QString& texto)
{
    return valorOuFalha(decodificar(texto));
}

QCoro::Task<QJsonValue> decodificarJson(QString texto)
{
    if (texto.size() < limiarDecodificacaoEmSegundoPlano)
        co_return decodificarJsonAqui(texto);
    // Started in a statement of its own: g++ 12 destroys a lambda's captures
    // twice when the lambda is a temporary of the awaited expression.
    QFuture<Decodificado> trabalho = QtConcurrent::run(decodificar, std::move(texto));
    Decodificado resultado = co_await trabalho;
    co_return valorOuFalha(std::move(resultado));
}

} // namespace telvio
