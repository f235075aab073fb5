/*
 * Runs the update and reports its progress and errors to the view. Each attempt goes through
 * atualizar(), which starts the installation task; a failure stores a text and clears the busy
 * flag, so that the user can try again.
 */
#include "programa/UpdateScreenState.h"

#include "app/inicio/FontesPortao.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/updater/Updater.h"

#include <QLoggingCategory>
#include <QPointer>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcTelaAtualizacao, "telvio.updater")
}

QQuickItem* UpdateScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<UpdateScreenState>(de, nomeTela, *this);
}

UpdateScreenState::UpdateScreenState(QObject* parent) : EstadoTela(parent) {}

UpdateScreenState::~UpdateScreenState() = default;

void UpdateScreenState::iniciar(const UpdateScreen& tela)
{
    // An attempt has already begun, so a repeated start must not replace the offer that it is
    // using.
    if (m_tentativas > 0)
        return;
    m_info = tela.info;
    emit mudou();
    atualizar();
}

void UpdateScreenState::atualizar()
{
    // One attempt at a time: a second request during a download is ignored, without counting as an
    // attempt.
    if (m_baixando)
        return;
    m_erro.clear();
    m_baixando = true;
    ++m_tentativas;
    emit mudou();
    semEsperar(tentar());
}

void UpdateScreenState::pular()
{
    if (podePular())
        emit pulou();
}

QCoro::Task<void> UpdateScreenState::tentar()
{
    auto vivo = guardar(this);
    // The progress callback holds its own weak pointer, so a report that comes after the screen is
    // destroyed does nothing.
    QPointer<UpdateScreenState> tela(this);
    const auto progresso = [tela](double fracao) {
        if (!tela)
            return;
        tela->m_progresso = fracao;
        emit tela->mudou();
    };
    QString erro;
    try {
        co_await instalacaoAtualizacao()(m_info, progresso);
        // The program ends on success; only a test's stand-in comes back.
        co_return;
    } catch (const AtualizacaoInvalida&) {
        // An invalid update gets its own text; the other failures share the general one.
        erro = textoInvalida;
    } catch (const std::exception& e) {
        qCWarning(lcTelaAtualizacao) << "the update failed:" << e.what();
        erro = textoFalha;
    } catch (...) {
        erro = textoFalha;
    }
    if (!vivo)
        co_return;
    // Cleared only on failure. Until then atualizar() refuses to start another attempt.
    m_baixando = false;
    m_erro = erro;
    emit mudou();
}

} // namespace telvio
