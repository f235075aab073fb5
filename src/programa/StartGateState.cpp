/*
 * Decides what the start page shows from two independent tasks, the token read and the update
 * check. Each stores its answer in the gate's fields and then announces a change, upon which the
 * view reads the screen to show again. The screen is derived from those fields on each call rather
 * than stored, so the answers may arrive in either order.
 */
#include "programa/StartGateState.h"

#include "app/inicio/FontesPortao.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "features/auth/AtivarScreen.h"
#include "features/home/HomeScreen.h"
#include "programa/UpdateScreenState.h"

#include <QLoggingCategory>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcPortao, "telvio.portao")
}

StartGateState::StartGateState(QObject* parent) : EstadoTela(parent) {}

StartGateState::~StartGateState() = default;

StartGateState::Tela StartGateState::tela() const
{
    // An accepted offer wins even before the token is read. A skip leaves the offer stored and
    // only sets the flag, so the token then decides again.
    if (m_update && !m_pulou)
        return Tela::Atualizacao;
    if (!m_tokenLido)
        return Tela::Logo;
    return m_token ? Tela::Home : Tela::Ativar;
}

QVariantMap StartGateState::atualizacao() const
{
    return m_update ? m_update->paraQml() : QVariantMap{};
}

void StartGateState::anunciar()
{
    // The start-up benchmark reads this trace.
    qCDebug(lcPortao) << "the gate shows" << tela();
    emit mudou();
}

void StartGateState::iniciar()
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    semEsperar(lerToken());
    // Set before the check starts, because the check measures its delay from this moment.
    m_inicio = relogio().agoraMs();
    semEsperar(verificarAtualizacao());
}

void StartGateState::pular()
{
    if (m_pulou || !m_update)
        return;
    m_pulou = true;
    anunciar();
}

void StartGateState::iniciarConteudo(QQuickItem* conteudo)
{
    // Each attempt depends on the type of the content, not on tela(). After a skip the offer is
    // still stored, so the activation and home screens must remain reachable from here.
    if (m_update && iniciarTela<UpdateScreenState>(conteudo, UpdateScreen{*m_update}))
        return;
    if (!iniciarTela<AtivarScreenState>(conteudo, AtivarScreen{}))
        iniciarTela<HomeScreenState>(conteudo, HomeScreen{});
}

QCoro::Task<void> StartGateState::lerToken()
{
    auto vivo = guardar(this);
    std::optional<QString> token;
    try {
        token = co_await leituraToken()();
    } catch (const std::exception& e) {
        // Nothing to sign in with: the same as no token, never the logo for ever.
        qCWarning(lcPortao) << "the stored sign-in token could not be read:" << e.what();
    } catch (...) {
        qCWarning(lcPortao) << "the stored sign-in token could not be read";
    }
    // The gate may have been destroyed during the wait; no member may be touched before this test.
    if (!vivo)
        co_return;
    m_token = token;
    m_tokenLido = true;
    anunciar();
}

QCoro::Task<void> StartGateState::verificarAtualizacao()
{
    auto vivo = guardar(this);
    std::optional<UpdateInfo> oferta;
    try {
        oferta = co_await verificacaoAtualizacao()();
    } catch (...) {
    }
    if (!vivo || !oferta || m_update)
        co_return;
    // With the limit of 4000 ms, an optional offer arriving at 4000 is still shown and one at 4001
    // is dropped. A failed check leaves no offer and has already returned above.
    if (!oferta->obrigatoria && relogio().agoraMs() - m_inicio > janelaOpcionalMs)
        co_return;
    // Shown in place of the gate's content: close what lies above the gate
    // first, or the user would not see it.
    if (oferta->obrigatoria && navegacao())
        navegacao()->fecharAcima();
    m_update = std::move(oferta);
    anunciar();
}

} // namespace telvio
