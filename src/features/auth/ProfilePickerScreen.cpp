/*
 * Lists the account's profiles and lets the user enter, add, rename or remove one. `selecionar`
 * either enters the profile or, while `m_gerenciando` is set, opens its management dialogs.
 * Adding, renaming and removing all go through `mudarERecarregar`, which reads the whole list
 * again after a success instead of editing `m_perfis` in place. Dialogs and requests are awaited,
 * so the guard is checked after them before the screen is used again.
 */
#include "ProfilePickerScreen.h"

#include "Rotas.h"
#include "app/avisos/HostAvisos.h"
#include "app/dialogos/MostrarDialogoTv.h"
#include "app/dialogos/PainelTv.h"
#include "app/tema/Tema.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Erros.h"
#include "core/backend/MensagemDeErro.h"
#include "core/backend/Perfis.h"

#include <QVariantMap>

namespace telvio {

QQuickItem* ProfilePickerScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<ProfilePickerScreenState>(de, nomeTela, *this);
}

ProfilePickerScreenState::ProfilePickerScreenState(QObject* parent) : EstadoTela(parent) {}

void ProfilePickerScreenState::iniciar(const ProfilePickerScreen&)
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    carregar();
}

QVariantList ProfilePickerScreenState::perfisQml() const
{
    QVariantList lista;
    if (!m_perfis)
        return lista;
    for (const Perfil& p : *m_perfis) {
        QVariantMap m;
        m.insert(QStringLiteral("id"), p.id);
        m.insert(QStringLiteral("nome"), p.nome);
        m.insert(QStringLiteral("avatar"), p.avatar);
        m.insert(QStringLiteral("principal"), p.principal);
        m.insert(QStringLiteral("cor"), corDoPerfil(p.avatar));
        m.insert(QStringLiteral("inicial"), p.nome.isEmpty() ? QStringLiteral("?") : p.nome.left(1).toUpper());
        lista.append(m);
    }
    return lista;
}

void ProfilePickerScreenState::definirGerenciando(bool sim)
{
    if (m_gerenciando == sim)
        return;
    m_gerenciando = sim;
    emit mudou();
}

int ProfilePickerScreenState::avatarNovo() const
{
    // The number of profiles picks the next avatar, wrapped to 0–11: 3 profiles give 3, 12 give 0.
    // Before a list has loaded the result is 1.
    return (m_perfis ? int(m_perfis->size()) : 1) % 12;
}

bool ProfilePickerScreenState::voltar()
{
    // The result tells the caller whether back was used up here: true when it only left managing
    // mode, false when there was nothing to leave.
    if (!m_gerenciando)
        return false;
    definirGerenciando(false);
    return true;
}

void ProfilePickerScreenState::carregar()
{
    semEsperar(recarregar());
}

QCoro::Task<void> ProfilePickerScreenState::recarregar()
{
    m_erro.clear();
    emit mudou();
    auto vivo = guardar(this);
    std::optional<QList<Perfil>> lista;
    std::exception_ptr falha;
    try {
        lista = co_await Perfis::listar();
    } catch (...) {
        // Kept for after the guard check, since handling it reads the navigation and writes fields
        // of this screen.
        falha = std::current_exception();
    }
    if (!vivo)
        co_return;
    // The sign-in is gone (the listing has signed out): "Tentar de novo"
    // would ask with no token, so the user signs in again instead.
    if (sessaoExpirada(falha)) {
        irParaAtivacao(navegacao());
        co_return;
    }
    // A failure without a text of its own shows the general connection message. The list loaded
    // earlier, if any, stays in `m_perfis`.
    m_erro = lista ? QString() : mensagemDeErro(falha).value_or(kFalhaDeConexao);
    if (lista)
        m_perfis = std::move(lista);
    emit mudou();
}

void ProfilePickerScreenState::selecionar(int indice)
{
    // Covers a choice made before the list has loaded as well as an index outside it.
    if (!m_perfis || indice < 0 || indice >= m_perfis->size())
        return;
    // A copy, because a reload may replace `m_perfis` while the coroutine below is still waiting.
    const Perfil perfil = m_perfis->at(indice);
    if (m_gerenciando)
        semEsperar(gerenciar(perfil));
    else
        semEsperar(entrar(perfil));
}

