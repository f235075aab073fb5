/*
 * Downloads titles from the media server into one folder and keeps the list of finished ones in an
 * index file beside them. A download passes from a progress mark, through the index check, the
 * transfer and the poster, to a saved entry; a failure on the way removes the partial file.
 * Progress, cancel marks and cancel tokens are keyed by item id and live only while a download
 * runs. The index must be loaded before the list is changed, because saving rewrites the whole
 * file from memory. Listeners learn of changes through one signal that carries no details.
 */
#include "core/downloads/DownloadManager.h"

#include "core/backend/MediaSession.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/net/Http.h"
#include "platform/Host.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSaveFile>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcDownloads, "telvio.downloads")

using namespace std::chrono_literals;

constexpr qint64 kFolgaEspaco = 524'288'000;   // 500 MiB left on the volume
// The smallest growth of the fraction that is stored and signalled, which keeps a transfer to some
// 200 signals however many chunks it arrives in.
constexpr double kPassoProgresso = 0.005;

// Replies of the connections may still be on their way out.
struct ApagarDepois {
    void operator()(QObject* objeto) const { objeto->deleteLater(); }
};

} // namespace

// Created at first use and never deleted, so its destructor does not run while the program's other
// statics are being torn down.
DownloadManager& DownloadManager::instance()
{
    static DownloadManager* unico = new DownloadManager;
    return *unico;
}

// Ids become file names such as "<id>.bin" and "<id>.jpg", so slashes, dots and an empty id must
// be refused: "ab/../c" fails at its first slash.
bool DownloadManager::idSeguro(const QString& itemId)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z0-9]+$"));
    return simples.match(itemId).hasMatch();
}

// Creates the folder if it is missing on each call, so even asking for the path can touch the
// disk. A folder set through usarPasta wins over the default one.
QString DownloadManager::pasta() const
{
    const QString caminho = m_pasta.isEmpty() ? QDir(host::pastaDadosApp()).filePath(QStringLiteral("downloads")) : m_pasta;
    QDir().mkpath(caminho);
    return caminho;
}

QString DownloadManager::indexFile() const
{
    return QDir(pasta()).filePath(QStringLiteral("index.json"));
}

// Compares the real parent folder, with links and ".." resolved, so a path that merely starts like
// the folder does not pass. Files in subfolders fail too, as does a symbolic link, and nothing
// passes if the folder itself cannot be resolved.
bool DownloadManager::dentroDaPasta(const QString& caminho) const
{
    const QString raiz = QFileInfo(pasta()).canonicalFilePath();
    const QFileInfo info(caminho);
    const QString dono = QFileInfo(info.absolutePath()).canonicalFilePath();
    return !raiz.isEmpty() && dono == raiz && !info.isSymLink();
}

bool DownloadManager::isDownloaded(const QString& itemId) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const DownloadEntry& e) { return e.itemId == itemId; });
}

// The progress key is the mark of a running download: download() inserts it before its first wait
// and takes it out when it ends.
bool DownloadManager::isDownloading(const QString& itemId) const
{
    return m_progress.contains(itemId);
}

