// What the desktop player does with its segment and next-episode rules: the
// skip pill's texts, the hand-over to the next episode's player (which
// replaces this page at once) and the transient notice.
#include "features/player/PlayerScreen.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "features/player/RegrasSegmentos.h"
#include "features/player/SoltarAlarme.h"
#include "motor/MotorMpv.h"

#include <QQuickItem>
#include <cmath>

namespace telvio {

namespace {

using std::chrono::microseconds;

microseconds emMicros(double segundos)
{
    return microseconds(std::llround(segundos * 1e6));
}

} // namespace

void PlayerScreenState::ligarRegras()
{
    connect(&m_regras, &RegrasSegmentos::mudou, this, &PlayerScreenState::camadasMudaram);
    connect(&m_regras, &RegrasSegmentos::buscarPedido, this, [this](microseconds para) {
        if (m_player)
            m_player->buscar(std::chrono::duration<double>(para).count());
    });
    connect(&m_regras, &RegrasSegmentos::fecharPedido, this, &PlayerScreenState::sair);
    connect(&m_regras, &RegrasSegmentos::proximoPedido, this, &PlayerScreenState::tocarProximoEpisodio);
    connect(&m_regras, &RegrasSegmentos::pausaPedida, this, [this] {
        if (m_player)
            m_player->pausar();
    });
    connect(&m_regras, &RegrasSegmentos::aberturaPulada, this,
            [this] { mostrarAviso(QStringLiteral("Abertura pulada")); });
    // A downloaded file stays open at its end.
    connect(&m_regras, &RegrasSegmentos::fimSemProximo, this, [this] {
        if (!m_args.filePath)
            sair();
    });
}

std::optional<JfSegment> PlayerScreenState::segmentoMostrado() const
{
    return m_regras.pulando() ? m_regras.pulando() : m_regras.segmentoAtual();
}

bool PlayerScreenState::pilulaVisivel() const
{
    if (m_regras.contagem() || m_regras.aindaAssistindo() || m_regras.trocando())
        return false;
    return m_regras.pulando() || m_regras.segmentoPulavel();
}

QString PlayerScreenState::pilulaTitulo() const
{
    const std::optional<JfSegment> s = segmentoMostrado();
    if (!s)
        return {};
    if (!m_regras.pulando())
        return s->isIntro() ? QStringLiteral("Pular abertura") : QStringLiteral("Pular créditos");
    return s->isIntro() ? QStringLiteral("Pulando abertura") : QStringLiteral("Próximo episódio");
}

QString PlayerScreenState::pilulaDica() const
{
    const std::optional<JfSegment> s = segmentoMostrado();
    if (!s || !m_regras.pulando())
        return {};
    return s->isIntro() ? QStringLiteral("Toque para pular agora") : QStringLiteral("Toque para assistir agora");
}

QString PlayerScreenState::pilulaFechar() const
{
    const std::optional<JfSegment> s = segmentoMostrado();
    if (!s || !m_regras.pulando())
        return {};
    return s->isIntro() ? QStringLiteral("Assistir") : QStringLiteral("Ficar nos créditos");
}

QString PlayerScreenState::proximoRotulo() const
{
    if (!m_proximo)
        return {};
    const QString numero = m_proximo->indexNumber ? QString::number(*m_proximo->indexNumber) : QStringLiteral("?");
    return QStringLiteral("E") + numero + QStringLiteral(" · ") + m_proximo->name;
}

void PlayerScreenState::aoPosicao(double segundos)
{
    if (!mostrada() || !m_player)
        return;
    m_regras.definirDuracao(emMicros(m_player->duracao()));
    m_regras.aoPosicao(emMicros(segundos));
}

void PlayerScreenState::pularSegmento()
{
    if (!mostrada())
        return;
    if (m_player)
        m_regras.definirDuracao(emMicros(m_player->duracao()));
    m_regras.pular();
}

void PlayerScreenState::cancelarPulo()
{
    m_regras.cancelarPulo();
}

void PlayerScreenState::mostrarAviso(const QString& texto)
{
    if (!mostrada())
        return;
    m_aviso = texto;
    emit camadasMudaram();
    m_avisoTimer = relogio().criarAlarme();
    connect(m_avisoTimer.get(), &Alarme::disparou, this, [this] {
        if (!mostrada())
            return;
        m_aviso.clear();
        emit camadasMudaram();
    });
    m_avisoTimer->iniciar(duracaoAviso, false);
}

void PlayerScreenState::aoFimDoArquivo()
{
    if (mostrada())
        m_regras.aoFim();
}

void PlayerScreenState::cancelarContagem()
{
    m_regras.cancelarContagem();
}

void PlayerScreenState::continuarAssistindo()
{
    m_regras.continuarAssistindo();
}

void PlayerScreenState::tocarProximoEpisodio(bool automatico)
{
    if (!m_proximo || !mostrada() || !navegacao() || !m_regras.comecarTroca())
        return;

    PlayerScreen proximo;
    proximo.client = m_args.client;
    proximo.item = *m_proximo;
    proximo.sourceId = m_proximo->versaoNaQualidade(m_args.item.versao4k(m_args.sourceId));
    proximo.seguidos = automatico ? m_args.seguidos + 1 : 0;
    QQuickItem* pagina = proximo.criar(*navegacao());
    if (!pagina) {
        // This page has already stopped being a player: it leaves as if it
        // had been replaced, and the page below says why nothing plays.
        HostAvisos& avisos = HostAvisos::instancia();
        sair();
        avisos.mostrar(mensagemFalha, HostAvisos::duracaoPadrao);
        return;
    }
    semEsperar(navegacao()->substituirPor(pagina));
}

void PlayerScreenState::sair()
{
    if (navegacao())
        navegacao()->fechar();
}

void PlayerScreenState::pararDeEsperar()
{
    m_regras.encerrar();
    soltarAlarme(m_avisoTimer);
    soltarAlarme(m_statsTimer);
    soltarAlarme(m_controlesTimer);
}

} // namespace telvio
