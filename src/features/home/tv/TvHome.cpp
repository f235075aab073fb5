/*
 * Follows the focus on the TV home and derives the rest from it. aoFocarCard records the card,
 * scrolls its row and restarts two alarms: one leads to mostrarDestaque, which shows the card and
 * then fetches its details, the other to adiantarVizinhos, which loads the backdrops beside it.
 * When the home's rows change, the focus target is worked out again and the global menu rewritten.
 * The coroutines can outlast this object, so they test their guard after each wait before using
 * members.
 */
#include "features/home/tv/TvHome.h"

#include "app/dialogos/MostrarDialogoTv.h"
#include "app/foco/Rolagem.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Perfis.h"
#include "features/home/NovaHome.h"
#include "features/home/tv/RealceTv.h"
#include "features/tv/SairDoAplicativo.h"
#include "features/tv/TvMenuGlobal.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace telvio {

namespace {

// The offset that puts `linha` at the top of the rows list. Near the end,
// where the list cannot scroll that far, the top of the lowest row it can
// reach that still shows `linha` whole: the area's edge never cuts through
// the title of the row above.
qreal topoDaFileira(const QQuickItem& linha, const QQuickItem& lista)
{
    // With a limit of 900, a list 600 high and rows 300 high at 400, 700 and 1000, the last row
    // cannot reach the top. The row at 400 would leave it cut off (1300 - 400 is over 600), while
    // 700 fits exactly, so 700 is returned.
    const qreal maximo = foco::limites(&lista, foco::EixoRolagem::Y).maximo;
    if (linha.y() <= maximo || !linha.parentItem())
        return linha.y();
    std::optional<qreal> melhor;
    for (const QQuickItem* outra : linha.parentItem()->childItems()) {
        // Children without a valid fileiraId are not rows and must not serve as a stopping point.
        if (!outra->isVisible() || !outra->property("fileiraId").isValid())
            continue;
        const qreal y = outra->y();
        if (y <= maximo && linha.y() + linha.height() - y <= lista.height() && (!melhor || y > *melhor))
            melhor = y;
    }
    // If no row qualifies, the row's own top is returned even though it lies past the limit.
    return melhor.value_or(linha.y());
}

} // namespace

TvHomeState::TvHomeState(QObject* parent)
    : EstadoTela(parent), m_timerDestaque(relogio().criarAlarme()), m_timerVizinhos(relogio().criarAlarme())
{
    connect(m_timerDestaque.get(), &Alarme::disparou, this, [this] {
        // The exchange empties the pending card as it takes it, so one card is never handed over
        // twice.
        if (std::optional<JfItem> item = std::exchange(m_pendenteDestaque, std::nullopt))
            semEsperar(mostrarDestaque(std::move(*item)));
    });
    connect(m_timerVizinhos.get(), &Alarme::disparou, this, [this] {
        adiantarVizinhos(m_vizinhosFileira, m_vizinhosPosicao);
    });
}

TvHomeState::~TvHomeState() = default;

void TvHomeState::componentComplete()
{
    semEsperar(carregarPerfil());
}

void TvHomeState::definirHome(HomeScreenState* home)
{
    if (m_home == home)
        return;
    // Otherwise the previous home would go on triggering updates here. On the first call the
    // connection is empty and this does nothing.
    disconnect(m_homeMudou);
    m_home = home;
    if (home)
        m_homeMudou = connect(home, &HomeScreenState::mudou, this, [this] {
            escreverMenuGlobal();
            recalcularAlvo();
        });
    escreverMenuGlobal();
    recalcularAlvo();
    emit homeMudou();
}

// Runs on a new home, on each change of it and once the profile is loaded. Whichever comes last
// writes the menu with both, so their order does not matter.
void TvHomeState::escreverMenuGlobal()
{
    if (!m_home)
        return;
    TvMenuGlobal::definir(m_perfil, m_home->bibliotecas()->linhas(), m_home->acoesMenuTv());
}

// A failure leaves m_perfil unset, and the menu written earlier stays in place.
QCoro::Task<void> TvHomeState::carregarPerfil()
{
    auto vivo = guardar(this);
    try {
        const std::optional<QString> escolhido = co_await Perfis::atual();
        if (!vivo)
            co_return;
        const QList<Perfil> perfis = co_await Perfis::listar();
        if (!vivo)
            co_return;
        m_perfil = perfilDoMenu(escolhido, perfis);
        escreverMenuGlobal();
    } catch (...) {
        // The rail and the menu show the default avatar and "Perfil".
    }
}

