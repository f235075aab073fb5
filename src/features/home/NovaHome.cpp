/*
 * Loads the profile for the desktop home's side menu and runs its "more" menu. Completing the QML
 * component starts the load, which fills m_perfil and signals the change; the menu then takes its
 * title from that profile and passes the picked option on to the home's own actions. Both
 * coroutines may resume after the object is gone, so they test their guard before touching members
 * again.
 */
#include "features/home/NovaHome.h"

#include "app/dialogos/PainelTv.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Perfis.h"
#include "features/home/HomeScreen.h"

namespace telvio {
std::optional<Perfil> perfilDoMenu(const std::optional<QString>& escolhido, const QList<Perfil>& perfis)
{
    // A pass of its own, so a main profile listed earlier can't win over the chosen one: with b
    // chosen from a (main) and b, it returns b; if b is no longer listed, a.
    for (const Perfil& p : perfis) {
        if (escolhido && p.id == *escolhido)
            return p;
    }
    for (const Perfil& p : perfis) {
        if (p.principal)
            return p;
    }
    return std::nullopt;
}

void NovaHomeState::componentComplete()
{
    semEsperar(carregarPerfil());
}

QCoro::Task<void> NovaHomeState::carregarPerfil()
{
    auto vivo = guardar(this);
    try {
        const std::optional<QString> escolhido = co_await Perfis::atual();
        const QList<Perfil> perfis = co_await Perfis::listar();
        if (!vivo)
            co_return;
        // Reached only when both calls succeeded, so a failure in either keeps the earlier
        // profile.
        m_perfil = perfilDoMenu(escolhido, perfis);
        emit mudou();
    } catch (...) {
        // The menu reads "Perfil" until a later home loads it.
    }
}

void NovaHomeState::menuMais()
{
    semEsperar(abrirMenuMais());
}

QCoro::Task<void> NovaHomeState::abrirMenuMais()
{
    auto vivo = guardar(this);
    Navegacao* de = navegacao();
    if (!m_home || !de)
        co_return;
    // Held across the wait, so the answer is looked up among the libraries that were offered even
    // if the model reloads meanwhile.
    const QList<JfItem> bibliotecas = m_home->bibliotecas()->linhas();
    QList<Opcao> linhas;
    // The prefix keeps library ids from colliding with the fixed keys, such as "conta".
    for (const JfItem& b : bibliotecas)
        linhas << Opcao{QStringLiteral("lib:") + b.id, iconeDaBiblioteca(b), b.name};
    linhas << Opcao{QStringLiteral("perfil"), QStringLiteral("switch_account"), QStringLiteral("Trocar perfil")}
           << Opcao{QStringLiteral("conta"), QStringLiteral("person"), QStringLiteral("Minha conta")}
           << Opcao{QStringLiteral("config"), QStringLiteral("settings"), QStringLiteral("Configurações")}
           << Opcao{QStringLiteral("sair"), QStringLiteral("logout"), QStringLiteral("Sair do Telvio+")};
    const QString titulo = m_perfil ? m_perfil->nome : QStringLiteral("Mais");
    const std::optional<QString> chave = co_await escolherOpcao(*de, titulo, linhas);
    // The guard comes first because reading m_home touches this object. The home may also have
    // gone during the wait, which clears its QPointer.
    if (!vivo || !chave || !m_home)
        co_return;
    if (chave->startsWith(QLatin1String("lib:"))) {
        for (const JfItem& b : bibliotecas) {
            if (QStringLiteral("lib:") + b.id == *chave) {
                m_home->abrirBiblioteca(QVariant::fromValue(b));
                break;
            }
        }
    } else if (*chave == QLatin1String("perfil")) {
        m_home->trocarPerfil();
    } else if (*chave == QLatin1String("conta")) {
        m_home->abrirConta();
    } else if (*chave == QLatin1String("config")) {
        m_home->abrirConfiguracoes();
    } else if (*chave == QLatin1String("sair")) {
        m_home->sair();
    }
}

} // namespace telvio
