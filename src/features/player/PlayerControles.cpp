// What the player's bars, keys and pointer do: full screen, double click,
// speed, statistics, the track panels, hiding the bars and the title.
#include "features/player/PlayerScreen.h"

#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/media/FormatoTempo.h"
#include "features/player/EstatisticasPlayer.h"
#include "features/player/TituloDoItem.h"
#include "features/player/Velocidade.h"
#include "motor/MotorMpv.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

#include <qcoro/qcorosignal.h>

namespace telvio {

QString PlayerScreenState::rotuloDaVelocidade() const
{
    return rotuloVelocidade(m_velocidade);
}

// Flips the mode and finishes once the window reports the wanted visibility. The window is found
// through the parent item; without one the flag stays as it was.
QCoro::Task<void> PlayerScreenState::alternarTelaCheia()
{
    auto vivo = guardar(this);
    auto* pagina = qobject_cast<QQuickItem*>(parent());
    QQuickWindow* janela = pagina ? pagina->window() : nullptr;
    if (!janela)
        co_return;
    m_telaCheia = !m_telaCheia;
    m_janelaCheia = janela;
    emit camadasMudaram();
    const QWindow::Visibility quer = m_telaCheia ? QWindow::FullScreen : QWindow::Windowed;
    if (janela->visibility() == quer)
        co_return;
    // The window may report the switch at once (no window manager) or later.
    bool trocou = false;
    // Connected before the request, to catch a change reported during the call itself. The lambda
    // writes to a local of this coroutine, so it is disconnected before the first wait.
    auto conexao = connect(janela, &QWindow::visibilityChanged, this, [&trocou, quer](QWindow::Visibility v) {
        if (v == quer)
            trocou = true;
    });
    if (m_telaCheia)
        janela->showFullScreen();
    else
        janela->showNormal();
    disconnect(conexao);
    if (!trocou) {
        QPointer<QQuickWindow> j = janela;
        // Another visibility may be reported first, so each change is compared again. The window
        // or this state may also go away during the wait, hence the guarded pointer and the check
        // after it.
        while (j && j->visibility() != quer) {
            co_await qCoro(j.data(), &QWindow::visibilityChanged);
            if (!vivo)
                co_return;
        }
    }
}

void PlayerScreenState::pedirTelaCheia()
{
    semEsperar(alternarTelaCheia());
}

// One layer per press: an open panel closes first, and only the next press leaves full screen.
void PlayerScreenState::escape()
{
    if (!m_painel.isEmpty())
        fecharPainel();
    else if (m_telaCheia)
        pedirTelaCheia();
}

void PlayerScreenState::soltouNoVideo(double y, double alturaJanela, bool ehMouse)
{
    // The strips at the top and bottom are left out: in a window 720 high, only releases from y 72
    // to 624 count.
    if (!ehMouse || y < 72 || y > alturaJanela - 96)
        return;
    const qint64 agora = relogio().agoraMs();
    // A click that comes exactly at the interval, or later, is the first of a new pair.
    if (!m_ultimoClique || agora - *m_ultimoClique >= intervaloDuploClique.count()) {
        m_ultimoClique = agora;
        return;
    }
    // A third click starts a new pair.
    m_ultimoClique.reset();
    pedirTelaCheia();
}

void PlayerScreenState::ciclarVelocidade()
{
    m_velocidade = proximaVelocidade(m_velocidade);
    emit camadasMudaram();
    // The chosen speed is kept and announced even when no engine is available to take it.
    if (m_player && m_player->disponivel())
        m_player->definirVelocidade(m_velocidade);
    mostrarAviso(QStringLiteral("Velocidade ") + rotuloVelocidade(m_velocidade));
}

void PlayerScreenState::alternarStats()
{
    m_mostrarStats = !m_mostrarStats;
    emit camadasMudaram();
    // Dropped in both directions: hiding the statistics stops the readings, and showing them
    // starts a fresh alarm.
    m_statsTimer.reset();
    if (!m_mostrarStats)
        return;
    // Read at once, since the alarm first fires after a second.
    coletarStats();
    m_statsTimer = relogio().criarAlarme();
    connect(m_statsTimer.get(), &Alarme::disparou, this, &PlayerScreenState::coletarStats);
    m_statsTimer->iniciar(std::chrono::seconds(1), true);
}

void PlayerScreenState::coletarStats()
{
    // A read still running when the next tick comes is not waited for.
    semEsperar(lerStats());
}

// Reads the properties one after another and publishes the rows together, so the overlay does not
// show a half-read set.
QCoro::Task<void> PlayerScreenState::lerStats()
{
    auto vivo = guardar(this);
    QPointer<MotorMpv> motor = m_player;
    if (!mostrada() || !motor || !motor->disponivel())
        co_return;
    QHash<QString, QString> lidos;
    for (const QString& nome : propriedadesEstatisticas()) {
        const std::optional<QString> valor = co_await motor->lerPropriedadeSemBloquear(nome);
        // The state, the engine or the page may have gone during the wait. Giving up here leaves
        // the previous rows in place.
        if (!vivo || !motor || !mostrada())
            co_return;
        lidos.insert(nome, textoDePropriedade(valor));
    }
    const QList<LinhaEstatistica> linhas =
        linhasEstatisticas([&lidos](const QString& nome) { return lidos.value(nome); }, m_descricaoStream);
    QVariantList stats;
    for (const LinhaEstatistica& l : linhas)
        stats << QVariantMap{{QStringLiteral("rotulo"), l.rotulo}, {QStringLiteral("valor"), l.valor}};
    m_stats = stats;
    emit statsMudaram();
}

void PlayerScreenState::alternarPainel(const QString& qual)
{
    // Asking for the open panel closes it; asking for another replaces it.
    m_painel = m_painel == qual ? QString() : qual;
    emit camadasMudaram();
}

void PlayerScreenState::fecharPainel()
{
    if (m_painel.isEmpty())
        return;
    m_painel.clear();
    emit camadasMudaram();
}

void PlayerScreenState::ponteiroMoveu()
{
    mostrarControles();
}

void PlayerScreenState::mostrarControles()
{
    if (!mostrada())
        return;
    if (!m_controlesVisiveis) {
        m_controlesVisiveis = true;
        emit controlesVisiveisMudou();
    }
    // The alarm is created and connected once, then started again on each call. Connecting on each
    // call would pile up handlers.
    if (!m_controlesTimer) {
        m_controlesTimer = relogio().criarAlarme();
        connect(m_controlesTimer.get(), &Alarme::disparou, this, [this] {
            m_controlesVisiveis = false;
            emit controlesVisiveisMudou();
        });
    }
    m_controlesTimer->iniciar(esconderControles, false);
}

// A pending target wins over the engine's position, so quick presses add up: from 100 s, two steps
// forward aim at 120 s even if the engine still reports 100. `value_or` evaluates its argument
// either way, so callers must check `m_player` first.
double PlayerScreenState::posicaoParaBuscar() const
{
    return m_alvoBusca.value_or(m_player->posicao());
}

void PlayerScreenState::irPara(double segundos)
{
    if (!m_player || !m_player->disponivel())
        return;
    const double duracao = m_player->duracao();
    // Going back 10 s from 4 s gives 0. The upper limit applies only when the duration is known;
    // with 0 the target is passed on as it is.
    segundos = std::max(0.0, duracao > 0 ? std::min(segundos, duracao) : segundos);
    m_alvoBusca = segundos;
    m_player->buscar(segundos);
}

void PlayerScreenState::retroceder()
{
    if (m_player && m_player->disponivel())
        irPara(posicaoParaBuscar() - 10);
}

void PlayerScreenState::avancar()
{
    if (m_player && m_player->disponivel())
        irPara(posicaoParaBuscar() + 10);
}

void PlayerScreenState::alternarMudo()
{
    // The earlier level is not remembered: a volume of 30 goes to 0, and the next call sets 100.
    if (m_player && m_player->disponivel())
        m_player->definirVolume(m_player->volume() > 0 ? 0 : 100);
}

void PlayerScreenState::alternarPausa()
{
    if (m_player && m_player->disponivel())
        m_player->alternarPausa();
}

void PlayerScreenState::buscarPara(double segundos)
{
    irPara(segundos);
}

void PlayerScreenState::definirVolume(double volume)
{
    if (m_player && m_player->disponivel())
        m_player->definirVolume(volume);
}

QString PlayerScreenState::tempo(double segundos) const
{
    // Rounded to whole microseconds, so 1.5 s becomes 1500000.
    return formatTempo(std::chrono::microseconds(std::llround(segundos * 1e6)));
}

QString PlayerScreenState::tituloNome() const
{
    return tituloDoItem(m_args.item);
}

QString PlayerScreenState::tituloEpisodio() const
{
    return m_args.item.isEpisode() ? linhaDoEpisodio(m_args.item) : QString();
}

QString PlayerScreenState::logoUrl() const
{
    // A downloaded file, or a page without a client, gets no logo address.
    if (m_args.filePath || !m_args.client)
        return {};
    return enderecoLogoDoTitulo(m_args.item, *m_args.client, 400);
}

} // namespace telvio
