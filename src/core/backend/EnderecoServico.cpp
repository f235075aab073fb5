#include "core/backend/EnderecoServico.h"

#include <QtGlobal>

#include <string_view>

namespace telvio {

// The build's own host is the production one: always https.
static_assert(std::string_view(TELVIO_SERVICE_URL_DEFAULT).starts_with("https://"),
              "TELVIO_SERVICE_URL must be an https address");

QUrl enderecoServico()
{
    static const QUrl base = [] {
        const QString ambiente = qEnvironmentVariable("TELVIO_SERVICE_URL").trimmed();
        return QUrl(ambiente.isEmpty() ? QStringLiteral(TELVIO_SERVICE_URL_DEFAULT) : ambiente);
    }();
    return base;
}

QUrl enderecoApi(const QString& caminho)
{
    QUrl url = enderecoServico();
    QString raiz = url.path(QUrl::FullyEncoded);
    while (raiz.endsWith(QLatin1Char('/')))
        raiz.chop(1);
    // Tolerant mode keeps the caller's percent-encoding: an encoded "/" stays
    // inside its segment.
    url.setPath(raiz + QStringLiteral("/api/app/") + caminho, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

} // namespace telvio