QCoro::Task<void> ProfilePickerScreenState::entrar(Perfil perfil)
{
    auto vivo = guardar(this);
    // A failure here is not caught: the home is not opened and the error goes to the report.
    co_await Perfis::escolher(perfil.id);
    if (vivo)
        irParaHome(navegacao());
}

void ProfilePickerScreenState::adicionar()
{
    semEsperar(criarPerfil());
}

// Awaits a change to the profiles, then reloads the list. On failure the list stays as it is and a
// notice appears, but only when the error has a text for the user.
QCoro::Task<void> ProfilePickerScreenState::mudarERecarregar(QCoro::Task<void> mudanca)
{
    auto vivo = guardar(this);
    std::exception_ptr erro;
    try {
        co_await std::move(mudanca);
    } catch (...) {
        erro = std::current_exception();
    }
    if (!vivo)
        co_return;
    if (!erro) {
        co_await recarregar();
        co_return;
    }
    if (const auto texto = mensagemDeErro(erro))
        HostAvisos::instancia().mostrar(*texto, HostAvisos::duracaoPadrao);
}

QCoro::Task<void> ProfilePickerScreenState::criarPerfil()
{
    auto vivo = guardar(this);
    const std::optional<QString> nome = co_await pedirNome(QStringLiteral("Novo perfil"));
    if (!nome || !vivo)
        co_return;
    // The avatar is worked out after the dialog closes, so it follows the list as it stands then.
    co_await mudarERecarregar(Perfis::criar(*nome, avatarNovo()));
}

QCoro::Task<void> ProfilePickerScreenState::gerenciar(Perfil perfil)
{
    Navegacao* de = navegacao();
    if (!de)
        co_return;
    auto vivo = guardar(this);
    // Renaming is preset because the main profile skips the menu: its name dialog opens at once
    // and removal is never offered for it.
    std::optional<QString> acao = QStringLiteral("renomear");
    if (!perfil.principal) {
        const QList<Opcao> opcoes{
            {QStringLiteral("renomear"), QStringLiteral("edit"), QStringLiteral("Renomear")},
            {QStringLiteral("remover"), QStringLiteral("delete"), QStringLiteral("Remover")}};
        acao = co_await escolherOpcao(*de, perfil.nome, opcoes);
    }
    if (!acao || !vivo)
        co_return;
    if (*acao == QLatin1String("renomear")) {
        const std::optional<QString> nome = co_await pedirNome(QStringLiteral("Renomear perfil"), perfil.nome);
        if (!nome || !vivo)
            co_return;
        co_await mudarERecarregar(Perfis::renomear(perfil.id, *nome));
        co_return;
    }
    // Only removal is left at this point. The navigation is read again because the menu was
    // awaited since `de` was obtained.
    Navegacao* agora = navegacao();
    if (!agora)
        co_return;
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), QStringLiteral("Remover \"") + perfil.nome + QStringLiteral("\"?"));
    const std::optional<QVariant> sim = co_await mostrarDialogoTv(*agora, QStringLiteral("dialogoRemoverPerfil"), p);
    // Removal needs an explicit yes: a dialog closed without an answer counts the same as a no.
    if (!vivo || !sim || !sim->toBool())
        co_return;
    co_await mudarERecarregar(Perfis::remover(perfil.id));
}

// Asks for a name and returns it trimmed, "  Ana " as "Ana". A dismissed dialog, an empty text and
// one of spaces alone all give none, which the callers treat as a cancellation.
QCoro::Task<std::optional<QString>> ProfilePickerScreenState::pedirNome(QString titulo, QString inicial)
{
    Navegacao* de = navegacao();
    if (!de)
        co_return std::nullopt;
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), titulo);
    p.insert(QStringLiteral("descricao"),
             globais().ehTv ? QStringLiteral("Use o teclado da TV para digitar o nome.") : QString());
    p.insert(QStringLiteral("inicial"), inicial);
    const std::optional<QVariant> resposta = co_await mostrarDialogoTv(*de, QStringLiteral("dialogoNomePerfil"), p);
    const QString nome = resposta ? resposta->toString().trimmed() : QString();
    if (nome.isEmpty())
        co_return std::nullopt;
    co_return nome;
}

} // namespace telvio
