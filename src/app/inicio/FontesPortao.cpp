#include "app/inicio/FontesPortao.h"

#include "core/backend/TelvioApi.h"

namespace telvio {
namespace {

QCoro::Task<std::optional<QString>> tokenGuardado()
{
    return TelvioApi::savedToken();
}

QCoro::Task<std::optional<UpdateInfo>> semAtualizacao()
{
    co_return std::nullopt;
}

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

} // namespace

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
    return verificacaoAtual() ? verificacaoAtual() : VerificacaoAtualizacao(&semAtualizacao);
}

void definirVerificacaoAtualizacao(VerificacaoAtualizacao verificacao)
{
    verificacaoAtual() = std::move(verificacao);
}

} // namespace telvio
