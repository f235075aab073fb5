#include "features/player/PlayerDaApresentacao.h"

#include "core/Globais.h"
#include "features/player/PlayerScreen.h"
#include "features/player/TvPlayerScreen.h"

namespace telvio {

QCoro::Task<QVariant> PlayerDaApresentacao::abrirEm(Navegacao& de) const
{
    if (globais().ehTv) {
        TvPlayerScreen player;
        player.client = client;
        player.item = item;
        player.posicaoInicial = posicaoInicial;
        player.sourceId = sourceId;
        player.filePath = filePath;
        return player.abrirEm(de);
    }
    PlayerScreen player;
    player.client = client;
    player.item = item;
    player.posicaoInicial = posicaoInicial;
    player.sourceId = sourceId;
    player.filePath = filePath;
    return player.abrirEm(de);
}

} // namespace telvio