// Reads the index once; later calls return at once until redefinir clears the flag. Entries whose
// media file has vanished are left out of memory, so the next save drops them from the index as
// well. Without an index file, as on a first run, the list stays as it is and only the signal is
// sent.
QCoro::Task<void> DownloadManager::load()
{
    if (m_loaded)
        co_return;
    m_loaded = true;
    const QString arquivo = indexFile();
    QFile indice(arquivo);
    if (indice.exists()) {
        QList<DownloadEntry> lidas;
        bool legivel = indice.open(QIODevice::ReadOnly);
        QJsonParseError erro{};
        // When the file cannot be opened nothing is parsed and `erro` still says NoError, which is
        // why `legivel` is tested along with it below.
        const QJsonDocument doc = legivel ? QJsonDocument::fromJson(indice.readAll(), &erro) : QJsonDocument();
        indice.close();
        if (legivel && erro.error == QJsonParseError::NoError && doc.isArray()) {
            // One damaged element costs that element, not the whole list.
            for (const QJsonValue& elemento : doc.array()) {
                try {
                    if (!elemento.isObject())
                        throw std::invalid_argument("an element that is not an object");
                    DownloadEntry entrada = DownloadEntry::fromJson(elemento.toObject());
                    if (QFileInfo::exists(entrada.filePath))
                        lidas.append(std::move(entrada));
                } catch (const std::exception& e) {
                    qCWarning(lcDownloads) << "skipping a damaged download entry:" << e.what();
                }
            }
            m_entries = lidas;
        } else {
            // Kept aside rather than overwritten by the next save: the user's
            // files are still on disk and the list may be recovered. An index
            // that could not even be opened (no permission for a moment, a
            // lock) is as unknown as one that does not parse.
            const QString aparte = arquivo + QStringLiteral(".danificado-")
                + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
            // QFile::rename refuses to replace an existing file, so an earlier copy set aside is
            // not lost. If the move fails, the flag set below makes save() throw, which protects
            // the unread index until redefinir.
            if (QFileInfo(arquivo).isFile() && QFile::rename(arquivo, aparte)) {
                qCWarning(lcDownloads) << "the downloads index could not be read; kept as" << aparte;
            } else {
                m_indicePreso = true;
                qCWarning(lcDownloads) << "the downloads index can be neither read nor moved; it is left as it is";
            }
            m_entries.clear();
        }
    }
    emit mudou();
}

// QSaveFile writes to a temporary file and replaces the index only at commit, so a failed save
// leaves the former index whole. A failed write also makes commit return false, hence the single
// check after it.
void DownloadManager::save()
{
    if (m_indicePreso)
        throw std::runtime_error("the downloads index could not be read and is not overwritten");
    QSaveFile arquivo(indexFile());
    if (!arquivo.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the downloads index: " + arquivo.errorString().toStdString());
    arquivo.write(codificarIndice(m_entries));
    if (!arquivo.commit())
        throw std::runtime_error("cannot write the downloads index: " + arquivo.errorString().toStdString());
}

// The poster is optional: any failure gives nullopt and the download goes on without an image. A
// cancel ends the same way here, so the caller has to look at m_cancelled itself after this
// returns.
QCoro::Task<std::optional<QString>> DownloadManager::baixarPoster(const QUrl& endereco, const QString& itemId,
                                                                  std::shared_ptr<net::Cancelamento> cancelamento,
                                                                  QNetworkAccessManager* conexoes)
{
    try {
        net::Pedido pedido;
        pedido.conexoes = conexoes;
        pedido.url = endereco;
        pedido.limite = 20s;
        pedido.limiteCorpo = net::kLimiteImagem;
        pedido.cancelamento = std::move(cancelamento);
        const net::Resposta resposta = co_await net::enviar(pedido);
        if (resposta.status != 200)
            co_return std::nullopt;
        const QString caminho = QDir(pasta()).filePath(itemId + QStringLiteral(".jpg"));
        QSaveFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly))
            co_return std::nullopt;
        arquivo.write(resposta.corpo);
        if (!arquivo.commit())
            co_return std::nullopt;
        co_return caminho;
    } catch (...) {
        co_return std::nullopt;
    }
}

// A plain function, not a coroutine: the references are used up before it returns, and the
// overload below keeps its own copies while it waits.
QCoro::Task<void> DownloadManager::download(const JellyfinClient& client, const JfItem& item, std::optional<QString> versao)
{
    // An episode without its own poster gets its series poster.
    return download(client.session(), item, QUrl(client.imageUrl(item, 400)), std::move(versao));
}

