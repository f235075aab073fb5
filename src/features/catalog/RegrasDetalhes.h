#pragma once

#include "core/media/EscolhaFaixa.h"
#include "core/media/EscolhaVersao.h"
#include "core/media/JfItem.h"
#include "core/media/JfTrack.h"
#include "core/media/JfVersion.h"
#include "core/settings/LangPrefs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace telvio {

// The pure rules of the details page: what it picks and how it writes things.
// No state and no I/O, so the state, both layouts and the tests share them.

// The 4K wish of a version preference ("4k", "hd", "auto"): in the TV
// presentation "auto" follows what the screen and decoder can do.
bool quer4kDe(const QString& preferencia, bool ehTv, bool suporta4k);

// One season's list with the copies of one episode number folded into one
// entry (the one in the wished quality); `copias` gets, for each folded entry,
// every copy in list order. Episodes without a number all stay.
QList<JfItem> agruparEpisodios(const QList<JfItem>& lista, bool quer4k, QHash<QString, QList<JfItem>>& copias);

// "Especiais" for season 0, "Temporada n", or the season's own name.
QString nomeTemporada(const JfItem& temporada);
// "52 min", "1 h 5 min".
QString duracaoTv(std::chrono::microseconds duracao);
// The resume point in the resume question: "1min05s", "1h02min".
QString formatarPosicao(std::chrono::microseconds posicao);
// "12.3 Mbps, 1080p", or the resolution alone without a bitrate.
QString rotuloVersao(const JfVersion& versao);
// An episode copy's label: its first source's when that has a bitrate, else "4K" or "Full HD".
QString rotuloCopia(const JfItem& copia);
// "3. Nome", "?. Nome" without a number.
QString rotuloEpisodio(const JfItem& episodio);
// "Continuar"/"Assistir" and " T1:E2" of a series' main button.
QString codigoEpisodio(const JfItem& episodio);

// Which track the players open with for a version and the title's language
// choice: the one place the page reads it, so what the page names is what
// plays. Where the choice leaves it to the engine, the engine's own pick:
// the default-flagged audio track, else the first; the default-flagged
// subtitle track, else the first when every one is forced, else none.
struct FichaTecnica {
    // Forced-subtitle fallback of the player in use.
    ForcadaSemIdioma regra = ForcadaSemIdioma::QualquerIdioma;

    static FichaTecnica daApresentacao(bool ehTv);

    // Positions in the version's lists; none: no track.
    std::optional<int> audio(const JfVersion& versao, const std::optional<LangPref>& preferencia) const;
    std::optional<int> legenda(const JfVersion& versao, const std::optional<LangPref>& preferencia) const;
};

// What the engine takes on its own, as positions; none: no track.
std::optional<int> audioDoMotor(const QList<JfTrack>& faixas);
std::optional<int> legendaDoMotor(const QList<JfTrack>& faixas);

QList<FaixaCandidata> candidatasDe(const QList<JfTrack>& faixas);

} // namespace telvio
