/*
 * Picks the version to play by ordering the sources from tallest to shortest; equal heights keep
 * their given order.
 */
#include "core/media/EscolhaVersao.h"

#include <algorithm>

namespace telvio {

std::optional<JfVersion> versaoAuto(const QList<JfVersion>& fontes, const QString& preferencia, bool ehTv,
                                    bool suporta4k)
{
    if (fontes.isEmpty())
        return std::nullopt;
    QList<JfVersion> ordenadas = fontes;
    std::stable_sort(ordenadas.begin(), ordenadas.end(), [](const JfVersion& a, const JfVersion& b) {
        return a.height.value_or(0) > b.height.value_or(0);
    });
    if (preferencia == u"4k")
        return ordenadas.first();
    if (preferencia == u"hd" || (ehTv && !suporta4k)) {
        for (const JfVersion& v : ordenadas) {
            // An unknown height counts as 0 and passes. Of 2160, 1080 and 720, this returns 1080.
            if (v.height.value_or(0) <= 1200)
                return v;
        }
        // All exceed the limit, so the shortest wins.
        return ordenadas.last();
    }
    return ordenadas.first();
}

} // namespace telvio
