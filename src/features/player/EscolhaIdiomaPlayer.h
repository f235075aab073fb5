#pragma once

#include "core/settings/LangPrefs.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace telvio {

// What the automatic choice writes into libmpv: "aid" and "sid", or nothing
// to keep the engine's own pick.
struct SelecaoFaixas {
    std::optional<QString> aid;
    std::optional<QString> sid;
    bool operator==(const SelecaoFaixas&) const = default;
};

// Whether a track list (libmpv's "track-list") holds an audio or a subtitle track.
bool temFaixasDeAudioOuLegenda(const QVariantList& faixas);

// The desktop player's automatic choice for a language preference over the
// engine's track list. A forced request without a forced track of its
// language takes a forced track of any language.
SelecaoFaixas escolherFaixasDoPlayer(const QVariantList& faixas, const LangPref& preferencia);

} // namespace telvio
