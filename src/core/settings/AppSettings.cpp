/*
 * Gives the player and home preferences fixed keys and defaults over Preferencias, and turns some
 * stored words into values a player can use. Nothing is cached here: each getter reads the store
 * and each setter writes to it at once. The helpers at the end take a stored word as argument
 * rather than reading it themselves, so a caller passes them the result of a getter such as
 * subtitleColor.
 */
#include "core/settings/AppSettings.h"

#include "core/settings/Preferencias.h"

namespace telvio {
namespace {

QString ler(const char* chave, const char* padrao)
{
    // The default covers a key that is missing or does not hold a text; a stored empty text comes
    // back empty.
    return Preferencias::texto(QString::fromLatin1(chave), QString::fromLatin1(padrao));
}

void gravar(const char* chave, const QString& valor)
{
    Preferencias::definirTexto(QString::fromLatin1(chave), valor);
}

} // namespace

// The key texts here and below are the stored format: changing one leaves the saved value behind
// and the setting falls back to its default.
QString AppSettings::subtitleColor() { return ler("subtitle_color", "branco"); }
void AppSettings::setSubtitleColor(const QString& v) { gravar("subtitle_color", v); }
QString AppSettings::subtitleSize() { return ler("subtitle_size", "media"); }
void AppSettings::setSubtitleSize(const QString& v) { gravar("subtitle_size", v); }
QString AppSettings::preferredVersion() { return ler("preferred_version", "auto"); }
void AppSettings::setPreferredVersion(const QString& v) { gravar("preferred_version", v); }
QString AppSettings::audioSaida() { return ler("audio_saida", "auto"); }
void AppSettings::setAudioSaida(const QString& v) { gravar("audio_saida", v); }
QString AppSettings::dolbyVision() { return ler("dolby_vision", "auto"); }
void AppSettings::setDolbyVision(const QString& v) { gravar("dolby_vision", v); }
QString AppSettings::videoRender() { return ler("video_render", "auto"); }
void AppSettings::setVideoRender(const QString& v) { gravar("video_render", v); }
QString AppSettings::videoQuality() { return ler("video_quality", "original"); }
void AppSettings::setVideoQuality(const QString& v) { gravar("video_quality", v); }
QString AppSettings::videoFit() { return ler("video_fit", "original"); }
void AppSettings::setVideoFit(const QString& v) { gravar("video_fit", v); }

// Only the exact stored texts true and false count; anything else leaves skipping off.
bool AppSettings::autoSkipIntro() { return Preferencias::booleano(QStringLiteral("auto_skip_intro"), false); }
void AppSettings::setAutoSkipIntro(bool v) { Preferencias::definirBooleano(QStringLiteral("auto_skip_intro"), v); }
bool AppSettings::autoSkipCredits() { return Preferencias::booleano(QStringLiteral("auto_skip_credits"), false); }
void AppSettings::setAutoSkipCredits(bool v) { Preferencias::definirBooleano(QStringLiteral("auto_skip_credits"), v); }

QStringList AppSettings::homeOrder() { return Preferencias::lista(QStringLiteral("home_order")); }
void AppSettings::setHomeOrder(const QStringList& v) { Preferencias::definirLista(QStringLiteral("home_order"), v); }
QStringList AppSettings::libraryOrder() { return Preferencias::lista(QStringLiteral("library_order")); }

// A finite stored number is returned unclamped; a missing or unreadable one gives 100.
double AppSettings::volume() { return Preferencias::numero(QStringLiteral("player_volume"), 100.0); }
void AppSettings::setVolume(double v) { Preferencias::definirNumero(QStringLiteral("player_volume"), v); }

QColor AppSettings::corLegenda(const QString& valor)
{
    if (valor == QLatin1String("amarelo"))
        return QColor(0xFF, 0xEB, 0x3B);
    if (valor == QLatin1String("ciano"))
        return QColor(0x00, 0xE5, 0xFF);
    if (valor == QLatin1String("verde"))
        return QColor(0x66, 0xBB, 0x6A);
    // The default, branco, has no branch of its own and lands here, as does an unknown word.
    return QColor(0xFF, 0xFF, 0xFF);
}

double AppSettings::escalaLegenda(const QString& valor)
{
    if (valor == QLatin1String("pequena"))
        return 0.8;
    if (valor == QLatin1String("grande"))
        return 1.4;
    if (valor == QLatin1String("enorme"))
        return 1.8;
    // The default, media, takes this path and so means a factor of 1.0, as does an unknown word.
    return 1.0;
}

std::optional<AppSettings::QualidadeConvertida> AppSettings::qualidadeConvertida(const QString& valor)
{
    // Matching is exact: 720 gives a height of 720 at 4,000,000 bits per second, but 720p would
    // give none.
    if (valor == QLatin1String("1080"))
        return QualidadeConvertida{1080, 8'000'000};
    if (valor == QLatin1String("720"))
        return QualidadeConvertida{720, 4'000'000};
    if (valor == QLatin1String("480"))
        return QualidadeConvertida{480, 2'000'000};
    return std::nullopt;
}

} // namespace telvio