// Runs one download from mark to saved entry. Returns quietly if the title is already running or
// finished, and throws for a bad id, a refusal, lack of space, a broken transfer or a cancel. The
// arguments are taken by value because they must outlast the caller's during the waits.
QCoro::Task<void> DownloadManager::download(MediaSession sessao, JfItem item, QUrl enderecoPoster,
                                            std::optional<QString> versao)
{
    const QString id = item.id;
    if (!idSeguro(id) || (versao && !idSeguro(*versao)))
        throw DownloadFalhou("download falhou (id de item inválido)");
    // The primary version's id is the item's own: nothing to remember.
    if (versao == id)
        versao.reset();
    // The version only picks what is fetched. With id "a1" and version "b2" the request asks for
    // b2, but the file is a1.bin and the entry is listed under a1, so a title has one downloaded
    // version at a time.
    const QString arquivoNoServidor = versao.value_or(id);
    if (isDownloading(id))
        co_return;
    // Marked before the first wait, so a second quick call returns at once.
    auto cancelamento = std::make_shared<net::Cancelamento>();
    m_clients.insert(id, cancelamento);
    // A cancel mark left under this id would make the new download end as cancelled.
    m_cancelled.remove(id);
    m_progress.insert(id, 0.0);

    // Each exit below goes through this; a progress key left behind would make later calls for the
    // title return as if it were still running.
    const auto encerrar = [this, id] {
        m_progress.remove(id);
        m_cancelled.remove(id);
        m_clients.remove(id);
        emit mudou();
    };

    // The index is read before the test, so a finished title is never fetched again over its own file.
    co_await load();
    if (isDownloaded(id)) {
        encerrar();
        co_return;
    }
    emit mudou();

    const QString caminho = QDir(pasta()).filePath(id + QStringLiteral(".bin"));
    QFile arquivo(caminho);
    // Each download has connections of its own: a long transfer never takes
    // one of the few the catalogue and the playback reports share.
    const std::unique_ptr<QNetworkAccessManager, ApagarDepois> conexoes(net::novasConexoes().release());
    // Holds the error so that the file clean-up and encerrar run before it reaches the caller.
    std::exception_ptr falha;
    bool escreveu = false;
    try {
        net::Pedido pedido;
        // The route takes no version: each version is an item of its own on
        // the server, whose download permission applies to it alike.
        pedido.url = QUrl(sessao.serverUrl + QStringLiteral("/Items/") + net::segmento(arquivoNoServidor)
                              + QStringLiteral("/Download?ApiKey=")
                              + QString::fromLatin1(QUrl::toPercentEncoding(sessao.accessToken)),
                          QUrl::StrictMode);
        pedido.limite = 30s;
        pedido.cancelamento = cancelamento;
        pedido.conexoes = conexoes.get();
        auto fluxo = co_await net::abrirFluxo(pedido, 60s);
        if (fluxo->status() == 403)
            throw DownloadDenied();
        if (fluxo->status() != 200)
            throw DownloadFalhou("download falhou (" + std::to_string(fluxo->status()) + ")");

        bool ok = false;
        // A missing or malformed length becomes 0, meaning unknown: the space check, the progress
        // and the completeness check are then skipped.
        qint64 total = fluxo->cabecalho("Content-Length").toLongLong(&ok);
        if (!ok || total < 0)
            total = 0;
        if (total > 0) {
            const ConsultaEspaco consulta = m_espacoLivre ? m_espacoLivre : ConsultaEspaco(&host::espacoLivre);
            const auto livre = co_await consulta(pasta());
            // For 1,000,000,000 bytes the volume needs at least 1,524,288,000 free. If the free
            // space cannot be told, the download goes ahead.
            if (livre && *livre < total + kFolgaEspaco)
                throw DownloadSemEspaco();
        }

        // Opened only after the status and space checks, so a refusal creates no file.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DownloadFalhou("download falhou (" + arquivo.errorString().toStdString() + ")");
        escreveu = true;
        qint64 recebidos = 0;
        while (auto pedaco = co_await fluxo->proximoPedaco()) {
            if (arquivo.write(*pedaco) != pedaco->size())
                throw DownloadFalhou("download falhou (" + arquivo.errorString().toStdString() + ")");
            recebidos += pedaco->size();
            if (total > 0) {
                const double fracao = double(recebidos) / double(total);
                // Measured from the last stored value, not the last chunk: of 1000 bytes, 5
                // received give 0.005 and stay silent, 6 give 0.006 and are signalled.
                if (fracao - m_progress.value(id) > kPassoProgresso) {
                    m_progress.insert(id, fracao);
                    emit mudou();
                }
            }
        }
        arquivo.close();
        // Tested before the size, so a stream cut short by a cancel is reported as cancelled, not
        // as incomplete.
        if (m_cancelled.contains(id))
            throw DownloadFalhou("download cancelado");
        // A stream can end early without an error; 900 of 1000 bytes must not be listed as a
        // finished title.
        if (total > 0 && recebidos != total)
            throw DownloadFalhou("download incompleto (" + std::to_string(recebidos) + " de " + std::to_string(total)
                                 + " bytes)");

        const auto poster = co_await baixarPoster(enderecoPoster, id, cancelamento, conexoes.get());
        // A cancel that came while the poster was on its way still counts.
        if (m_cancelled.contains(id)) {
            if (poster)
                QFile::remove(*poster);
            throw DownloadFalhou("download cancelado");
        }

        DownloadEntry entrada;
        entrada.itemId = id;
        entrada.name = item.name;
        entrada.type = item.type;
        entrada.seriesName = item.seriesName;
        if (item.indexNumber)
            entrada.indexNumber = *item.indexNumber;
        if (item.parentIndexNumber)
            entrada.parentIndexNumber = *item.parentIndexNumber;
        entrada.runTimeTicks = item.runTimeTicks;
        entrada.filePath = caminho;
        entrada.imagePath = poster;
        // The bytes counted, which are known even when the server announced no length.
        entrada.sizeBytes = recebidos;
        entrada.mediaSourceId = versao;
        // Added before saving because save() writes m_entries. Nothing waits between here and the
        // roll-back, so the last element there is still this one.
        m_entries.append(entrada);
        try {
            save();
        } catch (...) {
            // The entry must not outlive the file the clean-up below removes.
            m_entries.removeLast();
            if (poster)
                QFile::remove(*poster);
            throw;
        }
    } catch (...) {
        falha = std::current_exception();
    }

    if (falha) {
        // A cancel that broke the request off surfaces as a network error;
        // it is still the user's cancel, not a failure.
        if (m_cancelled.contains(id))
            falha = std::make_exception_ptr(DownloadFalhou("download cancelado"));
        if (arquivo.isOpen())
            arquivo.close();
        if (escreveu || QFile::exists(caminho))
            QFile::remove(caminho);
    }
    // Has to come after the cancel test above, since it clears the mark that test reads, and
    // before the rethrow, which would skip it.
    encerrar();
    if (falha)
        std::rethrow_exception(falha);
}

