/*
 * Holds one update offer and converts it to and from a QVariantMap; both methods must use the same
 * key names, or a field is lost on the way back.
 */
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

namespace telvio {

// An offer of the signed update feed, carried by the start gate to the
// update screen.
struct UpdateInfo {
    QString version;
    QString url;
    bool obrigatoria = false;
    QString sha256;   // lowercase hexadecimal
    std::optional<QString> notes;

    QVariantMap paraQml() const
    {
        // Absent notes travel as an invalid variant, which keeps them apart from empty ones.
        return {{QStringLiteral("version"), version},
                {QStringLiteral("url"), url},
                {QStringLiteral("obrigatoria"), obrigatoria},
                {QStringLiteral("sha256"), sha256},
                {QStringLiteral("notes"), notes ? QVariant(*notes) : QVariant()}};
    }
    // Validates nothing: a missing key leaves an empty string or false.
    static UpdateInfo deQml(const QVariantMap& mapa)
    {
        UpdateInfo info;
        info.version = mapa.value(QStringLiteral("version")).toString();
        info.url = mapa.value(QStringLiteral("url")).toString();
        info.obrigatoria = mapa.value(QStringLiteral("obrigatoria")).toBool();
        info.sha256 = mapa.value(QStringLiteral("sha256")).toString();
        const QVariant notas = mapa.value(QStringLiteral("notes"));
        // A valid variant can still hold null, so isValid alone would not do.
        if (notas.isValid() && !notas.isNull())
            info.notes = notas.toString();
        return info;
    }
};

} // namespace telvio
