#include "features/catalog/MenuItem.h"

#include "app/avisos/HostAvisos.h"
#include "app/dialogos/PainelTv.h"
#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/EscolhaVersao.h"
#include "core/media/JfItem.h"
#include "core/settings/AppSettings.h"
#include "core/settings/OcultosContinuar.h"
#include "features/catalog/BaixarComAviso.h"
#include "features/catalog/InfoMidia.h"

namespace telvio {
namespace {

bool ehFilmeOuSerie(const JfItem& item)
{
    return item.type == QLatin1String("Movie") || item.type == QLatin1String("Series");
}

bool ehFilmeOuEpisodio(const JfItem& item)
{
    return item.type == QLatin1String("Movie") || item.type == QLatin1String("Episode");
}

bool temRetomada(const JfItem& item)
{
    return item.playedPercentage.value_or(0) > 0;
}

// The server write of a built-in action and its notice; none for a key that
// changes nothing of the user's catalogue.
QCoro::Task<std::optional<QString>> executar(const QString& chave, const std::shared_ptr<JellyfinClient>& client,
                                             const JfItem& item)
{
    if (chave == QLatin1String("assistido") || chave == QLatin1String("nao-assistido")) {
        const bool marcar = chave == QLatin1String("assistido");
        co_await client->setPlayed(item.id, marcar);
        co_return marcar ? QStringLiteral("Marcado como assistido") : QStringLiteral("Marcado como não assistido");
    }
    if (chave == QLatin1String("lista-adicionar") || chave == QLatin1String("lista-remover")) {
        const bool marcar = chave == QLatin1String("lista-adicionar");
        co_await client->setFavorite(item.id, marcar);
        co_return marcar ? QStringLiteral("Adicionado à Minha lista") : QStringLiteral("Removido da Minha lista");
    }
    if (chave == QLatin1String("remover-continuar")) {
        if (temRetomada(item))
            co_await client->clearResume(item.id);
        // A whole series leaves the row together.
        OcultosContinuar::ocultar(client->session().userId, item.seriesId.value_or(item.id));
        co_return QStringLiteral("Removido de \"Continuar assistindo\"");
    }
    if (chave == QLatin1String("baixar")) {
        // Runs on after the menu and its page have gone; its own failure is
        // told when it comes.
        // The version a player would play; a row's item without its sources
        // gets the primary one.
        const std::optional<JfVersion> versao =
            versaoAuto(item.mediaSources, AppSettings::preferredVersion(), globais().ehTv, globais().suporta4k);
        semEsperar(baixarComAviso(*client, item, versao ? std::optional(versao->id) : std::nullopt));
        co_return QStringLiteral("Download iniciado — acompanhe na área Downloads");
    }
    if (chave == QLatin1String("remover-download")) {
        co_await DownloadManager::instance().deletar(item.id);
        co_return QStringLiteral("Download removido");
    }
    co_return std::nullopt;
}

} // namespace

QList<Opcao> linhasDoMenuItem(const JfItem& item, const QList<Opcao>& extras, bool naFileiraContinuar)
{
    QList<Opcao> linhas = extras;
    if (item.played)
        linhas.append({QStringLiteral("nao-assistido"), QStringLiteral("remove_circle_outline"),
                       QStringLiteral("Marcar como não assistido")});
    else
        linhas.append({QStringLiteral("assistido"), QStringLiteral("check_circle_outline"),
                       QStringLiteral("Marcar como assistido")});
    if (ehFilmeOuSerie(item)) {
        if (item.isFavorite)
            linhas.append({QStringLiteral("lista-remover"), QStringLiteral("bookmark_remove"),
                           QStringLiteral("Remover da Minha lista")});
        else
            linhas.append({QStringLiteral("lista-adicionar"), QStringLiteral("bookmark_add"),
                           QStringLiteral("Adicionar à Minha lista")});
    }
    // A series' progress is its episodes': outside the continue row it has none to remove.
    if (naFileiraContinuar || (item.type != QLatin1String("Series") && !item.played && temRetomada(item)))
        linhas.append({QStringLiteral("remover-continuar"), QStringLiteral("replay"),
                       QStringLiteral("Remover de \"Continuar assistindo\"")});
    if (ehFilmeOuEpisodio(item)) {
        const DownloadManager& downloads = DownloadManager::instance();
        if (downloads.isDownloaded(item.id))
            linhas.append({QStringLiteral("remover-download"), QStringLiteral("download_done"),
                           QStringLiteral("Remover download")});
        else if (!downloads.isDownloading(item.id))
            linhas.append({QStringLiteral("baixar"), QStringLiteral("file_download"), QStringLiteral("Baixar (offline)")});
    }
    linhas.append({QStringLiteral("info"), QStringLiteral("info_outline"), QStringLiteral("Informações da mídia")});
    return linhas;
}

QCoro::Task<void> showItemContextMenu(Navegacao& de, std::shared_ptr<JellyfinClient> client, JfItem item,
                                      ExtrasMenuItem extras)
{
    // The page the menu was opened from; `de` is its own and dies with it.
    const auto vivo = guardar(&de);
    auto montado = [&] { return vivo && de.naPilha(); };

    // The download rows ask the index: on a fresh start it may not have been read yet.
    co_await DownloadManager::instance().load();
    if (!montado())
        co_return;
    const std::optional<QString> chave =
        co_await escolherOpcao(de, item.name, linhasDoMenuItem(item, extras.extras, extras.naFileiraContinuar));
    if (!chave || !montado())
        co_return;

    for (const Opcao& extra : extras.extras) {
        if (extra.chave == *chave) {
            if (extras.onExtra)
                co_await extras.onExtra(*chave);
            co_return;
        }
    }

    if (*chave == QLatin1String("info")) {
        co_await mostrarInfoMidia(de, client, item);
        co_return;
    }

    std::optional<QString> aviso;
    try {
        aviso = co_await executar(*chave, client, item);
    } catch (...) {
        const std::optional<QString> erro = mensagemDeErro(std::current_exception());
        if (erro && montado())
            HostAvisos::instancia().mostrar(*erro, HostAvisos::duracaoPadrao);
        co_return;
    }
    if (!aviso)
        co_return;
    // The change is made whether or not its page is still there: the screens
    // that show the catalogue must hear of it either way.
    if (montado()) {
        HostAvisos::instancia().mostrar(*aviso, HostAvisos::duracaoPadrao);
        if (extras.onChanged)
            extras.onChanged();
    }
    catalogoMudou().incrementar();
}

} // namespace telvio
