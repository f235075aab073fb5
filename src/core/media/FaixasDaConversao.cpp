/*
 * Decides which audio and subtitle streams a conversion carries. Audio is settled first because
 * the subtitle fallback depends on its language. Choices travel as pointers into the caller's
 * lists and become server stream indexes only in the result.
 */
#include "core/media/FaixasDaConversao.h"

#include "core/media/JfVersion.h"

#include <algorithm>

namespace telvio {

namespace {

// Keeps the order and length of the list, so a chosen position also fits the original tracks.
QList<FaixaCandidata> candidatas(const QList<JfTrack>& faixas)
{
    QList<FaixaCandidata> lista;
    for (const JfTrack& f : faixas)
        lista.append(FaixaCandidata{f.language, f.forced, f.isDefault});
    return lista;
}

const JfTrack* comIndice(const QList<JfTrack>& faixas, std::optional<int> indice)
{
    if (!indice)
        return nullptr;
    // A track without an index never matches, as `indice` holds a value here.
    const auto it = std::find_if(faixas.begin(), faixas.end(), [&](const JfTrack& f) { return f.index == indice; });
    return it == faixas.end() ? nullptr : &*it;
}

const JfTrack* daEscolha(const QList<JfTrack>& faixas, const EscolhaFaixa& e)
{
    return e.tipo == EscolhaFaixa::Tipo::Faixa && e.indice >= 0 && e.indice < faixas.size() ? &faixas[e.indice] : nullptr;
}

const JfTrack* audioEscolhido(const QList<JfTrack>& audios, const std::optional<LangPref>& preferencia,
                              const EscolhaManual& manual)
{
    // A manual index that is not in this list falls through to the preference.
    if (const JfTrack* f = comIndice(audios, manual.audio))
        return f;
    if (preferencia && preferencia->audio) {
        if (const JfTrack* f = daEscolha(audios, escolherAudio(candidatas(audios), preferencia->audio)))
            return f;
    }
    const std::optional<JfTrack> padrao = JfVersion::padraoDe(audios);
    // `padrao` is a local copy, so the track is looked up again to return a pointer that outlives
    // this function.
    return padrao ? comIndice(audios, padrao->index) : nullptr;
}

// What libmpv shows on the file when nothing asks for a subtitle.
const JfTrack* legendaDaFonte(const QList<JfTrack>& legendas, const JfTrack* audio)
{
    for (const JfTrack& f : legendas) {
        if (f.isDefault)
            return &f;
    }
    const QString idiomaDoAudio = audio ? LangPrefs::canonical(audio->language) : QString();
    for (const JfTrack& f : legendas) {
        // Without an audio track, only forced subtitles with no language qualify.
        if (f.forced && (!f.language || f.language->isEmpty() || (audio && idiomaAceito(f.language, idiomaDoAudio))))
            return &f;
    }
    return nullptr;
}

} // namespace

FaixasDaConversao escolherFaixasDaConversao(const QList<JfTrack>& audios, const QList<JfTrack>& legendas,
                                            const std::optional<LangPref>& preferencia, const EscolhaManual& manual,
                                            ForcadaSemIdioma regra, EntregaLegenda entrega)
{
    FaixasDaConversao r;
    const JfTrack* audio = audioEscolhido(audios, preferencia, manual);
    if (audio)
        r.audio = audio->index;

    const JfTrack* legenda = nullptr;
    // A manual choice is final: "none", or an index not listed here, gives no subtitle and no
    // fallback.
    if (manual.legendaEscolhida) {
        legenda = comIndice(legendas, manual.legenda);
    } else {
        const EscolhaFaixa e = preferencia && preferencia->sub
            ? escolherLegenda(candidatas(legendas), preferencia->sub, regra)
            : EscolhaFaixa::doMotor();
        // `Desligar` matches neither branch and leaves the subtitle empty.
        if (e.tipo == EscolhaFaixa::Tipo::Faixa)
            legenda = daEscolha(legendas, e);
        else if (e.tipo == EscolhaFaixa::Tipo::DoMotor)
            legenda = legendaDaFonte(legendas, audio);
    }
    if (legenda && legenda->index) {
        r.legenda = legenda->index;
        // Image subtitles fail the `texto` test and stay burnt in.
        r.legendaAParte = entrega == EntregaLegenda::TextoAParte && legenda->texto;
    }
    return r;
}

} // namespace telvio
