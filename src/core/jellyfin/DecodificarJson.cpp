#include "core/jellyfin/DecodificarJson.h"

#include "core/net/Http.h"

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
    enum class Falha { Nenhuma, Texto, Json };
    QJsonValue valor;
    Falha falha = Falha::Nenhuma;
    std::string erro;
};

Decodificado decodificar(const QString& texto)
{
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        return {QJsonValue(), Decodificado::Falha::Json,
                (erro.errorString() + QStringLiteral(" at offset ") + QString::number(erro.offset)).toStdString()};
    if (documento.isArray())
        return {documento.array(), Decodificado::Falha::Nenhuma, {}};
    if (documento.isObject())
        return {documento.object(), Decodificado::Falha::Nenhuma, {}};
    return {QJsonValue(), Decodificado::Falha::Json, "no JSON object or array"};
}

Decodificado decodificarCorpo(const QByteArray& tipo, const QByteArray& corpo)
{
    QString texto;
    try {
        texto = net::decodificarCorpo(tipo, corpo);
    } catch (const net::ErroFormato& e) {
        return {QJsonValue(), Decodificado::Falha::Texto, e.what()};
    }
    return decodificar(texto);
}

QJsonValue valorOuFalha(Decodificado resultado)
{
    switch (resultado.falha) {
    case Decodificado::Falha::Nenhuma:
        return resultado.valor;
    case Decodificado::Falha::Texto:
        throw net::ErroFormato(resultado.erro);
    case Decodificado::Falha::Json:
        break;
    }
    throw JsonInvalido("not JSON: " + resultado.erro);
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

QCoro::Task<QJsonValue> decodificarCorpoJson(QByteArray contentType, QByteArray corpo)
{
    // Every character takes at least one byte: a body shorter than the
    // threshold is a text shorter than it.
    if (corpo.size() < limiarDecodificacaoEmSegundoPlano)
        co_return valorOuFalha(decodificarCorpo(contentType, corpo));
    QFuture<Decodificado> trabalho = QtConcurrent::run(decodificarCorpo, std::move(contentType), std::move(corpo));
    Decodificado resultado = co_await trabalho;
    co_return valorOuFalha(std::move(resultado));
}

} // namespace telvio
