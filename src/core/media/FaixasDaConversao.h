#pragma once

#include "core/media/EscolhaFaixa.h"
#include "core/media/JfTrack.h"
#include "core/settings/LangPrefs.h"

#include <QList>
#include <optional>

namespace telvio {

// What the user picked by hand during this playback, by the server's stream
// index. A subtitle picked as "none" is `legendaEscolhida` without an index.
struct EscolhaManual {
    std::optional<int> audio{};
    bool legendaEscolhida = false;
    std::optional<int> legenda{};
    bool operator==(const EscolhaManual&) const = default;
};

// How a chosen subtitle reaches the picture of a converted stream: a text
// subtitle fetched on its own and drawn by the player (its size and colour
// apply and it can be switched off without reopening), or every subtitle
// burnt in by the server (a host that opens one address only).
enum class EntregaLegenda { TextoAParte, SempreGravada };

// The streams a converted stream carries, by the server's stream index.
struct FaixasDaConversao {
    // None only when the source lists no audio with an index.
    std::optional<int> audio{};
    std::optional<int> legenda{};
    // The subtitle is fetched on its own; otherwise the server burns it in.
    bool legendaAParte = false;

    // The subtitle the server must burn into the picture, if any.
    std::optional<int> legendaGravada() const
    {
        return legendaAParte ? std::nullopt : legenda;
    }
    bool operator==(const FaixasDaConversao&) const = default;
};

// Which audio and subtitle a conversion of one version carries: the user's
// pick for this playback, else the remembered language (the same rules as
// on the direct file, `escolherAudio`/`escolherLegenda`), else the source's
// own default. The server encodes its first audio stream and no subtitle
// unless told, so the audio is always named. Without a pick or a matching
// language the subtitle is the one the source marks default, else a forced
// one in the audio's language (or in none), as libmpv picks on the file.
// An image subtitle is always burnt in.
FaixasDaConversao escolherFaixasDaConversao(const QList<JfTrack>& audios, const QList<JfTrack>& legendas,
                                            const std::optional<LangPref>& preferencia, const EscolhaManual& manual,
                                            ForcadaSemIdioma regra, EntregaLegenda entrega);

} // namespace telvio
