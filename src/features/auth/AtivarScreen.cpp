#include "AtivarScreen.h"

#include "AbrirSite.h"
#include "LoginScreen.h"
#include "Rotas.h"
#include "app/avisos/HostAvisos.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/EnderecoServico.h"
#include "core/backend/Erros.h"
#include "core/backend/TelvioApi.h"
#include "core/net/Http.h"

#include <algorithm>
#include <chrono>

namespace telvio {
namespace {

// The web host as a user types it: name, and the port when it is not https's own.
QString hostVisivel()
{
    const QUrl servico = enderecoServico();
    const int porta = servico.port();
    QString host = servico.host();
    if (porta > 0 && porta != 443)
        host += QLatin1Char(':') + QString::number(porta);
    return host;
}

} // namespace

QQuickItem* AtivarScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<AtivarScreenState>(de, nomeTela, *this);
}

QString linkAtivacao(const QString& codigo)
{
    return QStringLiteral("https://") + hostVisivel() + QStringLiteral("/ativar?")
        + net::codificarConsulta({{QStringLiteral("codigo"), codigo}});
}

QString enderecoAtivacao()
{
    return hostVisivel() + QStringLiteral("/ativar");
}

QString codigoEspacado(const QString& codigo)
{
    QString texto;
    for (QChar c : codigo) {
        if (!texto.isEmpty())
            texto += QLatin1Char(' ');
        texto += c;
    }
    return texto;
}

AtivarScreenState::AtivarScreenState(QObject* parent) : EstadoTela(parent) {}

AtivarScreenState::~AtivarScreenState()
{
    // Whatever is still waiting belongs to a screen that is gone.
    ++m_geracao;
}

void AtivarScreenState::iniciar(const AtivarScreen&)
{
    if (m_iniciado)
        return;
    m_iniciado = true;
    novoCodigo();
}

void AtivarScreenState::novoCodigo()
{
    semEsperar(pedirCodigo());
}

QCoro::Task<void> AtivarScreenState::pedirCodigo()
{
    m_alarme.reset();
    const int geracao = ++m_geracao;
    m_codigo.clear();
    m_erro.clear();
    emit mudou();

    auto vivo = guardar(this);
    std::optional<CodigoAtivacao> resposta;
    try {
        resposta = co_await TelvioApi::deviceStart();
    } catch (...) {
        resposta.reset();
    }
    if (!vivo)
        co_return;
    // Whatever failed, the backend's own refusal included, the user reads one
    // text. A request a newer one replaced still tells of the connection the
    // newer one goes over, so its failure shows too.
    if (!resposta || resposta->codigo.isEmpty()) {
        m_erro = kSemConexao;
        emit mudou();
        co_return;
    }
    // A superseded code is not the one the newer request will bring.
    if (geracao != m_geracao)
        co_return;
    m_codigo = resposta->codigo;
    emit mudou();
    agendarConsulta(m_codigo, geracao, std::clamp(resposta->intervaloSegundos, 1, 60));
}

void AtivarScreenState::agendarConsulta(const QString& codigo, int geracao, int intervaloSegundos)
{
    m_alarme = alarmeUnico(std::chrono::seconds(intervaloSegundos));
    connect(m_alarme.get(), &Alarme::disparou, this, [this, codigo, geracao, intervaloSegundos] {
        semEsperar(consultar(codigo, geracao, intervaloSegundos));
    });
}

QCoro::Task<void> AtivarScreenState::consultar(QString codigo, int geracao, int intervaloSegundos)
{
    if (!vale(geracao))
        co_return;
    auto vivo = guardar(this);
    enum class Desfecho { Ativado, Pendente, Expirado, Falhou } desfecho = Desfecho::Falhou;
    try {
        desfecho = co_await TelvioApi::devicePoll(codigo) ? Desfecho::Ativado : Desfecho::Pendente;
    } catch (const TelvioApiException&) {
        desfecho = Desfecho::Expirado;
    } catch (...) {
        desfecho = Desfecho::Falhou;
    }
    if (!vivo || !vale(geracao))
        co_return;
    switch (desfecho) {
    case Desfecho::Ativado:
        m_concluido = true;
        m_alarme.reset();
        irParaHome(navegacao());
        break;
    case Desfecho::Expirado:
        novoCodigo();
        break;
    case Desfecho::Pendente:
    case Desfecho::Falhou:
        // Not yet, or no answer: the same code again after the same wait.
        agendarConsulta(codigo, geracao, intervaloSegundos);
        break;
    }
}

void AtivarScreenState::abrirAqui()
{
    semEsperar(abrirNoSite());
}

QCoro::Task<void> AtivarScreenState::abrirNoSite()
{
    if (m_codigo.isEmpty())
        co_return;
    auto vivo = guardar(this);
    const bool abriu = co_await abrirSite(linkAtivacao(m_codigo));
    if (!abriu && vivo)
        HostAvisos::instancia().mostrar(QStringLiteral("Não consegui abrir o navegador. Abra ") + enderecoAtivacao()
                                            + QStringLiteral(" e digite o código."),
                                        std::chrono::seconds(4));
}

void AtivarScreenState::usarEmail()
{
    Navegacao* de = navegacao();
    if (!de)
        return;
    if (QQuickItem* login = LoginScreen{}.criar(*de))
        semEsperar(de->substituirPor(login));
}

} // namespace telvio
