/*
 * Turns a file's audio or subtitle tracks into menu rows with distinct, readable names.
 * `linhasDeFaixas` names each track through `nomeFaixa`, sorts by language priority and then by
 * name, and numbers the repeats. The caller works out beforehand, from the audio list, whether any
 * track is multichannel and passes that in, as it affects how stereo tracks are named. Nothing is
 * kept between calls.
 */
#include "features/player/tv/NomeFaixaTv.h"

#include "core/media/Idiomas.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace telvio {
namespace {

QString baseDoNomeTv(const ExoTrack& faixa)
{
    // An empty language or label says nothing: it counts as none.
    const bool temIdioma = faixa.lang && !faixa.lang->isEmpty();
    if (temIdioma)
        return *nomeIdioma(faixa.lang);
    if (faixa.label && !faixa.label->isEmpty())
        return *faixa.label;
    return QStringLiteral("Faixa");
}

} // namespace

bool temAudioMultiCanal(const QList<ExoTrack>& audio)
{
    // An unknown channel count is taken as 0; six channels or more count as multichannel.
    return std::any_of(audio.cbegin(), audio.cend(), [](const ExoTrack& f) { return f.channels.value_or(0) > 5; });
}

QString nomeFaixa(const ExoTrack& faixa, bool noMenuDeAudio, bool multiCanal)
{
    const QString codigo = faixa.lang.value_or(QString()).toLower();
    const QString texto = faixa.label.value_or(QString()).toLower();
    // The label was lowercased above, so the fragments searched for must be lowercase too.
    const auto cita = [&texto](const char* trecho) { return texto.contains(QLatin1String(trecho)); };

    QString nome = baseDoNomeTv(faixa);
    // Files often say "por" with a "Brazilian" or "Portugal" title: the title tells the variant.
    if (codigo == QLatin1String("pt-br") || codigo == QLatin1String("pob") || cita("brazil"))
        nome = QStringLiteral("Português (BR)");
    else if (codigo == QLatin1String("pt-pt") || cita("portugal"))
        nome = QStringLiteral("Português (PT)");

    QStringList marcas;
    if (faixa.forced || cita("forc"))
        marcas << QStringLiteral("Forçada");
    if (faixa.sdh || cita("sdh") || cita("cc"))
        marcas << QStringLiteral("CC");
    if (cita("sign") || cita("placa"))
        marcas << QStringLiteral("Placas");
    if (cita("comment"))
        marcas << QStringLiteral("Comentários");
    const int canais = faixa.channels.value_or(0);
    if (canais > 5)
        marcas << QStringLiteral("5.1");
    // Stereo is worth saying only where a multichannel track is there to tell it from.
    if (canais == 2 && noMenuDeAudio && multiCanal)
        marcas << QStringLiteral("Stereo");

    if (marcas.isEmpty())
        return nome;
    // A forced track with code "pob" and no label becomes "Português (BR) • Forçada".
    return nome + QStringLiteral(" • ") + marcas.join(QStringLiteral(" • "));
}

QList<LinhaFaixaTv> linhasDeFaixas(const QList<ExoTrack>& faixas, bool noMenuDeAudio, bool multiCanal)
{
    // The group travels with the name, so a row still points to its track after sorting.
    struct Nomeada {
        int prioridade;
        QString nome;
        int grupo;
    };
    QList<Nomeada> nomeadas;
    nomeadas.reserve(faixas.size());
    for (const ExoTrack& f : faixas)
        nomeadas.append({prioridadeIdioma(f.lang), nomeFaixa(f, noMenuDeAudio, multiCanal), f.group});
    // Stable: of two tracks with one name, the file's first keeps it unnumbered.
    std::stable_sort(nomeadas.begin(), nomeadas.end(), [](const Nomeada& a, const Nomeada& b) {
        if (a.prioridade != b.prioridade)
            return a.prioridade < b.prioridade;
        return a.nome < b.nome;
    });

    QHash<QString, int> vistas;
    QList<LinhaFaixaTv> linhas;
    linhas.reserve(nomeadas.size());
    for (const Nomeada& n : std::as_const(nomeadas)) {
        // A new key starts at 0, so three equal names come out plain, then with " #2" and " #3".
        const int vez = ++vistas[n.nome];
        linhas.append({vez == 1 ? n.nome : n.nome + QStringLiteral(" #") + QString::number(vez), n.grupo});
    }
    return linhas;
}

} // namespace telvio