// If the focused card has left its row, the target is the first card of the first row that has
// any, not a neighbour in the same row. Empty rows are passed over.
std::optional<std::pair<QString, QString>> TvHomeState::alvoFoco(const QList<LinhaFileira>& fileiras,
                                                                 const QString& fileiraFocada,
                                                                 const QString& itemFocado)
{
    const auto temItens = [](const LinhaFileira& f) { return f.itens && f.itens->rowCount() > 0; };
    if (!fileiraFocada.isEmpty()) {
        for (const LinhaFileira& f : fileiras) {
            if (f.id != fileiraFocada)
                continue;
            if (f.itens && f.itens->indiceDe(itemFocado) >= 0)
                return std::pair{fileiraFocada, itemFocado};
            break;
        }
    }
    for (const LinhaFileira& f : fileiras) {
        if (temItens(f))
            return std::pair{f.id, f.itens->linhas().first().id};
    }
    return std::nullopt;
}

// Signals only a real change, so a reload that keeps the focused card does not disturb the view.
void TvHomeState::recalcularAlvo()
{
    const auto novo = m_home ? alvoFoco(m_home->fileiras()->linhas(), m_fileiraFocada, m_itemFocado) : std::nullopt;
    if (novo == m_alvo)
        return;
    m_alvo = novo;
    emit alvoMudou();
}

// The lookup uses the details id, so episodes of one series share a single entry.
std::optional<JfItem> TvHomeState::detalhesDe(const JfItem& item) const
{
    const auto i = m_detalhes.constFind(idDetalhes(item));
    if (i == m_detalhes.cend())
        return std::nullopt;
    return *i;
}

QVariantMap TvHomeState::destaque() const
{
    if (!m_itemDestaque || !m_home || !m_home->client())
        return {};
    return realceTv(*m_itemDestaque, detalhesDe(*m_itemDestaque), *m_home->client());
}

QString TvHomeState::urlFundo() const
{
    if (!m_itemDestaque || !m_home || !m_home->client())
        return {};
    return fundoTv(*m_itemDestaque, detalhesDe(*m_itemDestaque), *m_home->client());
}

void TvHomeState::definirLarguraFundo(int largura)
{
    if (m_larguraFundo == largura)
        return;
    m_larguraFundo = largura;
    emit larguraFundoMudou();
}

void TvHomeState::aoFocarCard(const QString& fileiraId, const QString& itemId, int posicao, QQuickItem* linha,
                              QQuickItem* lista)
{
    m_fileiraFocada = fileiraId;
    m_itemFocado = itemId;
    m_indiceFocado = posicao;
    recalcularAlvo();
    // indiceFocado shares this signal and can change while the target does not, so it is emitted
    // here regardless of what recalcularAlvo did.
    emit alvoMudou();

    // Asked for during the focus change: the traversal's own scroll leaves
    // this axis alone.
    if (linha && lista)
        foco::animarRolagem(lista, foco::EixoRolagem::Y, topoDaFileira(*linha, *lista), duracaoRolagem,
                            QEasingCurve::OutCubic);

    // Restarted on every focus, so moving quickly along a row loads nothing until the focus has
    // rested for 600 ms.
    m_vizinhosFileira = fileiraId;
    m_vizinhosPosicao = posicao;
    m_timerVizinhos->parar();
    m_timerVizinhos->iniciar(esperaVizinhos, false);

    std::optional<JfItem> item;
    if (m_home) {
        for (const LinhaFileira& f : m_home->fileiras()->linhas()) {
            if (f.id == fileiraId && f.itens) {
                const int i = f.itens->indiceDe(itemId);
                if (i >= 0)
                    item = f.itens->linhas().at(i);
                break;
            }
        }
    }
    // The waiting card is dropped before the new one is considered. If the new card is not found
    // in the rows, the highlight shown so far simply stays.
    m_timerDestaque->parar();
    m_pendenteDestaque.reset();
    if (!item)
        return;
    // The first highlight appears without delay, as there is nothing on screen to keep. Later ones
    // wait 250 ms.
    if (!m_itemDestaque) {
        semEsperar(mostrarDestaque(*item));
        return;
    }
    m_pendenteDestaque = item;
    m_timerDestaque->iniciar(esperaDestaque, false);
}

