#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace telvio {

// The player and home preferences, each with its default. Getters return what
// is stored without checking it against the known values; readers map what
// they do not know through the helpers at the bottom.
class AppSettings {
public:
    static QString subtitleColor();
    static void setSubtitleColor(const QString& valor);
    static QString subtitleSize();
    static void setSubtitleSize(const QString& valor);
    static QString preferredVersion();
    static void setPreferredVersion(const QString& valor);
    static QString audioSaida();
    static void setAudioSaida(const QString& valor);
    static QString dolbyVision();
    static void setDolbyVision(const QString& valor);
    static QString videoRender();
    static void setVideoRender(const QString& valor);
    static QString videoQuality();
    static void setVideoQuality(const QString& valor);
    static QString videoFit();
    static void setVideoFit(const QString& valor);
    static bool autoSkipIntro();
    static void setAutoSkipIntro(bool valor);
    static bool autoSkipCredits();
    static void setAutoSkipCredits(bool valor);
    static QStringList homeOrder();
    static void setHomeOrder(const QStringList& valor);
    static QStringList libraryOrder();
    static double volume();
    static void setVolume(double valor);

    // What the values mean to the players.
    struct QualidadeConvertida {
        int altura;
        int bitsPorSegundo;
    };
    static QColor corLegenda(const QString& valor);
    static double escalaLegenda(const QString& valor);
    // None for "original" and anything unknown: the file plays unconverted.
    static std::optional<QualidadeConvertida> qualidadeConvertida(const QString& valor);
};

} // namespace telvio
