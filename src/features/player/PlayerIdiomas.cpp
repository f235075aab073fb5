// The automatic audio and subtitle choice from the language the user keeps
// for the title, its series, its library or globally.
#include "features/player/PlayerScreen.h"

#include "core/async/Guarda.h"
#include "core/async/Promessa.h"
#include "core/settings/LangPrefs.h"
#include "features/player/EscolhaIdiomaPlayer.h"
#include "motor/MotorMpv.h"

#include <QScopeGuard>

namespace telvio {

QCoro::Task<void> PlayerScreenState::escolherFaixasAutomaticamente()
{
    auto vivo = guardar(this);
    // A converted stream already carries what the same rules chose.
    if (!m_player || !m_player->disponivel() || !m_args.client || convertido())
        co_return;
    // Watched from before the preference is looked up: the lookup may wait on
    // the server, and a list reported meanwhile would otherwise be missed.
    Promessa<bool> listada;
    if (temFaixasDeAudioOuLegenda(m_player->faixas()))
        listada.cumprir(true);
    const QMetaObject::Connection conexao =
        connect(m_player, &MotorMpv::faixasMudaram, this, [listada](const QVariantList& faixas) mutable {
            if (temFaixasDeAudioOuLegenda(faixas))
                listada.cumprir(true);
        });
    const auto soltar = qScopeGuard([conexao] { QObject::disconnect(conexao); });

    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const JfItem item = m_args.item;
    std::optional<LangPref> preferencia;
    try {
        preferencia = co_await LangPrefs::resolve(item, *cliente);
    } catch (...) {
        co_return;
    }
    if (!vivo || m_encerrado || !preferencia || preferencia->vazia())
        co_return;
    try {
        co_await listada.resultado(esperaFaixas);
    } catch (...) {
        // No tracks in time: libmpv's own choice stands.
        co_return;
    }
    if (!vivo || m_encerrado || !m_player || !m_player->disponivel())
        co_return;
    const QJsonArray lista = m_player->lerListaFaixas();
    if (lista.isEmpty())
        co_return;
    const SelecaoFaixas escolha = escolherFaixasDoPlayer(lista.toVariantList(), *preferencia);
    if (escolha.aid)
        m_player->selecionarAudio(*escolha.aid);
    if (escolha.sid)
        m_player->selecionarLegenda(*escolha.sid);
}

} // namespace telvio