// Shows the card's own data at once, then improves it with the cached details and finally with the
// server's. A new title can therefore raise the version three times. The item is taken by value
// because it must survive the waits.
QCoro::Task<void> TvHomeState::mostrarDestaque(JfItem item)
{
    auto vivo = guardar(this);
    m_itemDestaque = item;
    ++m_versao;
    emit destaqueMudou();
    const QString id = idDetalhes(item);
    // Details already held or on their way are not requested again, which also covers moving
    // between episodes of one series.
    if (!m_home || !m_home->client() || m_detalhes.contains(id) || m_buscando.contains(id))
        co_return;
    // The client the fetch started with: a replaced one still answers this wait.
    const std::shared_ptr<JellyfinClient> cliente = m_home->client();
    m_buscando.insert(id);
    try {
        QCoro::Task<std::optional<JfItem>> doCache = cliente->itemFromCache(id);
        const std::optional<JfItem> copia = co_await std::move(doCache);
        if (!vivo)
            co_return;
        // The cached copy only fills a gap and never replaces details that are already there.
        if (copia && !m_detalhes.contains(id)) {
            m_detalhes.insert(id, *copia);
            ++m_versao;
            emit destaqueMudou();
        }
        QCoro::Task<JfItem> doServidor = cliente->item(id);
        const JfItem fresco = co_await std::move(doServidor);
        if (!vivo)
            co_return;
        // The server's answer overwrites the cached copy.
        m_detalhes.insert(id, fresco);
        ++m_versao;
        emit destaqueMudou();
    } catch (...) {
        // The highlight keeps showing the card's own data.
    }
    // Also reached after a failure, so that the id does not stay marked as being fetched.
    if (vivo)
        m_buscando.remove(id);
}

void TvHomeState::adiantarVizinhos(const QString& fileiraId, int posicao)
{
    if (!m_home || !m_home->client())
        return;
    auto* provedor = qmlEngine(this)
        ? dynamic_cast<ProvedorImagensRede*>(qmlEngine(this)->imageProvider(QString::fromLatin1(ProvedorImagensRede::nome)))
        : nullptr;
    // Without an engine or this image provider there is nowhere to load into, so nothing is marked
    // as loaded ahead.
    if (!provedor)
        return;
    // The cards as the row shows them: its model drops repeated ids.
    QList<JfItem> itens;
    for (const LinhaFileira& f : m_home->fileiras()->linhas()) {
        if (f.id == fileiraId && f.itens) {
            itens = f.itens->linhas();
            break;
        }
    }
    // The next card goes first, then the previous one. At position 0 the second candidate is -1
    // and is skipped.
    for (const int p : {posicao + 1, posicao - 1}) {
        if (p < 0 || p >= itens.size())
            continue;
        const JfItem& vizinho = itens.at(p);
        // fundoTv does not use an episode's own backdrop, so loading it ahead would be wasted.
        if (vizinho.isEpisode() || !vizinho.backdropTag)
            continue;
        const QString endereco = enderecoFundoTv(vizinho, *m_home->client());
        if (m_fundosAdiantados.contains(endereco))
            continue;
        // Recorded by address, so returning to the same cards does not ask for the image again.
        m_fundosAdiantados.insert(endereco);
        provedor->adiantar(endereco, QSize(m_larguraFundo, 0));
    }
}

void TvHomeState::perguntarSair()
{
    semEsperar(dialogoSair());
}

QCoro::Task<void> TvHomeState::dialogoSair()
{
    auto vivo = guardar(this);
    Navegacao* de = navegacao();
    if (!de)
        co_return;
    QCoro::Task<std::optional<QVariant>> dialogo = mostrarDialogoTv(*de, QStringLiteral("dialogoSair"));
    const std::optional<QVariant> resposta = co_await std::move(dialogo);
    if (!vivo)
        co_return;
    // Closing the dialog without an answer counts as staying.
    if (resposta && resposta->toBool())
        sairDoAplicativo();
}

} // namespace telvio
