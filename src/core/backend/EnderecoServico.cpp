#include "core/backend/EnderecoServico.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QtGlobal>

#include <string_view>

namespace telvio {

// The build's own host is the production one: always https.
static_assert(std::string_view(TELVIO_SERVICE_URL_DEFAULT).starts_with("https://"),
              "TELVIO_SERVICE_URL must be an https address");

namespace {
Q_LOGGING_CATEGORY(lcEndereco, "telvio.backend")
} // namespace

bool enderecoSeguro(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    if (esquema != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

namespace detail {

QUrl enderecoComSobreposicao(const QString& sobreposicao)
{
    const QUrl padrao(QStringLiteral(TELVIO_SERVICE_URL_DEFAULT));
    const QString texto = sobreposicao.trimmed();
    if (texto.isEmpty())
        return padrao;
    const QUrl url(texto, QUrl::StrictMode);
    if (enderecoSeguro(url))
        return url;
    // The sign-in token and the device id would travel in the clear, or to
    // nowhere meaningful: the build's own host serves instead.
    qCWarning(lcEndereco).noquote() << "TELVIO_SERVICE_URL ignored: only https, or http to this machine, is accepted";
    return padrao;
}

} // namespace detail

QUrl enderecoServico()
{
    static const QUrl base = detail::enderecoComSobreposicao(qEnvironmentVariable("TELVIO_SERVICE_URL"));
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
