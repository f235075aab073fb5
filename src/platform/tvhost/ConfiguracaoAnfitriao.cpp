/*
 * Turns a handful of environment variables into one settings struct for a simulated TV, then
 * answers from it whether a view, a URL or an audio codec has to fail. doAmbiente reads the
 * variables through small parsers that return nothing for a value they cannot use, so a bad
 * setting leaves the default in place. The fault list goes through lerFalhas, which changes the
 * struct and returns the rejected entries for doAmbiente to log. The three questions at the end
 * only read the fields.
 */
#include "platform/tvhost/ConfiguracaoAnfitriao.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcConfig, "telvio.tvhost.config")

QStringList lista(const char* variavel)
{
    // Names are compared in lower case later on, so they are stored that way: "H264, ,hevc" gives
    // h264 and hevc.
    QStringList itens;
    for (const QString& item : qEnvironmentVariable(variavel).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString limpo = item.trimmed().toLower();
        // SkipEmptyParts drops only parts with no characters; a part made of spaces becomes empty
        // after trimming and is dropped here.
        if (!limpo.isEmpty())
            itens << limpo;
    }
    return itens;
}

bool ligado(const char* variavel)
{
    // Just the exact text "1" counts; "true" or " 1" leaves the setting off.
    return qEnvironmentVariable(variavel) == QLatin1String("1");
}

// A finite number, 0 or more, as the settings write seconds and pixels.
std::optional<double> naoNegativo(const QString& texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n) || n < 0)
        return std::nullopt;
    return n;
}

// The longest wait the host's timers take: their milliseconds are an int.
constexpr double segundosMaximos = std::numeric_limits<int>::max() / 1000;

// A height in pixels, or none (with a warning when it was set but is not a
// number an int holds).
std::optional<int> pixels(const char* variavel)
{
    if (!qEnvironmentVariableIsSet(variavel))
        return std::nullopt;
    const std::optional<double> n = naoNegativo(qEnvironmentVariable(variavel));
    // The range is checked while the number is still a double, because converting one that an int
    // cannot hold is undefined.
    if (!n || *n > std::numeric_limits<int>::max()) {
        qCWarning(lcConfig).noquote()
            << variavel << QStringLiteral("is not a number of pixels from 0 to %1; ignored").arg(std::numeric_limits<int>::max());
        return std::nullopt;
    }
    // A fraction is cut off: "1080.9" gives 1080.
    return int(*n);
}

// Seconds of a fault's wait, within what a timer takes; none otherwise.
std::optional<std::chrono::milliseconds> espera(const QString& texto)
{
    const std::optional<double> s = naoNegativo(texto);
    // The limit is 2147483 seconds, the int maximum divided by 1000 in whole numbers, so the
    // product below still fits an int of milliseconds.
    if (!s || *s > segundosMaximos)
        return std::nullopt;
    // Fractions of a second count: "0.25" gives 250 ms.
    return std::chrono::milliseconds(qRound64(*s * 1000));
}

} // namespace

QMap<QString, bool> capacidade4kDe(const QString& lista)
{
    QStringList nomes;
    for (const QString& item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts))
        nomes << item.trimmed().toLower();
    // The three keys are present whatever the list holds; names outside them are dropped, and an
    // empty list gives three false values.
    QMap<QString, bool> mapa;
    for (const QString& chave : {QStringLiteral("tela4k"), QStringLiteral("hevc4k"), QStringLiteral("hdr10")})
        mapa.insert(chave, nomes.contains(chave));
    return mapa;
}

