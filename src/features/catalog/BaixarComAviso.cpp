#include "features/catalog/BaixarComAviso.h"

#include "app/avisos/HostAvisos.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <cstring>

namespace telvio {

std::optional<QString> avisoDeFalhaDownload(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const DownloadSemEspaco& e) {
        return QString::fromUtf8(e.what());
    } catch (const DownloadDenied&) {
        return QStringLiteral("Este título não pode ser baixado.");
    } catch (const DownloadFalhou& e) {
        // A cancel is the user's own doing, already shown by the downloads screen.
        if (std::strcmp(e.what(), "download cancelado") == 0)
            return std::nullopt;
    } catch (...) {
    }
    return QStringLiteral("Não foi possível concluir o download.");
}

namespace {

QCoro::Task<void> avisarSeFalhar(QCoro::Task<void> download)
{
    std::exception_ptr falha;
    try {
        co_await std::move(download);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!falha)
        co_return;
    if (const std::optional<QString> texto = avisoDeFalhaDownload(falha))
        HostAvisos::instancia().mostrar(*texto, HostAvisos::duracaoPadrao);
}

} // namespace

QCoro::Task<void> baixarComAviso(const JellyfinClient& client, const JfItem& item, std::optional<QString> versao)
{
    // Not a coroutine itself: the manager takes the session and the poster
    // address now, so neither argument needs to outlive this call.
    return avisarSeFalhar(DownloadManager::instance().download(client, item, std::move(versao)));
}

} // namespace telvio
