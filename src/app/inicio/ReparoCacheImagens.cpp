#include "app/inicio/ReparoCacheImagens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace telvio {
namespace {

// Any JSON value counts, a bare number or string included: QJsonDocument
// takes only objects and arrays, so the text is read as the one element of
// an array.
bool ehJson(const QByteArray& texto)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + texto + "\n]", &erro);
    return erro.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

} // namespace

ReparoIndice repararCacheDeImagens(const QString& pasta)
{
    if (pasta.isEmpty())
        return ReparoIndice::Falhou;
    const QString caminho = QDir(pasta).filePath(QLatin1String(nomeIndiceImagens));
    if (!QFileInfo::exists(caminho))
        return ReparoIndice::Ausente;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return ReparoIndice::Falhou;
    const QByteArray texto = arquivo.readAll();
    arquivo.close();
    if (ehJson(texto))
        return ReparoIndice::Valido;
    return arquivo.remove() ? ReparoIndice::Apagado : ReparoIndice::Falhou;
}

} // namespace telvio
