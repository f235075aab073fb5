/*
 * Builds repeatable installer bytes, describes them in feed fields and serves both. The advertised
 * hash and the served body come from the same generator, so they agree without shared state.
 */
#include "fakes/AtualizacaoFalsa.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace telvio::fakes {

QByteArray AtualizacaoFalsa::instalador()
{
    QByteArray dados("MZ");
    dados.reserve(300 * 1024);
    // The two header bytes count toward the 307200 total. The filler repeats every 251 bytes; i =
    // 9 gives 279 % 251 = 28.
    for (int i = 0; dados.size() < 300 * 1024; ++i)
        dados.append(char(i * 31 % 251));
    return dados;
}

QString AtualizacaoFalsa::sha256(const QByteArray& dados)
{
    return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
}

QJsonObject AtualizacaoFalsa::campos(const ServidorFalso& servidor, const QString& versao)
{
    QUrl url = servidor.url();
    url.setPath(QString::fromLatin1(caminhoInstalador));
    return {{QStringLiteral("version"), versao},
            {QStringLiteral("url"), url.toString()},
            {QStringLiteral("sha256"), sha256(instalador())},
            {QStringLiteral("notes"), QStringLiteral("Correções e melhorias.")}};
}

void AtualizacaoFalsa::servir(ServidorFalso& servidor, const QJsonObject& feed)
{
    const QByteArray corpo = QJsonDocument(feed).toJson(QJsonDocument::Compact);
    // Routes take patterns, so the path is escaped to keep its dots literal. The body is captured
    // by value and outlives `feed`.
    servidor.rota("GET", QRegularExpression::escape(QString::fromLatin1(caminhoFeed)), [corpo](const PedidoRecebido&) {
        return RespostaFalsa::json(corpo);
    });
    servidor.rota("GET", QRegularExpression::escape(QString::fromLatin1(caminhoInstalador)), [](const PedidoRecebido&) {
        return RespostaFalsa::texto(instalador(), 200, "application/octet-stream");
    });
}

} // namespace telvio::fakes
