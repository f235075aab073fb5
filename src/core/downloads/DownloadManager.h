#pragma once

#include "core/Falha.h"
#include "core/downloads/DownloadEntry.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace telvio {

class JellyfinClient;
struct JfItem;
struct MediaSession;
namespace net {
class Cancelamento;
}

// Not enough free disk space for the download.
class DownloadSemEspaco : public Falha {
public:
    DownloadSemEspaco() : Falha(TipoFalha::local, "Sem espaço no disco para este download.") {}
};

// The server refused the download (403).
class DownloadDenied : public Falha {
public:
    DownloadDenied() : Falha(TipoFalha::recusada, "DownloadDenied") {}
};

// "download falhou (403)", "download incompleto (…)", "download cancelado".
class DownloadFalhou : public Falha {
public:
    explicit DownloadFalhou(const std::string& descricao) : Falha(TipoFalha::local, descricao) {}
};

// Videos of the media server kept on disk for offline viewing: one media file
// and one poster per item, listed in "index.json" in the downloads folder.
// One shared instance; `mudou` fires after every change.
class DownloadManager : public QObject {
    Q_OBJECT
public:
    static DownloadManager& instance();

    QCoro::Task<void> load();
    // The client's session and the poster address are read at once; the
    // client need not outlive the download. `versao` is the media source to
    // fetch, none for the primary one: the server serves a version's file at
    // its own id, the item's id giving the primary whatever was chosen.
    QCoro::Task<void> download(const JellyfinClient& client, const JfItem& item,
                               std::optional<QString> versao = std::nullopt);
    QCoro::Task<void> download(MediaSession sessao, JfItem item, QUrl enderecoPoster,
                               std::optional<QString> versao = std::nullopt);
    QCoro::Task<void> cancel(const QString& itemId);
    // `delete` in the other layers' words: removes the entry and its files.
    QCoro::Task<void> deletar(const QString& itemId);

    bool isDownloaded(const QString& itemId) const;
    bool isDownloading(const QString& itemId) const;
    const QList<DownloadEntry>& entries() const { return m_entries; }
    const QMap<QString, double>& progress() const { return m_progress; }

    QString pasta() const;
    QString indexFile() const;

    // Ids become file names: only letters and digits are accepted.
    static bool idSeguro(const QString& itemId);

    // For tests: another folder, another free-space answer, a fresh start.
    using ConsultaEspaco = std::function<QCoro::Task<std::optional<qint64>>(QString pasta)>;
    void usarPasta(const QString& pasta);
    void usarEspacoLivre(ConsultaEspaco consulta);
    void redefinir();

signals:
    void mudou();

private:
    DownloadManager() = default;
    QCoro::Task<std::optional<QString>> baixarPoster(const QUrl& endereco, const QString& itemId,
                                                     std::shared_ptr<net::Cancelamento> cancelamento,
                                                     QNetworkAccessManager* conexoes);
    void save();
    bool dentroDaPasta(const QString& caminho) const;

    QList<DownloadEntry> m_entries;
    QMap<QString, double> m_progress;
    QHash<QString, std::shared_ptr<net::Cancelamento>> m_clients;
    QSet<QString> m_cancelled;
    bool m_loaded = false;
    // The index exists but could not be read or moved aside: no save may replace it.
    bool m_indicePreso = false;
    QString m_pasta;
    ConsultaEspaco m_espacoLivre;
};

} // namespace telvio
