#include "features/player/tv/BuscaTvPlayer.h"

#include "core/async/Relogio.h"

namespace telvio {

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

// How far one accepted step of a held arrow moves the target, by how long it has been held.
int segundosDoPasso(qint64 seguradoMs)
{
    if (seguradoMs < 1000)
        return 10;
    if (seguradoMs < 3000)
        return 30;
    return 60;
}

} // namespace

BuscaTvPlayer::BuscaTvPlayer(QObject* parent) : QObject(parent) {}

BuscaTvPlayer::~BuscaTvPlayer() = default;

void BuscaTvPlayer::definirLeitura(microseconds posicao, microseconds duracao)
{
    m_posicao = posicao;
    m_duracao = duracao;
}

void BuscaTvPlayer::passoDaSeta(int direcao, bool repeticao)
{
    const qint64 agora = relogio().agoraMs();
    int passo = 10;
    if (!repeticao || !m_inicioSegurarMs) {
        m_inicioSegurarMs = agora;
        m_ultimaRepeticaoMs = agora;
        m_acelerado = false;
    } else {
        // Remotes repeat faster than a person can follow the target.
        if (agora - m_ultimaRepeticaoMs < intervaloRepeticao.count())
            return;
        m_ultimaRepeticaoMs = agora;
        m_acelerado = true;
        passo = segundosDoPasso(agora - *m_inicioSegurarMs);
    }
    relativo(seconds(passo * direcao));
}

void BuscaTvPlayer::relativo(microseconds delta)
{
    if (m_encerrada)
        return;
    microseconds alvo = m_alvo.value_or(m_posicao) + delta;
    if (alvo < microseconds(0))
        alvo = microseconds(0);
    // Before the player knows the duration there is no end to hold the target at.
    if (m_duracao > microseconds(0) && alvo > m_duracao)
        alvo = m_duracao;
    m_alvo = alvo;
    emit mudou();
    emit movido();
    if (!m_timer) {
        m_timer = relogio().criarAlarme();
        connect(m_timer.get(), &Alarme::disparou, this, &BuscaTvPlayer::confirmar);
    }
    m_timer->parar();
    m_timer->iniciar(esperaSeek, false);
}

void BuscaTvPlayer::confirmar()
{
    if (m_timer)
        m_timer->parar();
    if (!m_alvo || m_encerrada)
        return;
    const microseconds alvo = *m_alvo;
    m_alvo.reset();
    // The time line shows where the video goes before the next reading says so.
    m_posicao = alvo;
    emit buscar(alvo);
    emit mudou();
}

void BuscaTvPlayer::soltouSeta()
{
    const bool acelerado = m_acelerado;
    m_inicioSegurarMs.reset();
    m_acelerado = false;
    // A single press waits for the next one; a hold let go means the target is where the user wants it.
    if (acelerado && m_alvo)
        confirmar();
}

void BuscaTvPlayer::cancelar()
{
    if (m_timer)
        m_timer->parar();
    m_inicioSegurarMs.reset();
    m_acelerado = false;
    if (!m_alvo)
        return;
    m_alvo.reset();
    emit mudou();
}

void BuscaTvPlayer::encerrar()
{
    m_encerrada = true;
    m_timer.reset();
    m_inicioSegurarMs.reset();
}

qint64 BuscaTvPlayer::alvoSeekMs() const
{
    return m_alvo ? std::chrono::duration_cast<std::chrono::milliseconds>(*m_alvo).count() : -1;
}

QString BuscaTvPlayer::rotuloDelta() const
{
    if (!m_alvo)
        return {};
    const microseconds distancia = *m_alvo - m_posicao;
    const qint64 total = std::chrono::duration_cast<seconds>(distancia).count();
    const QString sinal = distancia < microseconds(0) ? QStringLiteral("\u2212") : QStringLiteral("+");
    const qint64 absoluto = total < 0 ? -total : total;
    if (absoluto < 60)
        return sinal + QString::number(absoluto) + QStringLiteral(" s");
    const qint64 minutos = absoluto / 60;
    const qint64 resto = absoluto % 60;
    if (resto == 0)
        return sinal + QString::number(minutos) + QStringLiteral(" min");
    return sinal + QString::number(minutos) + QStringLiteral(" min ") + QString::number(resto) + QStringLiteral(" s");
}

} // namespace telvio
