/*
 * Turns a caller's playback request into the TV or the desktop player page, picked by
 * `globais().ehTv` at the moment of opening.
 */
#include "features/player/PlayerDaApresentacao.h"

#include "core/Globais.h"
#include "features/player/PlayerScreen.h"
#include "features/player/TvPlayerScreen.h"

namespace telvio {
namespace {

template <typename Tela>
QCoro::Task<QVariant> abrirTela(const PlayerDaApresentacao& pedido, Navegacao& de)
{
    Tela player;
    // `seguidos` is not copied, so a desktop player opened this way starts with 0 automatic
    // episodes in a row.
    player.client = pedido.client;
    player.item = pedido.item;
    player.posicaoInicial = pedido.posicaoInicial;
    player.sourceId = pedido.sourceId;
    player.filePath = pedido.filePath;
    return player.abrirEm(de);
}

} // namespace

QCoro::Task<QVariant> PlayerDaApresentacao::abrirEm(Navegacao& de) const
{
    return globais().ehTv ? abrirTela<TvPlayerScreen>(*this, de) : abrirTela<PlayerScreen>(*this, de);
}

} // namespace telvio
