#include "features/player/RegrasSegmentos.h"

#include "core/async/Relogio.h"
#include "features/player/SoltarAlarme.h"

#include <algorithm>

namespace telvio {

namespace {

using std::chrono::microseconds;

bool mesmoSegmentoDasRegras(const std::optional<JfSegment>& a, const std::optional<JfSegment>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->type == b->type && a->start == b->start && a->end == b->end;
}

} // namespace

RegrasSegmentos::RegrasSegmentos(Fim fim, QObject* parent)
    : QObject(parent)
    , m_fim(fim)
{
}

RegrasSegmentos::~RegrasSegmentos() = default;

void RegrasSegmentos::definirPreferencias(bool autoPularAbertura, bool autoPularCreditos)
{
    m_autoPularAbertura = autoPularAbertura;
    m_autoPularCreditos = autoPularCreditos;
}

void RegrasSegmentos::definirSegmentos(QList<JfSegment> segmentos)
{
    m_segmentos = std::move(segmentos);
}

void RegrasSegmentos::definirProximoConhecido(bool conhecido)
{
    if (m_proximoConhecido == conhecido)
        return;
    m_proximoConhecido = conhecido;
    emit mudou();
}

bool RegrasSegmentos::segmentoPulavel() const
{
    return m_segmentoAtual && (m_segmentoAtual->isIntro() || !m_proximoConhecido);
}

bool RegrasSegmentos::tratado(const JfSegment& segmento) const
{
    return std::any_of(m_segmentosTratados.cbegin(), m_segmentosTratados.cend(),
                       [&](const JfSegment& t) { return mesmoSegmentoDasRegras(t, segmento); });
}

void RegrasSegmentos::aoPosicao(microseconds posicao)
{
    if (m_encerrado)
        return;
    m_posicao = posicao;
    std::optional<JfSegment> achado;
    for (const JfSegment& s : m_segmentos) {
        if (s.contains(posicao)) {
            achado = s;
            break;
        }
    }
    if (achado && !tratado(*achado)) {
        if (!achado->isIntro() && m_proximoConhecido) {
            // Credits lead to the next episode, unless something else already
            // speaks of it: its countdown, the pause, a switch under way. Not
            // marked then: a later reading may still start it.
            if (!m_aindaAssistindo && !m_contagem && !m_trocando) {
                m_segmentosTratados.append(*achado);
                iniciarPulo(*achado, m_autoPularCreditos ? puloCreditosAuto : puloCreditosManual);
            }
        } else if (achado->isIntro() && m_autoPularAbertura) {
            m_segmentosTratados.append(*achado);
            iniciarPulo(*achado, puloPadrao);
        }
    }
    if (!mesmoSegmentoDasRegras(achado, m_segmentoAtual)) {
        m_segmentoAtual = achado;
        emit mudou();
    }
}

void RegrasSegmentos::iniciarPulo(const JfSegment& segmento, int segundos)
{
    soltarAlarme(m_puloTimer);
    m_pulando = segmento;
    m_puloRestante = segundos;
    m_puloTotal = segundos;
    emit mudou();
    m_puloTimer = relogio().criarAlarme();
    connect(m_puloTimer.get(), &Alarme::disparou, this, &RegrasSegmentos::tickPulo);
    m_puloTimer->iniciar(passo, true);
}

void RegrasSegmentos::tickPulo()
{
    if (m_encerrado || !m_pulando) {
        soltarAlarme(m_puloTimer);
        return;
    }
    // Seeking out of the segment, or playing past it, calls the skip off.
    if (!m_pulando->contains(m_posicao)) {
        cancelarPulo();
        return;
    }
    const int restante = m_puloRestante.value_or(1) - 1;
    if (restante > 0) {
        m_puloRestante = restante;
        emit mudou();
        return;
    }
    const JfSegment segmento = *m_pulando;
    pularSegmento(segmento, true);
}

void RegrasSegmentos::cancelarPulo()
{
    soltarAlarme(m_puloTimer);
    // The segment stays handled: its countdown does not come back.
    if (!m_encerrado && m_pulando) {
        m_pulando.reset();
        m_puloRestante.reset();
        emit mudou();
    }
}

void RegrasSegmentos::pular()
{
    if (m_encerrado)
        return;
    if (m_pulando) {
        const JfSegment segmento = *m_pulando;
        pularSegmento(segmento, false);
    } else if (segmentoPulavel()) {
        pularSegmento(*m_segmentoAtual, false);
    }
}

void RegrasSegmentos::pularSegmento(JfSegment segmento, bool automatico)
{
    cancelarPulo();
    if (m_encerrado)
        return;
    if (segmento.isIntro() || !m_proximoConhecido) {
        if (!segmento.isIntro() && m_duracao > microseconds(0) && segmento.end >= m_duracao - margemDoFim) {
            emit fecharPedido();
            return;
        }
        emit buscarPedido(segmento.end);
        m_segmentoAtual.reset();
        emit mudou();
        if (automatico && segmento.isIntro())
            emit aberturaPulada();
        return;
    }
    if (!automatico) {
        emit proximoPedido(false);
    } else if (m_seguidos + 1 < seguidosMaximo) {
        emit proximoPedido(true);
    } else {
        // Nobody touched anything for a while: stop on the credits and ask.
        emit pausaPedida();
        perguntar();
    }
}

void RegrasSegmentos::perguntar()
{
    if (m_encerrado)
        return;
    m_contagem.reset();
    m_aindaAssistindo = true;
    emit mudou();
    emit perguntaFeita();
}

void RegrasSegmentos::aoFim()
{
    if (m_encerrado || m_trocando)
        return;
    if (m_fim == Fim::umaVez) {
        if (m_fimTratado)
            return;
        m_fimTratado = true;
    }
    if (!m_proximoConhecido) {
        emit fimSemProximo();
        return;
    }
    if (!m_contagem && !m_aindaAssistindo)
        iniciarContagem();
}

void RegrasSegmentos::iniciarContagem()
{
    // The video is over: nothing is left to skip, and a skip counting down
    // behind the card would start the next episode a second way.
    cancelarPulo();
    m_contagem = contagemProximo;
    emit mudou();
    emit contagemComecou();
    soltarAlarme(m_contagemTimer);
    m_contagemTimer = relogio().criarAlarme();
    connect(m_contagemTimer.get(), &Alarme::disparou, this, &RegrasSegmentos::tickContagem);
    m_contagemTimer->iniciar(passo, true);
}

void RegrasSegmentos::tickContagem()
{
    if (m_encerrado) {
        soltarAlarme(m_contagemTimer);
        return;
    }
    const int restante = m_contagem.value_or(0);
    if (restante > 1) {
        m_contagem = restante - 1;
        emit mudou();
        return;
    }
    soltarAlarme(m_contagemTimer);
    if (m_seguidos + 1 < seguidosMaximo)
        emit proximoPedido(true);
    else
        // The video has ended: nothing to pause.
        perguntar();
}

void RegrasSegmentos::cancelarContagem()
{
    soltarAlarme(m_contagemTimer);
    // Only a card that is shown goes away.
    if (m_encerrado || !m_contagem)
        return;
    m_contagem.reset();
    emit mudou();
}

void RegrasSegmentos::continuarAssistindo()
{
    if (m_encerrado)
        return;
    m_aindaAssistindo = false;
    emit mudou();
    emit proximoPedido(false);
}

bool RegrasSegmentos::comecarTroca()
{
    if (m_encerrado || m_trocando)
        return false;
    m_trocando = true;
    soltarAlarme(m_contagemTimer);
    soltarAlarme(m_puloTimer);
    m_pulando.reset();
    m_puloRestante.reset();
    emit mudou();
    return true;
}

void RegrasSegmentos::desfazerTroca()
{
    if (m_encerrado || !m_trocando)
        return;
    m_trocando = false;
    // A countdown that ran out into the switch is over with it.
    m_contagem.reset();
    emit mudou();
}

void RegrasSegmentos::encerrar()
{
    m_encerrado = true;
    soltarAlarme(m_puloTimer);
    soltarAlarme(m_contagemTimer);
}

} // namespace telvio
