/*
 * Shows running and finished downloads in one list and lets the user cancel, delete or play them.
 * The shared DownloadManager holds the state: its mudou signal leads to atualizar, which rebuilds
 * the whole list and then emits the screen's own mudou. Cancelling and deleting go through the
 * manager, and no row is edited by hand. baixando and resumo read the manager when called, so no
 * second copy can fall behind. tocar turns a finished entry into a player opened on its local
 * file.
 */
#include "features/library/DownloadsScreen.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/downloads/DownloadManager.h"
#include "features/library/TextosDownloads.h"
#include "features/player/PlayerDaApresentacao.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace telvio {

namespace {

std::optional<int> inteiro(const std::optional<qint64>& valor)
{
    // An absent number stays absent instead of turning into 0.
    return valor ? std::optional<int>(int(*valor)) : std::nullopt;
}

// Null when no entry has the id. The pointer leads into the list and is not a copy, so it must be
// used up before that list can change.
const DownloadEntry* entradaDe(const QString& itemId)
{
    const QList<DownloadEntry>& entradas = DownloadManager::instance().entries();
    const auto achada = std::find_if(entradas.cbegin(), entradas.cend(),
                                     [&itemId](const DownloadEntry& e) { return e.itemId == itemId; });
    return achada == entradas.cend() ? nullptr : &*achada;
}

} // namespace

QQuickItem* DownloadsScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<DownloadsScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> DownloadsScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

DownloadsScreenState::DownloadsScreenState(QObject* parent) : EstadoTela(parent), m_modelo(new ModeloDownloads(this))
{
    // The connection ends with this object.
    connect(&DownloadManager::instance(), &DownloadManager::mudou, this, &DownloadsScreenState::atualizar);
}

void DownloadsScreenState::iniciar(DownloadsScreen argumentos)
{
    m_args = std::move(argumentos);
    // Shows what the manager already holds, without waiting for the load started below.
    atualizar();
    // Reads the index once per run and announces the change.
    semEsperar(DownloadManager::instance().load());
}

void DownloadsScreenState::atualizar()
{
    const DownloadManager& manager = DownloadManager::instance();
    QList<LinhaDownload> linhas;
    // Running downloads come first. Their progress text fills both the title and the desktop
    // subtitle, and the progress value at the end sets them apart from finished ones, which pass
    // nullopt there.
    for (auto it = manager.progress().cbegin(); it != manager.progress().cend(); ++it)
        linhas.append({it.key(), downloads::progresso(it.value()), downloads::progresso(it.value()),
                       QStringLiteral("Fica disponível sem internet ao terminar"), QString(), it.value()});
    for (const DownloadEntry& e : manager.entries()) {
        // A recorded poster path is not enough: the file is looked up on each rebuild, and the row
        // gets an empty address if it is gone.
        const bool temPoster = e.imagePath && QFileInfo::exists(*e.imagePath);
        linhas.append({e.itemId, e.titulo(), downloads::subtituloDesktop(e), downloads::subtituloTv(e),
                       temPoster ? QUrl::fromLocalFile(*e.imagePath).toString() : QString(), std::nullopt});
    }
    // The rows go in before the signal because `vazio` counts the model's rows when the view reads
    // it again.
    m_modelo->definir(std::move(linhas));
    emit mudou();
}

bool DownloadsScreenState::baixando() const
{
    return !DownloadManager::instance().progress().isEmpty();
}

QString DownloadsScreenState::resumo() const
{
    return downloads::resumoTv(DownloadManager::instance().entries());
}

void DownloadsScreenState::cancelar(const QString& itemId)
{
    semEsperar(DownloadManager::instance().cancel(itemId));
}

void DownloadsScreenState::excluir(const QString& itemId)
{
    // The entry is copied into the coroutine's parameter, so a change to the manager's list while
    // the dialog is open can't invalidate it. An unknown id does nothing.
    if (const DownloadEntry* entrada = entradaDe(itemId))
        semEsperar(confirmarExclusao(*entrada));
}

QCoro::Task<void> DownloadsScreenState::confirmarExclusao(DownloadEntry entrada)
{
    Navegacao* de = navegacao();
    if (!de)
        co_return;
    auto vivo = guardar(this);
    QVariantMap propriedades;
    propriedades.insert(QStringLiteral("titulo"), QStringLiteral("Excluir \"") + entrada.titulo() + QStringLiteral("\"?"));
    QCoro::Task<std::optional<QVariant>> pergunta = de->abrirDialogo(QStringLiteral("dialogoExcluir"), propriedades);
    const std::optional<QVariant> resposta = co_await std::move(pergunta);
    // Only an explicit true deletes. A dialog without an answer, or a screen that has gone
    // meanwhile, leaves the download in place.
    if (!vivo || !resposta || !resposta->toBool())
        co_return;
    // The manager announces the change, which rebuilds the rows.
    co_await DownloadManager::instance().deletar(entrada.itemId);
}

void DownloadsScreenState::tocar(const QString& itemId)
{
    Navegacao* de = navegacao();
    const DownloadEntry* entrada = entradaDe(itemId);
    // A download still running can't be played: entradaDe searches the entries, while running ones
    // are listed under progress().
    if (!de || !entrada)
        return;
    // A local file needs no server: a client over an empty session will do.
    std::shared_ptr<JellyfinClient> cliente = m_args.client ? m_args.client : std::make_shared<JellyfinClient>(MediaSession{});
    // The item is rebuilt from the stored entry, with no request to a server. All fields are
    // copied before the player opens, so `entrada` isn't needed afterwards.
    JfItem item;
    item.id = entrada->itemId;
    item.name = entrada->name;
    item.type = entrada->type;
    item.seriesName = entrada->seriesName;
    item.indexNumber = inteiro(entrada->indexNumber);
    item.parentIndexNumber = inteiro(entrada->parentIndexNumber);
    item.runTimeTicks = entrada->runTimeTicks;
    PlayerDaApresentacao player;
    player.client = std::move(cliente);
    player.item = std::move(item);
    player.filePath = entrada->filePath;
    // The reports name the version the file holds.
    player.sourceId = entrada->mediaSourceId;
    semEsperar(player.abrirEm(*de));
}

} // namespace telvio
