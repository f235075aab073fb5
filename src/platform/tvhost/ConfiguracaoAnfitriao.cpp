#include "platform/tvhost/ConfiguracaoAnfitriao.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <cmath>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcConfig, "telvio.tvhost.config")

QStringList lista(const char* variavel)
{
    QStringList itens;
    for (const QString& item : qEnvironmentVariable(variavel).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString limpo = item.trimmed().toLower();
        if (!limpo.isEmpty())
            itens << limpo;
    }
    return itens;
}

bool ligado(const char* variavel)
{
    return qEnvironmentVariable(variavel) == QLatin1String("1");
}

// A positive number, or none (with a warning when it was set but unreadable).
std::optional<double> numero(const char* variavel)
{
    if (!qEnvironmentVariableIsSet(variavel))
        return std::nullopt;
    bool ok = false;
    const double n = qEnvironmentVariable(variavel).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n) || n < 0) {
        qCWarning(lcConfig).noquote() << variavel << "is not a number of seconds or pixels; ignored";
        return std::nullopt;
    }
    return n;
}

std::chrono::milliseconds segundos(double s)
{
    return std::chrono::milliseconds(qRound64(s * 1000));
}

} // namespace

QMap<QString, bool> capacidade4kDe(const QString& lista)
{
    QStringList nomes;
    for (const QString& item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        nomes << item.trimmed().toLower();
    QMap<QString, bool> mapa;
    for (const QString& chave : {QStringLiteral("tela4k"), QStringLiteral("hevc4k"), QStringLiteral("hdr10")})
        mapa.insert(chave, nomes.contains(chave));
    return mapa;
}

ConfiguracaoAnfitriao ConfiguracaoAnfitriao::doAmbiente()
{
    ConfiguracaoAnfitriao c;
    c.tv = ligado("TELVIO_TV");
    if (qEnvironmentVariableIsSet("TELVIO_TV_4K"))
        c.capacidade4k = capacidade4kDe(qEnvironmentVariable("TELVIO_TV_4K"));
    if (qEnvironmentVariableIsSet("TELVIO_TV_CODECS"))
        c.codecsVideo = lista("TELVIO_TV_CODECS");
    if (const auto altura = numero("TELVIO_TV_ALTURA_MAXIMA"))
        c.alturaMaxima = int(*altura);
    c.codecsAudioNaoSuportados = lista("TELVIO_TV_AUDIO_NAO_SUPORTADO");
    c.passagemFalha = ligado("TELVIO_TV_FALHA_PASSAGEM");
    c.modosSemImagem = lista("TELVIO_TV_SEM_IMAGEM");
    if (const auto s = numero("TELVIO_TV_FALHA_IO"))
        c.falhaIoApos = segundos(*s);
    c.falhaDecodAoAbrir = ligado("TELVIO_TV_FALHA_DECOD");
    if (const auto s = numero("TELVIO_TV_FAIXAS_RETIDAS"))
        c.faixasRetidas = segundos(*s);
    return c;
}

} // namespace telvio
