/*
 * Turns the raw OK presses and releases of the target item into either a short activation or a
 * hold. The event filter sends a fresh press to pressionar(), which starts an alarm, and its
 * release to soltar(), which picks the signal by whether the alarm has fired. Losing the focus,
 * changing the target or switching the detector off goes through encerrar(), which clears the
 * state and emits neither result.
 */
#include "app/foco/DetectorSegurar.h"

#include "app/foco/TeclaTv.h"
#include "core/async/Relogio.h"

#include <QKeyEvent>

namespace telvio {

DetectorSegurar::DetectorSegurar(QObject* parent) : QObject(parent) {}

DetectorSegurar::~DetectorSegurar()
{
    if (m_alvo)
        m_alvo->removeEventFilter(this);
}

void DetectorSegurar::definirAlvo(QQuickItem* alvo)
{
    if (m_alvo == alvo)
        return;
    // Ends the hold begun on the old target, so a release that later reaches the new one finds no
    // press and does nothing.
    encerrar();
    if (m_alvo)
        m_alvo->removeEventFilter(this);
    disconnect(m_focoSub);
    m_alvo = alvo;
    if (m_alvo) {
        m_alvo->installEventFilter(this);
        m_focoSub = connect(m_alvo, &QQuickItem::activeFocusChanged, this, [this](bool foco) {
            if (!foco)
                encerrar();
        });
    }
    emit alvoMudou();
}

void DetectorSegurar::definirAtivo(bool ativo)
{
    if (m_ativo == ativo)
        return;
    m_ativo = ativo;
    if (!m_ativo)
        encerrar();
    emit ativoMudou();
}

void DetectorSegurar::definirDuracaoMs(int duracao)
{
    if (m_duracaoMs == duracao)
        return;
    // Takes effect from the next press; an alarm already running keeps the time it was started
    // with.
    m_duracaoMs = duracao;
    emit duracaoMsMudou();
}

bool DetectorSegurar::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != m_alvo || !m_ativo || (evento->type() != QEvent::KeyPress && evento->type() != QEvent::KeyRelease))
        return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (!foco::ehOk(tecla->key()))
        return false;
    tecla->accept();
    switch (foco::classificar(*tecla)) {
    case foco::TipoTecla::Pressao:
        pressionar();
        break;
    case foco::TipoTecla::Soltura:
        soltar();
        break;
    default:
        // A repeat of a held key is neither a new press nor its end.
        break;
    }
    // Repeats are swallowed as well, or the item's own handlers would act on them during a hold.
    return true;
}

void DetectorSegurar::pressionar()
{
    definirLongo(false);
    definirPressionando(true);
    if (!m_alarme) {
        m_alarme = relogio().criarAlarme();
        connect(m_alarme.get(), &Alarme::disparou, this, [this] { definirLongo(true); });
    }
    m_alarme->parar();
    m_alarme->iniciar(std::chrono::milliseconds(m_duracaoMs), false);
}

void DetectorSegurar::soltar()
{
    if (m_alarme)
        m_alarme->parar();
    // The press went elsewhere, for instance to a control that held the focus before, or
    // encerrar() has already ended it.
    if (!m_pressionando)
        return;
    // Read before the reset below clears it; the signals go out last, so their listeners find the
    // detector at rest.
    const bool eraLongo = m_longo;
    definirPressionando(false);
    definirLongo(false);
    if (eraLongo)
        emit segurado();
    else
        emit acionado();
}

void DetectorSegurar::encerrar()
{
    if (m_alarme)
        m_alarme->parar();
    definirPressionando(false);
    definirLongo(false);
}

void DetectorSegurar::definirLongo(bool longo)
{
    if (m_longo == longo)
        return;
    m_longo = longo;
    emit longoMudou();
}

void DetectorSegurar::definirPressionando(bool pressionando)
{
    if (m_pressionando == pressionando)
        return;
    m_pressionando = pressionando;
    emit pressionandoMudou();
}

} // namespace telvio
