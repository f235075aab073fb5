#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace telvio {

// What the automatic choice needs to know of one track, whoever lists it: the
// engine's track list, the native player's, or the server's streams.
struct FaixaCandidata {
    std::optional<QString> idioma{};
    bool forcada = false;
    // Marked default by the file; the choice ignores it, but whoever shows
    // what the engine picks on its own needs it.
    bool padrao = false;
};

// Where a forced-subtitle request goes when the wanted language has no forced
// track. The desktop player takes a forced track of any language; the TV
// player falls back to the wanted language, forced or not.
enum class ForcadaSemIdioma { QualquerIdioma, MesmoIdioma };

// The outcome of a choice: leave the engine's own pick, turn subtitles off, or
// take the track at `indice` of the list that was given.
struct EscolhaFaixa {
    enum class Tipo { DoMotor, Desligar, Faixa };
    Tipo tipo = Tipo::DoMotor;
    int indice = -1;

    static EscolhaFaixa doMotor() { return {}; }
    static EscolhaFaixa desligar() { return {Tipo::Desligar, -1}; }
    static EscolhaFaixa faixa(int i) { return {Tipo::Faixa, i}; }
    bool operator==(const EscolhaFaixa&) const = default;
};

// Whether a track language counts as a preference code: Portuguese, English,
// Japanese and Spanish accept their usual spellings, any other code only
// itself. Both compare in lower case; an absent language is the empty text.
bool idiomaAceito(const std::optional<QString>& idiomaDaFaixa, const QString& codigoPreferido);

// The audio track a preference value ("original" or a language code) selects.
EscolhaFaixa escolherAudio(const QList<FaixaCandidata>& faixas, const std::optional<QString>& preferencia);

// The subtitle track a preference value ("off", a code, or a code followed by
// "-forced") selects. "off" turns subtitles off even when there are none.
EscolhaFaixa escolherLegenda(const QList<FaixaCandidata>& faixas, const std::optional<QString>& preferencia,
                             ForcadaSemIdioma regra);

} // namespace telvio
