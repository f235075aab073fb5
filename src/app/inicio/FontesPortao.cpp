/*
 * Keeps three replaceable functions in one static slot each, and hands out either the function set
 * there or a default that forwards to TelvioApi or Updater. An empty slot means the default, so
 * setting an empty function restores it.
 */
#include "app/inicio/FontesPortao.h"

#include "core/backend/TelvioApi.h"
#include "core/updater/Updater.h"

namespace telvio {
namespace {

QCoro::Task<std::optional<QString>> tokenGuardado()
{
    return TelvioApi::savedToken();
}

QCoro::Task<std::optional<UpdateInfo>> verificarFeed()
{
    return Updater::check();
}

// Not a coroutine itself: it moves both arguments on and returns the updater's own task.
QCoro::Task<void> baixarEInstalar(UpdateInfo info, std::function<void(double)> progresso)
{
    return Updater::downloadAndInstall(std::move(info), std::move(progresso));
}

// Built empty on the first call, so it does not depend on the order in which other statics are
// initialised.
LeituraToken& leituraAtual()
{
    static LeituraToken valor;
    return valor;
}

VerificacaoAtualizacao& verificacaoAtual()
{
    static VerificacaoAtualizacao valor;
    return valor;
}

InstalacaoAtualizacao& instalacaoAtual()
{
    static InstalacaoAtualizacao valor;
    return valor;
}

} // namespace

// Returns a copy: a later `definirLeituraToken` affects the next call, not a function already
// taken.
LeituraToken leituraToken()
{
    return leituraAtual() ? leituraAtual() : LeituraToken(&tokenGuardado);
}

void definirLeituraToken(LeituraToken leitura)
{
    leituraAtual() = std::move(leitura);
}

VerificacaoAtualizacao verificacaoAtualizacao()
{
    return verificacaoAtual() ? verificacaoAtual() : VerificacaoAtualizacao(&verificarFeed);
}

void definirVerificacaoAtualizacao(VerificacaoAtualizacao verificacao)
{
    verificacaoAtual() = std::move(verificacao);
}

InstalacaoAtualizacao instalacaoAtualizacao()
{
    // Tests only whether a function is set; no install starts until the caller invokes the result.
    return instalacaoAtual() ? instalacaoAtual() : InstalacaoAtualizacao(&baixarEInstalar);
}

void definirInstalacaoAtualizacao(InstalacaoAtualizacao instalacao)
{
    instalacaoAtual() = std::move(instalacao);
}

} // namespace telvio
