// The language rules for catalogue titles of the media-server client.
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/LangPrefs.h"

namespace telvio {

ItemIdioma LangPrefs::idiomaDe(const JfItem& item)
{
    return ItemIdioma{item.id, item.type, item.seriesId};
}

QCoro::Task<std::optional<LangPref>> LangPrefs::resolve(const JfItem& item, JellyfinClient& cliente)
{
    // Captures the client by reference, and the lambda lives as long as the task that holds it.
    BibliotecaDe bibliotecaDe = [&cliente](const QString& itemId) { return cliente.libraryIdOf(itemId); };
    // This overload is not a coroutine: the item is copied before it returns, so only the client
    // has to outlive the task.
    return resolve(idiomaDe(item), std::move(bibliotecaDe));
}

void LangPrefs::rememberFromPlayback(const JfItem& item, const std::optional<QString>& audio,
                                     const std::optional<QString>& sub)
{
    rememberFromPlayback(idiomaDe(item), audio, sub);
}

} // namespace telvio
