#pragma once

#include "fakes/ServidorFalso.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace telvio::fakes {

// The service's update files on a fake server: the signed feed at
// "/app-updates/version.json" and an installer at `caminhoInstalador`.
struct AtualizacaoFalsa {
    static constexpr const char* caminhoFeed = "/app-updates/version.json";
    static constexpr const char* caminhoInstalador = "/app-updates/TelvioPlusSetup.exe";

    // A few hundred KiB that stand for an installer.
    static QByteArray instalador();
    static QString sha256(const QByteArray& dados);

    // The feed's fields for `versao` with the installer on `servidor`
    // (unsigned: sign them with ChavesAtualizacao::feed).
    static QJsonObject campos(const ServidorFalso& servidor, const QString& versao);

    // Serves `feed` and the installer.
    static void servir(ServidorFalso& servidor, const QJsonObject& feed);
};

} // namespace telvio::fakes
