// The TV player's menus: audio, subtitles, the season's episodes and the
// more-options menu with its speed and screen-fit lists; their rows, the
// cursor and its keys, what OK does in each, and the statistics panel's readings.
#include "features/player/tv/MenusTvPlayer.h"
#include "features/player/tv/TvPlayerScreenState.h"

#include "features/player/Velocidade.h"

#include "app/foco/DepoisDoQuadro.h"
#include "app/foco/Rolagem.h"
#include "app/foco/TeclaTv.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

namespace telvio {
namespace {

// The menu's rows come in this order, and `confirmarMenu` takes the speed at the cursor's index,
// so the array decides both what a row says and what OK sets.
constexpr std::array velocidadesDoMenu{0.75, 1.0, 1.25, 1.5, 2.0};
// These identifiers are compared with the player's current fit and handed back to it on OK;
// `nomeAjuste` turns them into the text shown.
const std::array<QString, 3> ajustesDoMenu{QStringLiteral("original"), QStringLiteral("zoom"),
                                           QStringLiteral("esticar")};

// The episodes strip's cards: 150 wide, 11 apart.
constexpr qreal passoCartaoEps = 161;
constexpr qreal larguraCartaoEps = 150;
constexpr std::chrono::milliseconds duracaoRolagemEps{180};

// A speed within a billionth of a row's still marks that row, so a rounding difference does not
// leave the menu without a selection.
bool mesmaVelocidadeTv(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// A key absent from the map gives an invalid QVariant, which is null too, so absent, null and
// empty values all show as "?".
QString textoOuInterrogacao(const QVariant& valor)
{
    const QString texto = valor.isNull() ? QString() : valor.toString();
    return texto.isEmpty() ? QStringLiteral("?") : texto;
}

} // namespace

// The player is both the QObject parent and the reference kept in `m_tela`: the menus must not
// outlive it.
MenusTvPlayer::MenusTvPlayer(TvPlayerScreenState& tela) : QObject(&tela), m_tela(tela)
{
    // A new track list or selection (and the fit) is announced by the
    // player's `mudou`; the rows and the pill are read again then.
    connect(&tela, &TvPlayerScreenState::mudou, this, &MenusTvPlayer::mudou);
}

MenusTvPlayer::~MenusTvPlayer() = default;

void MenusTvPlayer::encerrar()
{
    // Dropping the alarm stops the repeats; a reading already waiting for its answer goes on and
    // relies on its own checks after the wait.
    m_statsTimer.reset();
}

void MenusTvPlayer::definirRolagemEpisodios(QQuickItem* rolagem)
{
    if (m_rolagemEpisodios == rolagem)
        return;
    m_rolagemEpisodios = rolagem;
    emit rolagemMudou();
}

void MenusTvPlayer::abrirMenu(Menu id, QQuickItem* focoDeOrigem)
{
    // The task takes the item as a QPointer, since the control may be destroyed while the tracks
    // are being read.
    semEsperar(abrirMenuTarefa(id, focoDeOrigem));
}

QCoro::Task<void> MenusTvPlayer::abrirMenuTarefa(Menu id, QPointer<QQuickItem> focoDeOrigem)
{
    // Tells after the wait whether this object still exists; no member may be touched before
    // asking it.
    auto vivo = guardar(this);
    std::exception_ptr falhaDaLeitura;
    const bool deFaixas = id == Menu::Audio || id == Menu::Legendas;
    // Tracks are read only when both lists are empty: a video with audio and no subtitles opens
    // its subtitles menu at once, with "Desligada" as its one row.
    if (deFaixas && m_tela.m_faixasAudio.isEmpty() && m_tela.m_faixasLegenda.isEmpty()) {
        try {
            auto leitura = m_tela.atualizarFaixas();
            co_await std::move(leitura);
        } catch (...) {
            // The menu still opens with its fixed rows; the failure is reported below.
            falhaDaLeitura = std::current_exception();
        }
        if (!vivo)
            co_return;
    }
    // The page may have gone out of view during the wait; then no menu opens, but a failed reading
    // is still reported. `m_menu` is set before the cursor because `indiceAtualDoMenu` looks at
    // the open menu.
    if (m_tela.mostrada()) {
        m_focoAntesDoMenu = focoDeOrigem;
        m_menu = id;
        m_cursorMenu = indiceAtualDoMenu();
        emit mudou();
        m_tela.mostrarOverlay();
        if (id == Menu::Episodios)
            semEsperar(m_tela.carregarEpisodios());
    }
    if (falhaDaLeitura)
        std::rethrow_exception(falhaDaLeitura);
}

void MenusTvPlayer::abrirSubmenu(Menu id)
{
    // `m_focoAntesDoMenu` is left alone, so closing after a submenu still returns the focus to the
    // control that opened the first menu.
    m_menu = id;
    m_cursorMenu = indiceAtualDoMenu();
    emit mudou();
}

void MenusTvPlayer::voltarMenu()
{
    const bool velocidade = m_menu == Menu::Velocidade;
    if (!velocidade && m_menu != Menu::Tela) {
        fecharMenu();
        return;
    }
    // Back on the row that opened the submenu.
    m_menu = Menu::Mais;
    // Row 0 is the speed and row 1 the fit, the order `opcoesMenu` builds and `confirmarMenu`
    // expects.
    m_cursorMenu = velocidade ? 0 : 1;
    emit mudou();
    m_tela.mostrarOverlay();
}

void MenusTvPlayer::fecharMenu()
{
    if (!m_tela.mostrada())
        return;
    m_menu = Menu::Nenhum;
    emit mudou();
    m_tela.mostrarOverlay();
    // The origin is taken out and cleared before the focus moves, so nothing that reacts to the
    // focus change finds the old one. The QPointer reads as null if the control was destroyed
    // meanwhile.
    QQuickItem* origem = m_focoAntesDoMenu;
    m_focoAntesDoMenu = nullptr;
    // A control that went away, or is hidden now, cannot take the focus.
    if (origem && origem->window() && origem->isVisible())
        origem->forceActiveFocus();
    else
        m_tela.retomarFoco();
}

// Only presses and repeats are used; a key release goes back to the caller as unused, even for a
// key whose press the menu took.
bool MenusTvPlayer::teclaMenu(QKeyEvent& evento)
{
    if (m_menu == Menu::Nenhum)
        return false;
    const foco::TipoTecla tipo = foco::classificar(evento);
    if (tipo != foco::TipoTecla::Pressao && tipo != foco::TipoTecla::Repeticao)
        return false;
    m_tela.mostrarOverlay();

    const bool eps = m_menu == Menu::Episodios;
    // The episodes are counted in their model, because `opcoesMenu` gives no rows for that menu.
    const int n = eps ? m_tela.m_episodios->rowCount() : int(opcoesMenu().size());
    const int menos = eps ? Qt::Key_Left : Qt::Key_Up;
    const int mais = eps ? Qt::Key_Right : Qt::Key_Down;
    const int key = evento.key();

    if (key == menos || key == mais) {
        // With no rows the modulo below would divide by zero and the clamp would have its limits
        // crossed, so the arrow is just swallowed.
        if (n == 0)
            return true;
        // With five rows, Up on row 0 gives (0 - 1 + 5) % 5 = 4, the last one; adding `n` keeps
        // the remainder from going negative. On the strip, Left on card 0 stays at 0.
        const int passo = key == mais ? 1 : -1;
        // The strip stops at its ends; the lists go round.
        const int cursor = eps ? std::clamp(m_cursorMenu + passo, 0, n - 1) : (m_cursorMenu + passo + n) % n;
        if (cursor != m_cursorMenu) {
            m_cursorMenu = cursor;
            emit mudou();
        }
        // Scrolls even when the cursor stopped at an end, which brings the highlighted card back
        // if the strip had been moved away from it.
        if (eps)
            rolarEps();
        return true;
    }
    // OK on an empty menu closes it, unless episodes are still loading: then the key is swallowed
    // and the menu waits for them.
    if (foco::ehOkOuEspaco(evento.key())) {
        if (n > 0)
            semEsperar(confirmarMenu());
        else if (!m_tela.m_carregandoEpisodios)
            fecharMenu();
        return true;
    }
    // The arrows across the menu do nothing, and do not reach the video.
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    // Other keys, Back among them, are left to the caller.
    default:
        return false;
    }
}

// Acts on the row under the cursor by its index alone, so each case must follow the row order that
// `opcoesMenu` gives for the same menu.
QCoro::Task<void> MenusTvPlayer::confirmarMenu()
{
    switch (m_menu) {
    case Menu::Audio:
    case Menu::Legendas: {
        auto escolha = m_tela.confirmarFaixa();
        co_await std::move(escolha);
        break;
    }
    case Menu::Mais:
        if (m_cursorMenu == 0) {
            abrirSubmenu(Menu::Velocidade);
        } else if (m_cursorMenu == 1) {
            abrirSubmenu(Menu::Tela);
        } else {
            toggleStats();
            fecharMenu();
        }
        break;
    case Menu::Velocidade:
        // `at` throws outside the array, so the cursor is clamped first. `voltarMenu` then returns
        // to the more-options menu, on the row whose value has just changed.
        definirVelocidade(velocidadesDoMenu.at(size_t(std::clamp(m_cursorMenu, 0, int(velocidadesDoMenu.size()) - 1))));
        voltarMenu();
        break;
    case Menu::Tela:
        m_tela.definirAjusteTela(ajustesDoMenu.at(size_t(std::clamp(m_cursorMenu, 0, int(ajustesDoMenu.size()) - 1))));
        voltarMenu();
        break;
    case Menu::Episodios: {
        const QList<JfItem>& episodios = m_tela.m_episodios->linhas();
        if (m_cursorMenu < 0 || m_cursorMenu >= episodios.size())
            co_return;
        // A copy, not a reference: `episodios` refers to the model's own list, which may change
        // while the player switches episodes.
        const JfItem episodio = episodios.at(m_cursorMenu);
        // Choosing the episode already playing only closes the menu, without starting it again.
        if (episodio.id == m_tela.m_args.item.id)
            fecharMenu();
        else
            m_tela.trocarPara(episodio);
        break;
    }
    case Menu::Nenhum:
        break;
    }
}

void MenusTvPlayer::definirVelocidade(double velocidade)
{
    // Stored and announced even with no native player, so the menu marks the choice; the player is
    // told only if it exists.
    m_velocidade = velocidade;
    emit mudou();
    if (m_tela.m_exo)
        semEsperar(m_tela.daVistaAtual(m_tela.m_geracao, m_tela.m_exo->setSpeed(velocidade)));
}

int MenusTvPlayer::indiceAtualDoMenu() const
{
    // An episode absent from the list gives a negative index, which becomes the first card.
    if (m_menu == Menu::Episodios)
        return std::max(0, m_tela.m_episodios->indiceDe(m_tela.m_args.item.id));
    if (m_menu == Menu::Mais)
        return 0;
    // At speed 1.5 the marked row is index 3. A speed such as 1.1 matches no row, and the cursor
    // falls back to 0.
    const QList<TvOpcaoMenu> opcoes = opcoesMenu();
    const auto marcada = std::find_if(opcoes.cbegin(), opcoes.cend(), [](const TvOpcaoMenu& o) { return o.selected; });
    return marcada == opcoes.cend() ? 0 : int(marcada - opcoes.cbegin());
}

QString MenusTvPlayer::tituloMenu() const
{
    switch (m_menu) {
    case Menu::Audio:
        return QStringLiteral("ÁUDIO");
    case Menu::Legendas:
        return QStringLiteral("LEGENDAS");
    case Menu::Mais:
        return QStringLiteral("MAIS OPÇÕES");
    case Menu::Velocidade:
        return QStringLiteral("VELOCIDADE");
    case Menu::Tela:
        return QStringLiteral("AJUSTE DA TELA");
    case Menu::Episodios:
    case Menu::Nenhum:
        break;
    }
    return {};
}

QList<MenusTvPlayer::TvOpcaoMenu> MenusTvPlayer::opcoesMenu() const
{
    QList<TvOpcaoMenu> opcoes;
    if (m_menu == Menu::Mais) {
        // The order is a contract: `confirmarMenu` treats row 0 as the speed, row 1 as the fit and
        // anything after as the statistics, and `voltarMenu` returns to 0 or 1.
        opcoes.append({QStringLiteral("Velocidade"), rotuloVelocidade(), false});
        opcoes.append({QStringLiteral("Ajuste da tela"), rotuloAjusteTela(), false});
        opcoes.append({QStringLiteral("Estatísticas"),
                       m_mostrarStats ? QStringLiteral("Ligadas") : QStringLiteral("Desligadas"), false});
    } else if (m_menu == Menu::Velocidade) {
        for (const double v : velocidadesDoMenu)
            opcoes.append({formatarVelocidade(v), std::nullopt, mesmaVelocidadeTv(v, m_velocidade)});
    } else if (m_menu == Menu::Tela) {
        for (const QString& a : ajustesDoMenu)
            opcoes.append({nomeAjuste(a), std::nullopt, a == m_tela.m_ajusteTela});
    } else if (m_menu == Menu::Audio || m_menu == Menu::Legendas) {
        const bool audio = m_menu == Menu::Audio;
        for (const LinhaFaixaTv& linha : faixasMenu()) {
            // Tracks are matched by group number, never by name. "Desligada" has group -1, so it
            // is marked when the selected subtitle is -1.
            const bool marcada = audio ? m_tela.m_audioSelecionado == linha.grupo : m_tela.m_legendaSelecionada == linha.grupo;
            opcoes.append({linha.nome, std::nullopt, marcada});
        }
    }
    return opcoes;
}

QVariantList MenusTvPlayer::opcoesMenuQml() const
{
    QVariantList lista;
    for (const TvOpcaoMenu& o : opcoesMenu()) {
        QVariantMap linha{{QStringLiteral("label"), o.label}, {QStringLiteral("selected"), o.selected}};
        // Rows without a value have no `value` key at all, so QML sees it as undefined and not as
        // an empty text.
        if (o.value)
            linha.insert(QStringLiteral("value"), *o.value);
        lista.append(linha);
    }
    return lista;
}

QList<LinhaFaixaTv> MenusTvPlayer::faixasMenu() const
{
    // Taken from the audio list for both menus, because the naming function asks for it either
    // way.
    const bool multiCanal = temAudioMultiCanal(m_tela.m_faixasAudio);
    if (m_menu == Menu::Audio)
        return linhasDeFaixas(m_tela.m_faixasAudio, true, multiCanal);
    QList<LinhaFaixaTv> linhas{{QStringLiteral("Desligada"), -1}};
    linhas.append(linhasDeFaixas(m_tela.m_faixasLegenda, false, multiCanal));
    return linhas;
}

// The open menu decides the naming: a two-channel track can get its "Stereo" mark only while the
// audio menu is open.
QString MenusTvPlayer::nomeFaixa(const ExoTrack& faixa) const
{
    return telvio::nomeFaixa(faixa, m_menu == Menu::Audio, temAudioMultiCanal(m_tela.m_faixasAudio));
}

// Plain "Áudio" means no tracks are known yet; the dash means there are tracks but none of them is
// the selected one.
QString MenusTvPlayer::rotuloAudio() const
{
    if (m_tela.m_faixasAudio.isEmpty())
        return QStringLiteral("Áudio");
    for (const ExoTrack& f : m_tela.m_faixasAudio) {
        if (m_tela.m_audioSelecionado == f.group)
            return QStringLiteral("Áudio: ") + nomeFaixa(f);
    }
    return QStringLiteral("Áudio: —");
}

QString MenusTvPlayer::formatarVelocidade(double velocidade)
{
    return telvio::rotuloVelocidade(velocidade, QChar(0x00D7));
}

// Any value other than the two tested, an unknown one included, is named "Original".
QString MenusTvPlayer::nomeAjuste(const QString& ajuste)
{
    if (ajuste == QLatin1String("zoom"))
        return QStringLiteral("Zoom");
    if (ajuste == QLatin1String("esticar"))
        return QStringLiteral("Esticar");
    return QStringLiteral("Original");
}

// Emits nothing itself; QML reads the moved cursor at the next `mudou`.
void MenusTvPlayer::aoFaixasNovas()
{
    // A track menu opened before the lists came stands on what plays.
    if (m_menu == Menu::Audio || m_menu == Menu::Legendas)
        m_cursorMenu = indiceAtualDoMenu();
}

void MenusTvPlayer::aoEpisodios(bool estavaVazia)
{
    // With the cursor on card 9 and a fresher list of 8, the clamp gives 7; with an empty list the
    // inner maximum keeps it at 0.
    if (m_menu == Menu::Episodios) {
        // The first list puts the cursor on the playing episode; a fresher
        // one keeps it where the user left it.
        if (estavaVazia)
            m_cursorMenu = indiceAtualDoMenu();
        else
            m_cursorMenu = std::clamp(m_cursorMenu, 0, std::max(0, m_tela.m_episodios->rowCount() - 1));
        emit mudou();
    }
    rolarEps();
}

QString MenusTvPlayer::rotuloAjusteTela() const
{
    return nomeAjuste(m_tela.m_ajusteTela);
}

void MenusTvPlayer::rolarEps()
{
    QQuickItem* faixa = m_rolagemEpisodios;
    if (!faixa)
        return;
    // After the frame, so a strip just filled has laid out its cards.
    foco::depoisDoProximoQuadro(faixa, [this, vivo = guardar(this), faixa = QPointer<QQuickItem>(faixa)] {
        // By the next frame the menus, the strip or the page may be gone, or the view may have
        // handed in another strip, so everything is checked again.
        if (!vivo || !faixa || !m_tela.mostrada() || m_rolagemEpisodios != faixa || !foco::ehRolavel(faixa))
            return;
        // The highlighted card in the middle of the strip.
        const qreal destino = m_cursorMenu * passoCartaoEps - (faixa->width() - larguraCartaoEps) / 2;
        // For a strip 1000 wide and cursor 5, the target is 5 × 161 - (1000 - 150) / 2 = 380.
        // Cursor 0 gives -425, which the clamp turns into 0; the inner maximum keeps the upper
        // limit from falling below the lower one.
        const foco::Limites limites = foco::limites(faixa, foco::EixoRolagem::X);
        foco::animarRolagem(faixa, foco::EixoRolagem::X, std::clamp(destino, qreal(0), std::max(qreal(0), limites.maximo)),
                            duracaoRolagemEps, QEasingCurve::OutCubic);
    });
}

void MenusTvPlayer::toggleStats()
{
    m_mostrarStats = !m_mostrarStats;
    // Two signals, because the panel listens to `statsMudaram` while the "Ligadas"/"Desligadas"
    // row is announced by `mudou`.
    emit statsMudaram();
    emit mudou();
    // Dropped on both paths: turning the panel off ends the readings, and turning it on never
    // leaves two alarms running.
    m_statsTimer.reset();
    if (!m_mostrarStats)
        return;
    // The first reading is asked for now, so the panel does not wait a whole interval for its
    // rows.
    semEsperar(coletarStats());
    m_statsTimer = relogio().criarAlarme();
    connect(m_statsTimer.get(), &Alarme::disparou, this, [this] { semEsperar(coletarStats()); });
    m_statsTimer->iniciar(intervaloStats, true);
}

QCoro::Task<void> MenusTvPlayer::coletarStats()
{
    auto vivo = guardar(this);
    if (!m_tela.m_exo)
        co_return;
    // Both are noted before the wait to be compared after it: the generation tells whether a
    // failure still concerns the current view, the opening count whether the answer still
    // describes the current stream.
    const int geracao = m_tela.m_geracao;
    const int abertura = m_tela.m_aberturas;
    QVariantMap info;
    try {
        auto pedido = m_tela.m_exo->videoInfo();
        info = co_await std::move(pedido);
    } catch (...) {
        // A view replaced or a page gone while it answered: nobody's failure.
        if (!vivo || !m_tela.daVista(geracao))
            co_return;
        throw;
    }
    if (!vivo || !m_tela.mostrada())
        co_return;
    // Until the stream opened last plays, what the host says of the video
    // may be the stream before it.
    if (abertura != m_tela.m_aberturas || m_tela.m_fluxoCarregando)
        info.clear();

    // After the map is cleared each dimension reads "?", so the resolution shows as "?×?".
    const auto dimensao = [&info](const char* chave) {
        const QVariant v = info.value(QLatin1String(chave));
        return v.isNull() ? QStringLiteral("?") : QString::number(v.toLongLong());
    };
    // A missing rate converts to 0 and shows as a dash; 25 shows as "25.000".
    const double fps = info.value(QStringLiteral("fps")).toDouble();
    QString estado = QStringLiteral("pausado");
    // Buffering wins over playing, since both flags may be set at once.
    if (m_tela.m_estado.buffering)
        estado = QStringLiteral("carregando buffer…");
    else if (m_tela.m_estado.playing)
        estado = QStringLiteral("reproduzindo");

    m_stats = {
        {QStringLiteral("Reprodução"), m_tela.m_descricaoStream},
        {QStringLiteral("Motor"), QStringLiteral("ExoPlayer (nativo, hardware direto)")},
        {QStringLiteral("Vídeo"), textoOuInterrogacao(info.value(QStringLiteral("codec")))},
        {QStringLiteral("Resolução"), dimensao("width") + QStringLiteral("×") + dimensao("height")},
        {QStringLiteral("FPS"), fps > 0 ? QString::number(fps, 'f', 3) : QStringLiteral("—")},
        {QStringLiteral("Estado"), estado},
    };
    emit statsMudaram();
}

QVariantList MenusTvPlayer::statsQml() const
{
    // QML cannot read the fields of a std::pair, so each row becomes a map, in the same order.
    QVariantList lista;
    for (const auto& [rotulo, valor] : m_stats)
        lista.append(QVariantMap{{QStringLiteral("rotulo"), rotulo}, {QStringLiteral("valor"), valor}});
    return lista;
}

} // namespace telvio
