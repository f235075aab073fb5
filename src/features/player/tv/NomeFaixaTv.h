#pragma once

#include "core/tvplayer/ExoTipos.h"

#include <QList>
#include <QString>

namespace telvio {

// One row of the TV player's audio or subtitle menu: its text and the native
// track group it selects (-1 turns subtitles off).
struct LinhaFaixaTv {
    QString nome;
    int grupo = 0;

    bool operator==(const LinhaFaixaTv&) const = default;
};

// Whether some audio track has more than five channels: only then does a
// stereo track say so, to tell it apart from the surround one.
bool temAudioMultiCanal(const QList<ExoTrack>& audio);

// What the TV player calls a track: the language's name (the Brazilian and
// European variants told apart, also by the label's words), or the track's
// own language or label, or "Faixa"; then its tags after " • ". "Stereo" is
// shown only in the audio menu and only when `multiCanal`, so the pill
// outside the menu stays short.
QString nomeFaixa(const ExoTrack& faixa, bool noMenuDeAudio, bool multiCanal);

// The tracks as the menu lists them: Portuguese, then English, then the
// rest, each group by name; a name met again gets " #2", " #3"... so two
// rows never read the same.
QList<LinhaFaixaTv> linhasDeFaixas(const QList<ExoTrack>& faixas, bool noMenuDeAudio, bool multiCanal);

} // namespace telvio
