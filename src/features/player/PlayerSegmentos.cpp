// The player's intro and credits segments, the next-episode countdown, the
// hand-over to the next episode's player and the transient notice.
#include "features/player/PlayerScreen.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "motor/MotorMpv.h"

#include <QQuickItem>
#include <cmath>

namespace telvio {

namespace {

using std::chrono::microseconds;

// Stops an alarm and lets it go once its own report has returned: the
// report may be what got here.
void soltar(std::unique_ptr<Alarme>& alarme)
{
    if (!alarme)
        return;
    alarme->parar();
    alarme.release()->deleteLater();
}

microseconds emMicros(double segundos)
{
    return microseconds(std::llround(segundos * 1e6));
}

} // namespace

std::optional<JfSegment> PlayerScreenState::segmentoMostrado() const
{
    const std::optional<int> i = m_pulando ? m_pulando : m_segmentoAtual;
    if (!i)
        return std::nullopt;
    return m_segmentos.value(*i);
}

bool PlayerScreenState::pilulaVisivel() const
{
    if (m_contagem || m_aindaAssistindo || m_saindo)
        return false;
    if (m_pulando)
        return true;
    return m_segmentoAtual && (m_segmentos.value(*m_segmentoAtual).isIntro() || !m_proximo);
}

QString PlayerScreenState::pilulaTitulo() const
{
    const std::optional<JfSegment> s = segmentoMostrado();
    if (!s)
        return {};
    if (!m_pulando)
        return s->isIntro() ? QStringLiteral("Pular abertura") : QStringLiteral("Pular créditos");
    return s->isIntro() ? QStringLiteral("Pulando abertura") : QStringLiteral("Próximo episódio");
}

QString PlayerScreenState::pilulaDica() const
{
    const std::optional<JfSegment> s = segmentoMostrado();
    if (!s || !m_pulando)
        return {};
    return s->isIntro() ? QStringLiteral("Toque para pular agora") : QStringLiteral("Toque para assistir agora");
}

QString PlayerScreenState::pilulaFechar() const
{
    const std::optional<JfSegment> s = segmentoMostrado();
    if (!s || !m_pulando)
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
    if (!mostrada())
        return;
    const microseconds p = emMicros(segundos);
    std::optional<int> achado;
    for (int i = 0; i < m_segmentos.size(); ++i) {
        if (m_segmentos[i].contains(p)) {
            achado = i;
            break;
        }
    }
    if (achado && !m_segmentosTratados.contains(*achado)) {
        const JfSegment& s = m_segmentos[*achado];
        if (s.isIntro() || !m_proximo) {
            if (s.isIntro() && m_autoPularAbertura) {
                m_segmentosTratados.insert(*achado);
                iniciarPulo(*achado);
            }
        } else if (!m_aindaAssistindo && !m_contagem && !m_saindo) {
            m_segmentosTratados.insert(*achado);
            iniciarPulo(*achado, m_autoPularCreditos ? 5 : 10);
        }
    }
    if (achado != m_segmentoAtual) {
        m_segmentoAtual = achado;
        emit camadasMudaram();
    }
}

void PlayerScreenState::iniciarPulo(int indice, int segundos)
{
    m_pulando = indice;
    m_puloRestante = segundos;
    m_puloTotal = segundos;
    emit camadasMudaram();
    m_puloTimer = relogio().criarAlarme();
    connect(m_puloTimer.get(), &Alarme::disparou, this, &PlayerScreenState::tickPulo);
    m_puloTimer->iniciar(std::chrono::seconds(1), true);
}

void PlayerScreenState::tickPulo()
{
    if (!mostrada() || !m_pulando || !m_player) {
        cancelarPulo();
        return;
    }
    const int indice = *m_pulando;
    if (!m_segmentos.value(indice).contains(emMicros(m_player->posicao()))) {
        cancelarPulo();
        return;
    }
    const int r = m_puloRestante.value_or(1) - 1;
    if (r > 0) {
        m_puloRestante = r;
        emit camadasMudaram();
        return;
    }
    cancelarPulo();
    pularSegmentoIndice(indice, true);
}

void PlayerScreenState::cancelarPulo()
{
    soltar(m_puloTimer);
    if (mostrada() && m_pulando) {
        m_pulando.reset();
        m_puloRestante.reset();
        emit camadasMudaram();
    }
}

void PlayerScreenState::pularSegmento()
{
    const std::optional<int> i = m_pulando ? m_pulando : m_segmentoAtual;
    if (i)
        pularSegmentoIndice(*i, false);
}

void PlayerScreenState::pularSegmentoIndice(int indice, bool automatico)
{
    cancelarPulo();
    if (!mostrada() || !m_player || indice < 0 || indice >= m_segmentos.size())
        return;
    const JfSegment s = m_segmentos[indice];
    if (s.isIntro() || !m_proximo) {
        const double duracao = m_player->duracao();
        if (!s.isIntro() && duracao > 0 && s.end >= emMicros(duracao) - std::chrono::seconds(10)) {
            sair();
            return;
        }
        m_player->buscar(std::chrono::duration<double>(s.end).count());
        m_segmentoAtual.reset();
        emit camadasMudaram();
        if (automatico && s.isIntro())
            mostrarAviso(QStringLiteral("Abertura pulada"));
        return;
    }
    if (!automatico) {
        tocarProximoEpisodio(false);
    } else if (m_args.seguidos + 1 < maximoSeguidos) {
        tocarProximoEpisodio(true);
    } else {
        m_player->pausar();
        m_aindaAssistindo = true;
        emit camadasMudaram();
    }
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
    if (!mostrada() || m_saindo)
        return;
    if (!m_proximo) {
        if (!m_args.filePath)
            sair();
        return;
    }
    if (!m_contagem && !m_aindaAssistindo)
        iniciarContagemProximo();
}

void PlayerScreenState::iniciarContagemProximo()
{
    m_contagem = 5;
    emit camadasMudaram();
    m_contagemTimer = relogio().criarAlarme();
    connect(m_contagemTimer.get(), &Alarme::disparou, this, &PlayerScreenState::tickContagem);
    m_contagemTimer->iniciar(std::chrono::seconds(1), true);
}

void PlayerScreenState::tickContagem()
{
    if (!mostrada())
        return;
    const int b = m_contagem.value_or(0);
    if (b > 1) {
        m_contagem = b - 1;
        emit camadasMudaram();
        return;
    }
    if (m_contagemTimer)
        m_contagemTimer->parar();
    if (m_args.seguidos + 1 < maximoSeguidos) {
        tocarProximoEpisodio(true);
    } else {
        m_contagem.reset();
        m_aindaAssistindo = true;
        emit camadasMudaram();
    }
}

void PlayerScreenState::cancelarContagem()
{
    if (m_contagemTimer)
        m_contagemTimer->parar();
    m_contagem.reset();
    emit camadasMudaram();
}

void PlayerScreenState::continuarAssistindo()
{
    m_aindaAssistindo = false;
    emit camadasMudaram();
    tocarProximoEpisodio(false);
}

void PlayerScreenState::tocarProximoEpisodio(bool automatico)
{
    if (!m_proximo || !mostrada() || m_saindo || !navegacao())
        return;
    m_saindo = true;
    if (m_contagemTimer)
        m_contagemTimer->parar();
    cancelarPulo();
    emit camadasMudaram();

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
    soltar(m_puloTimer);
    soltar(m_contagemTimer);
    soltar(m_avisoTimer);
    soltar(m_statsTimer);
    soltar(m_controlesTimer);
}

} // namespace telvio
