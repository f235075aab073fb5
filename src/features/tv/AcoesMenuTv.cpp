/*
 * Links the entry names sent by the menu to the callbacks its home supplied. rodar finds the
 * callback by name and calls it if set; the library chooser is the exception, since it opens a
 * dialog over the home's page and calls back later.
 */
#include "features/tv/AcoesMenuTv.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/SemEsperar.h"
#include "features/tv/MostrarBibliotecasTv.h"
#include "features/tv/TvMenuGlobal.h"

#include <QPointer>

namespace telvio {
namespace {

void chamar(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

AcoesMenuTv::AcoesMenuTv(Campos campos, QObject* parent) : QObject(parent), m_campos(std::move(campos)) {}

// The page is asked for on every call and not stored, so callers must check for null each time.
Navegacao* AcoesMenuTv::navegacao() const
{
    return m_campos.navegacao ? m_campos.navegacao() : nullptr;
}

void AcoesMenuTv::voltarAoInicio() const
{
    if (Navegacao* de = navegacao())
        de->fecharAcima();
}

bool AcoesMenuTv::rodar(const QString& campo, const QVariant& argumento)
{
    if (campo == QLatin1String("abrirBusca"))
        chamar(m_campos.abrirBusca);
    else if (campo == QLatin1String("abrirMinhaLista"))
        chamar(m_campos.abrirMinhaLista);
    else if (campo == QLatin1String("abrirBiblioteca")) {
        // An argument that does not convert to a library opens nothing, yet the name still counts
        // as known.
        const std::optional<JfItem> biblioteca = TvMenuGlobal::bibliotecaDeQml(argumento);
        if (biblioteca && m_campos.abrirBiblioteca)
            m_campos.abrirBiblioteca(*biblioteca);
    } else if (campo == QLatin1String("escolherBiblioteca")) {
        Navegacao* de = navegacao();
        if (!de)
            return true;
        // The chooser answers later: the choice goes to this record only
        // while it lives, and so while its home does.
        semEsperar(mostrarBibliotecasTv(*de, TvMenuGlobal::bibliotecasDeQml(argumento),
                                        [acoes = QPointer<const AcoesMenuTv>(this)](const JfItem& b) {
                                            if (acoes && acoes->m_campos.abrirBiblioteca)
                                                acoes->m_campos.abrirBiblioteca(b);
                                        }));
    } else if (campo == QLatin1String("abrirDownloads"))
        chamar(m_campos.abrirDownloads);
    else if (campo == QLatin1String("abrirConta"))
        chamar(m_campos.abrirConta);
    else if (campo == QLatin1String("abrirConfiguracoes"))
        chamar(m_campos.abrirConfiguracoes);
    else if (campo == QLatin1String("trocarPerfil"))
        chamar(m_campos.trocarPerfil);
    else if (campo == QLatin1String("gerenciarPerfis"))
        chamar(m_campos.gerenciarPerfis);
    else if (campo == QLatin1String("sair"))
        chamar(m_campos.sair);
    else
        return false;
    // True means the name was recognised, not that something ran: an empty callback or a missing
    // home page also ends in true.
    return true;
}

} // namespace telvio
