#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace telvio {

// The desktop player's row text for one entry of libmpv's track list: the
// language's name (or the title, or "Faixa <posicao>"), then its tag words,
// joined by " • ". `posicao` counts from 1. `haSurround`: some entry of the
// same panel has 6 or more channels, which is when a stereo track says so.
QString rotuloFaixa(const QVariantMap& faixa, int posicao, bool ehAudio, bool haSurround);

// Whether some entry of the list has 6 or more audio channels.
bool temSurround(const QVariantList& faixas);

} // namespace telvio