ConfiguracaoAnfitriao ConfiguracaoAnfitriao::doAmbiente()
{
    ConfiguracaoAnfitriao c;
    c.tv = ligado("TELVIO_TV");
    // Set but empty differs from unset: it yields a map of false answers, while unset leaves the
    // optional without a value.
    if (qEnvironmentVariableIsSet("TELVIO_TV_4K"))
        c.capacidade4k = capacidade4kDe(qEnvironmentVariable("TELVIO_TV_4K"));
    // A variable set to nothing gives an empty list, which accepts no video codec at all; unset
    // accepts all of them.
    if (qEnvironmentVariableIsSet("TELVIO_TV_CODECS"))
        c.codecsVideo = lista("TELVIO_TV_CODECS");
    c.alturaMaxima = pixels("TELVIO_TV_ALTURA_MAXIMA");
    c.codecsAudioNaoSuportados = lista("TELVIO_TV_AUDIO_NAO_SUPORTADO");
    for (const QString& ignorada : c.lerFalhas(qEnvironmentVariable("TELVIO_TV_FALHAS")))
        qCWarning(lcConfig).noquote() << "TELVIO_TV_FALHAS: unknown fault" << ignorada << "ignored";
    return c;
}

QStringList ConfiguracaoAnfitriao::lerFalhas(const QString& texto)
{
    static const QStringList modos{QStringLiteral("auto"), QStringLiteral("textura"), QStringLiteral("classico")};
    QStringList ignoradas;
    for (const QString& bruta : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entrada = bruta.trimmed().toLower();
        if (entrada.isEmpty())
            continue;
        const qsizetype doisPontos = entrada.indexOf(QLatin1Char(':'));
        // Without a colon doisPontos is -1, and left(-1) returns the whole entry, so the name is
        // right in both cases.
        const QString nome = entrada.left(doisPontos);
        // No colon and an empty value stay distinct: "decod" has no value and is understood,
        // "decod:" has an empty one and is rejected.
        const std::optional<QString> valor =
            doisPontos < 0 ? std::nullopt : std::optional<QString>(entrada.mid(doisPontos + 1).trimmed());
        bool entendida = false;
        if (nome == QLatin1String("decod") && !valor) {
            falhaDecodDireto = entendida = true;
        } else if (nome == QLatin1String("passagem") && !valor) {
            passagemFalha = entendida = true;
        } else if (nome == QLatin1String("sem-imagem") && valor) {
            const QStringList escolhidos = valor->split(QLatin1Char('+'), Qt::SkipEmptyParts);
            // All or nothing: one unknown mode rejects the entry and adds none of its modes. The
            // isEmpty test is needed because all_of is true for an empty range, as in
            // "sem-imagem:+".
            entendida = !escolhidos.isEmpty() && std::all_of(escolhidos.begin(), escolhidos.end(), [](const QString& m) {
                return modos.contains(m.trimmed());
            });
            for (const QString& m : escolhidos) {
                // Modes add up over several entries, each kept once.
                if (entendida && !modosSemImagem.contains(m.trimmed()))
                    modosSemImagem << m.trimmed();
            }
        } else if ((nome == QLatin1String("io") || nome == QLatin1String("faixas")) && valor) {
            // A repeated "io" or "faixas" replaces the earlier wait; a negative or unreadable one
            // falls through to the ignored entries.
            if (const std::optional<std::chrono::milliseconds> ms = espera(*valor)) {
                entendida = true;
                if (nome == QLatin1String("io"))
                    falhaIoApos = *ms;
                else
                    faixasRetidas = *ms;
            }
        }
        if (!entendida)
            ignoradas << bruta.trimmed();
    }
    return ignoradas;
}

bool ConfiguracaoAnfitriao::semImagem(const QString& modo, const QString& embutimento) const
{
    return modosSemImagem.contains(embutimento == QLatin1String("texture") ? QStringLiteral("classico") : modo);
}

bool ConfiguracaoAnfitriao::recusaDecodificar(const QString& url) const
{
    // Looks at the path alone, so a query after ".m3u8" does not hide the ending.
    return falhaDecodDireto && !QUrl(url).path().endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
}

bool ConfiguracaoAnfitriao::recusaPassagem(const QString& audioSaida, const QString& codec) const
{
    // Only Dolby audio is sent on undecoded; PCM never depends on the receiver.
    const QString c = codec.toLower();
    return passagemFalha && audioSaida == QLatin1String("auto")
           && (c == QLatin1String("eac3") || c == QLatin1String("truehd"));
}

} // namespace telvio
