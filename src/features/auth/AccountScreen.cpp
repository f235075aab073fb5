/*
 * Loads the signed-in account and, on the TV, a web address to show as a QR code, and signs the
 * user out. Each public action starts a coroutine without waiting for it; the coroutine stores its
 * result in the fields and emits `mudou`, the one signal behind the QML properties. Every
 * coroutine takes a guard before it first waits and checks it before touching the screen again.
 */
#include "AccountScreen.h"

#include "AbrirSite.h"
#include "Rotas.h"
#include "app/avisos/HostAvisos.h"
#include "app/navegacao/LerParaTela.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/backend/TelvioApi.h"
#include "platform/Host.h"

namespace telvio {

QQuickItem* AccountScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<AccountScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> AccountScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

QString dataBr(const QDateTime& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QCoro::Task<void> abrirNoPainel(Navegacao& de)
{
    auto vivo = guardar(&de);
    QCoro::Task<QString> pedido = TelvioApi::webLink(QStringLiteral("painel"));
    Lido<QString> endereco = co_await lerParaTela(std::move(pedido));
    if (!endereco) {
        HostAvisos::instancia().mostrar(endereco.erro, HostAvisos::duracaoPadrao);
        co_return;
    }
    // On the TV the condition stops at `ehTv`, so no browser is tried and the dialog follows
    // directly.
    if (!globais().ehTv && co_await abrirSite(*endereco.valor))
        co_return;
    // `de` is a reference held across the waits above: its page may have been destroyed or left
    // the stack meanwhile.
    if (!vivo || !de.naPilha())
        co_return;
    QVariantMap propriedades;
    propriedades.insert(QStringLiteral("url"), *endereco.valor);
    QCoro::Task<std::optional<QVariant>> dialogo = de.abrirDialogo(QStringLiteral("dialogoPainel"), std::move(propriedades));
    co_await std::move(dialogo);
}

AccountScreenState::AccountScreenState(QObject* parent) : EstadoTela(parent) {}

AccountScreenState::~AccountScreenState() = default;

void AccountScreenState::iniciar(const AccountScreen&)
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    carregar();
    m_versao = host::versaoAplicacao();
    // `carregar` has already emitted, before the version was set, so QML needs this second signal
    // to read it.
    emit mudou();
    if (globais().ehTv) {
        gerarQr();
        m_alarme = relogio().criarAlarme();
        connect(m_alarme.get(), &Alarme::disparou, this, &AccountScreenState::gerarQr);
        // The alarm first fires after 540 s, which is why `gerarQr` is also called directly above.
        // Renewing at 540 s leaves 60 s of the address's 600 s validity.
        m_alarme->iniciar(kRenovacaoQr, true);
    }
}

QString AccountScreenState::inicial() const
{
    const QString u = usuario();
    return u.isEmpty() ? QStringLiteral("?") : u.left(1).toUpper();
}

QString AccountScreenState::membroDesde() const
{
    return m_conta && m_conta->membroDesde ? dataBr(*m_conta->membroDesde) : QString();
}

void AccountScreenState::carregar()
{
    semEsperar(lerConta());
}

QCoro::Task<void> AccountScreenState::lerConta()
{
    m_carregando = true;
    m_erro.clear();
    emit mudou();
    auto vivo = guardar(this);
    Lido<AccountInfo> conta = co_await lerParaTela(TelvioApi::account());
    if (!vivo)
        co_return;
    // On failure `m_conta` is left as it was, so a failed reload shows the error while the earlier
    // account data stays available.
    m_erro = conta.erro;
    if (conta)
        m_conta = std::move(conta.valor);
    m_carregando = false;
    emit mudou();
}

void AccountScreenState::gerarQr()
{
    semEsperar(renovarQr());
}

QCoro::Task<void> AccountScreenState::renovarQr()
{
    auto vivo = guardar(this);
    std::optional<QString> endereco;
    try {
        endereco = co_await TelvioApi::webLink(QStringLiteral("painel"));
    } catch (...) {
        endereco.reset();
    }
    if (!vivo)
        co_return;
    // A failed renewal keeps the code on screen: it stays valid for a while.
    if (endereco)
        m_linkQr = *endereco;
    // May be true while `m_linkQr` still holds the earlier address.
    m_qrFalhou = !endereco;
    emit mudou();
}

void AccountScreenState::sair()
{
    semEsperar(encerrarSessao());
}

QCoro::Task<void> AccountScreenState::encerrarSessao()
{
    auto vivo = guardar(this);
    co_await TelvioApi::logout();
    if (vivo)
        irParaAtivacao(navegacao());
}

void AccountScreenState::abrirPainel()
{
    if (Navegacao* de = navegacao())
        semEsperar(abrirNoPainel(*de));
}

} // namespace telvio