// Only marks and interrupts; the running download() removes its own file and state and then throws
// "download cancelado". An id that is not downloading is ignored.
QCoro::Task<void> DownloadManager::cancel(const QString& itemId)
{
    const auto it = m_clients.constFind(itemId);
    if (it == m_clients.cend())
        co_return;
    // Marked before the interruption, so the download finds the mark however soon it wakes.
    m_cancelled.insert(itemId);
    (*it)->cancelar();
}

// Loads first, since before that the list may be empty although the index has the title. An
// unknown id changes nothing and sends no signal.
QCoro::Task<void> DownloadManager::deletar(const QString& itemId)
{
    co_await load();
    const auto it = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const DownloadEntry& e) { return e.itemId == itemId; });
    if (it == m_entries.cend())
        co_return;
    const DownloadEntry entrada = *it;
    // Paths come from the index file: remove only what lies in the downloads folder.
    for (const std::optional<QString>& caminho : {std::optional<QString>(entrada.filePath), entrada.imagePath}) {
        if (!caminho || !QFileInfo::exists(*caminho))
            continue;
        // Such a file stays on disk, but its entry still leaves the list.
        if (!dentroDaPasta(*caminho)) {
            qCWarning(lcDownloads) << "not deleting a file outside the downloads folder";
            continue;
        }
        if (!QFile::remove(*caminho))
            break;
    }
    m_entries.removeIf([&](const DownloadEntry& e) { return e.itemId == itemId; });
    save();
    emit mudou();
}

// Affects paths asked for from now on; an index already loaded is not read again until redefinir.
// An empty path brings back the default folder.
void DownloadManager::usarPasta(const QString& caminho)
{
    m_pasta = caminho;
}

// An empty function brings back the host's own query.
void DownloadManager::usarEspacoLivre(ConsultaEspaco consulta)
{
    m_espacoLivre = std::move(consulta);
}

// Interrupts what is running and forgets the list in memory; the files and the index stay on disk,
// and the next load reads them again. The folder set through usarPasta is kept.
void DownloadManager::redefinir()
{
    for (const auto& c : std::as_const(m_clients))
        c->cancelar();
    m_entries.clear();
    m_progress.clear();
    m_clients.clear();
    m_cancelled.clear();
    m_loaded = false;
    m_indicePreso = false;
    m_espacoLivre = nullptr;
}

} // namespace telvio
