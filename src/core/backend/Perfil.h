#pragma once

#include <QJsonObject>
#include <QString>

namespace telvio {

// One profile of the account.
struct Perfil {
    QString id;
    QString nome;
    int avatar = 0;   // never negative
    bool principal = false;

    // Throws std::invalid_argument when "id" is not a text.
    static Perfil fromJson(const QJsonObject& json);

    // Where this profile's avatar falls in a list of `quantidade` colours.
    int indiceAvatar(int quantidade) const;

    bool operator==(const Perfil&) const = default;
};

} // namespace telvio
