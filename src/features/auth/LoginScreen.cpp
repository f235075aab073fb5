/*
 * Signs the user in by e-mail in two steps held in `m_etapa`. The public methods check the input
 * and the busy flag, then start a coroutine that runs its backend request through `ocupadoCom`,
 * which owns the busy flag and the error text. A sent address moves the screen on to the code
 * step; an accepted code leads to the home screen.
 */
#include "LoginScreen.h"

#include "AtivarScreen.h"
#include "Rotas.h"
#include "app/navegacao/LerParaTela.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/TelvioApi.h"

namespace telvio {

QQuickItem* LoginScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<LoginScreenState>(de, nomeTela, *this);
}

void LoginScreenState::definirEmail(const QString& email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit mudou();
}

void LoginScreenState::definirCodigo(const QString& codigo)
{
    if (m_codigo == codigo)
        return;
    m_codigo = codigo;
    emit mudou();
}

void LoginScreenState::pedirCodigo()
{
    if (m_ocupado)
        return;
    const QString email = m_email.trimmed();
    if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
        m_erro = QStringLiteral("Digite um e-mail válido.");
        emit mudou();
        return;
    }
    semEsperar(enviarEmail(email));
}

void LoginScreenState::confirmarCodigo()
{
    if (m_ocupado)
        return;
    const QString codigo = m_codigo.trimmed();
    // The length is taken after trimming, so a pasted " 123456 " passes as 6 characters.
    if (codigo.size() != 6) {
        m_erro = QStringLiteral("O código tem 6 dígitos.");
        emit mudou();
        return;
    }
    semEsperar(verificar(m_email.trimmed(), codigo));
}

QCoro::Task<bool> LoginScreenState::ocupadoCom(QCoro::Task<void> pedido)
{
    // Set before the first wait, so a second press already finds the screen busy.
    m_ocupado = true;
    m_erro.clear();
    emit mudou();
    auto vivo = guardar(this);
    const Lido<void> feito = co_await lerParaTela(std::move(pedido));
    // False here also means the screen is gone, so callers check their own guard before they read
    // the result or touch a field.
    if (!vivo)
        co_return false;
    m_erro = feito.erro;
    // No signal yet: the caller may still change the step, and QML then sees both changes at once.
    m_ocupado = false;
    co_return bool(feito);
}

QCoro::Task<void> LoginScreenState::enviarEmail(QString email)
{
    auto vivo = guardar(this);
    const bool enviado = co_await ocupadoCom(TelvioApi::loginStart(email));
    if (!vivo)
        co_return;
    if (enviado)
        m_etapa = Etapa::Codigo;
    emit mudou();
}

QCoro::Task<void> LoginScreenState::verificar(QString email, QString codigo)
{
    auto vivo = guardar(this);
    const bool entrou = co_await ocupadoCom(TelvioApi::loginVerify(email, codigo));
    if (!vivo)
        co_return;
    // Emitted before navigating, because the home screen takes this screen's place.
    emit mudou();
    if (entrou)
        irParaHome(navegacao());
}

void LoginScreenState::voltarAoEmail()
{
    if (m_ocupado)
        return;
    m_etapa = Etapa::Email;
    m_codigo.clear();
    m_erro.clear();
    emit mudou();
}

void LoginScreenState::voltar()
{
    // In the address step this does nothing.
    if (m_etapa == Etapa::Codigo)
        voltarAoEmail();
}

void LoginScreenState::usarAtivacao()
{
    Navegacao* de = navegacao();
    if (!de)
        return;
    if (QQuickItem* ativar = AtivarScreen{}.criar(*de))
        semEsperar(de->substituirPor(ativar));
}

} // namespace telvio
