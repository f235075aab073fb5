#pragma once

#include "core/Falha.h"
#include "core/updater/UpdateInfo.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace telvio {

// The installer's address left the service's host, or the downloaded file is
// not the one the signed feed names. The update screen tells it apart from
// every other failure.
class AtualizacaoInvalida : public Falha {
public:
    AtualizacaoInvalida() : Falha(TipoFalha::formato, "the update failed its security check") {}
};

// Keeps the Windows build current from the service's signed feed. Trust rests
// on the feed's Ed25519 signature under the build's key and on the installer
// lying on the service's own host over https.
class Updater {
public:
    Updater() = delete;

    // The feed's newer offer, or none; every failure on the way is none.
    static QCoro::Task<std::optional<UpdateInfo>> check();
    // Downloads and verifies the installer, starts it and ends the program.
    // Fails with AtualizacaoInvalida or another error; never completes
    // normally in the program.
    static QCoro::Task<void> downloadAndInstall(UpdateInfo info, std::function<void(double)> progresso);

    static bool feedAssinado(const QJsonObject& feed);
    static std::optional<QString> versaoMinimaAssinada(const QJsonObject& feed);
    // The texts the two signatures cover, exactly as the service signs them.
    static QString canonico(const QJsonObject& feed);
    static QString canonicoMinima(const QString& versaoMinima);
    static bool urlPermitida(const QString& endereco);
    static bool isNewer(const QString& candidata, const QString& referencia);
    // The verified installer at `destino`; on any failure `destino` is gone.
    static QCoro::Task<QString> baixar(UpdateInfo info, QString destino, std::function<void(double)> progresso);

    // The installer's path in the temporary folder; throws std::runtime_error
    // when the version holds anything but letters, digits, ".", "-" and "_",
    // or "..".
    static QString destinoInstalador(const QString& versao);
    static QStringList argumentosInstalador();
};

namespace detail {
// For tests: what ends the program once the installer has started; empty
// goes back to host::encerrarProcesso.
void definirEncerramentoAtualizacao(std::function<void(int)> encerrar);
} // namespace detail

} // namespace telvio
