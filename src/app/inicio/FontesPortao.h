#pragma once

#include "core/updater/UpdateInfo.h"

#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// Where the start gate gets its two answers. Tests drive both; the program
// uses the defaults.
using LeituraToken = std::function<QCoro::Task<std::optional<QString>>()>;
using VerificacaoAtualizacao = std::function<QCoro::Task<std::optional<UpdateInfo>>()>;
using InstalacaoAtualizacao = std::function<QCoro::Task<void>(UpdateInfo, std::function<void(double)>)>;

// The stored sign-in token, or none.
LeituraToken leituraToken();
void definirLeituraToken(LeituraToken leitura);   // empty: back to the default

// The update check's offer, or none; it never fails.
VerificacaoAtualizacao verificacaoAtualizacao();
void definirVerificacaoAtualizacao(VerificacaoAtualizacao verificacao);   // empty: back to the default

// What the update screen runs for an accepted offer: download, verify,
// start the installer and end the program.
InstalacaoAtualizacao instalacaoAtualizacao();
void definirInstalacaoAtualizacao(InstalacaoAtualizacao instalacao);   // empty: back to the default

} // namespace telvio
