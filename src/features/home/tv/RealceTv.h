#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace telvio {

// The id whose details describe a card: an episode's series, else its own.
QString idDetalhes(const JfItem& item);

// What the TV home's highlight shows for the focused `item`, with the
// `detalhes` fetched for its details id when there are any: "nome", "logo"
// (an address, or empty), "episodio" (T1E3), "ano", "duracao", "generos",
// "classificacao" (without "BR-"), "tem4k", "sinopse" and "elenco"; empty
// texts for what there is none of.
QVariantMap realceTv(const JfItem& item, const std::optional<JfItem>& detalhes, const JellyfinClient& cliente);

// The backdrop behind the highlight: the details' backdrop, else the
// item's own unless it is an episode; empty with neither.
QString fundoTv(const JfItem& item, const std::optional<JfItem>& detalhes, const JellyfinClient& cliente);

// The address of an item's backdrop as the TV home shows it.
QString enderecoFundoTv(const JfItem& item, const JellyfinClient& cliente);

} // namespace telvio
