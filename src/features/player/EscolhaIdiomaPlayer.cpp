/*
 * Turns a language preference into the track ids the engine should switch to. The track list is
 * split by kind into candidates and their ids, a chooser picks an index among the candidates, and
 * that index is mapped back to an id. When one side of the preference is unset, its id stays unset
 * too and the engine's pick stands.
 */
#include "features/player/EscolhaIdiomaPlayer.h"

#include "core/media/EscolhaFaixa.h"

namespace telvio {

namespace {

// `ids[i]` belongs to `candidatas[i]`: both lists must grow together, or a chosen index would name
// another track.
struct DoTipo {
    QList<FaixaCandidata> candidatas;
    QStringList ids;
};

DoTipo doTipo(const QVariantList& faixas, QLatin1String tipo)
{
    DoTipo r;
    for (const QVariant& f : faixas) {
        const QVariantMap m = f.toMap();
        if (m.value(QStringLiteral("type")).toString() != tipo)
            continue;
        FaixaCandidata c;
        const QVariant lang = m.value(QStringLiteral("lang"));
        if (lang.isValid() && !lang.isNull())
            c.idioma = lang.toString();
        c.forcada = m.value(QStringLiteral("forced")).toBool();
        c.padrao = m.value(QStringLiteral("default")).toBool();
        r.candidatas << c;
        r.ids << m.value(QStringLiteral("id")).toString();
    }
    return r;
}

} // namespace

bool temFaixasDeAudioOuLegenda(const QVariantList& faixas)
{
    for (const QVariant& f : faixas) {
        const QString tipo = f.toMap().value(QStringLiteral("type")).toString();
        if (tipo == QLatin1String("audio") || tipo == QLatin1String("sub"))
            return true;
    }
    return false;
}

SelecaoFaixas escolherFaixasDoPlayer(const QVariantList& faixas, const LangPref& preferencia)
{
    SelecaoFaixas r;
    const DoTipo audios = doTipo(faixas, QLatin1String("audio"));
    if (preferencia.audio) {
        const EscolhaFaixa e = escolherAudio(audios.candidatas, preferencia.audio);
        // The index counts audio tracks only: in a list of video, audio, audio, index 1 is the
        // third entry.
        if (e.tipo == EscolhaFaixa::Tipo::Faixa)
            r.aid = audios.ids.value(e.indice);
    }
    const DoTipo legendas = doTipo(faixas, QLatin1String("sub"));
    if (preferencia.sub) {
        const EscolhaFaixa e = escolherLegenda(legendas.candidatas, preferencia.sub, ForcadaSemIdioma::QualquerIdioma);
        // "no" turns subtitles off in libmpv, while an unset `sid` changes nothing.
        if (e.tipo == EscolhaFaixa::Tipo::Desligar)
            r.sid = QStringLiteral("no");
        else if (e.tipo == EscolhaFaixa::Tipo::Faixa)
            r.sid = legendas.ids.value(e.indice);
    }
    return r;
}

} // namespace telvio
