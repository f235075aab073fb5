/*
 * Turns a focused card, and the fetched details when there are any, into the texts and image
 * addresses of the TV home's highlight. For an episode the details are those of its series, so
 * each field chooses between the two sources. These functions keep no state and can be called
 * again whenever details arrive.
 */
#include "features/home/tv/RealceTv.h"

#include "features/catalog/DuracaoTv.h"

#include <QStringList>
#include <chrono>

namespace telvio {
namespace {

// Has static storage so that realceTv can bind a reference to it when an episode has no details
// yet.
constexpr std::optional<int> nenhumAno;

} // namespace

// An episode without a usable series id falls back to its own id.
QString idDetalhes(const JfItem& item)
{
    if (item.isEpisode() && item.seriesId && !item.seriesId->isEmpty())
        return *item.seriesId;
    return item.id;
}

// Does not look at backdropTag; callers check it first.
QString enderecoFundoTv(const JfItem& item, const JellyfinClient& cliente)
{
    return cliente.imageUrl(item, 720, false, QStringLiteral("Backdrop"));
}

QString fundoTv(const JfItem& item, const std::optional<JfItem>& detalhes, const JellyfinClient& cliente)
{
    if (detalhes && detalhes->backdropTag)
        return enderecoFundoTv(*detalhes, cliente);
    if (!item.isEpisode() && item.backdropTag)
        return enderecoFundoTv(item, cliente);
    return {};
}

QVariantMap realceTv(const JfItem& item, const std::optional<JfItem>& detalhes, const JellyfinClient& cliente)
{
    const JfItem& base = detalhes ? *detalhes : item;
    const bool episodio = item.isEpisode();

    QString nome = base.name;
    // An episode is headed by its series' name. Failing that, the details' name is used, then the
    // episode's own.
    if (episodio)
        nome = item.seriesName.value_or(detalhes ? detalhes->name : item.name);

    QString logo;
    if (detalhes && detalhes->logoTag)
        logo = cliente.imageUrl(*detalhes, 240, false, QStringLiteral("Logo"));
    else if (!episodio && item.logoTag)
        logo = cliente.imageUrl(item, 240, false, QStringLiteral("Logo"));

    QString rotuloEpisodio;
    // Season 2, episode 5 gives "T2E5". A missing season counts as 1, and without an episode
    // number the label stays empty.
    if (episodio && item.indexNumber)
        rotuloEpisodio = QStringLiteral("T%1E%2").arg(item.parentIndexNumber.value_or(1)).arg(*item.indexNumber);

    // An episode shows its series' year once the series is known.
    const std::optional<int>& anoDe = episodio ? (detalhes ? detalhes->productionYear : nenhumAno) : base.productionYear;
    const QString ano = anoDe ? QString::number(*anoDe) : QString();

    // A series gets no duration, while an episode uses its own rather than that of the series.
    // Anything under a minute is left out.
    std::optional<std::chrono::microseconds> duracao;
    if (episodio)
        duracao = item.runtime();
    else if (!base.isSeries())
        duracao = base.runtime();
    QString textoDuracao;
    // The factor turns microseconds into units of 100 nanoseconds: one minute goes from 60,000,000
    // to 600,000,000.
    if (duracao && *duracao >= std::chrono::minutes(1))
        textoDuracao = duracaoTv(qint64(duracao->count()) * 10);

    QString classificacao = base.officialRating.value_or(QString());
    // "BR-14" becomes "14"; a rating without the prefix stays whole.
    if (const qsizetype i = classificacao.indexOf(QLatin1String("BR-")); i >= 0)
        classificacao.remove(i, 3);

    QString sinopse = base.overview.value_or(QString());
    // The episode's own synopsis replaces the series' one, unless it is missing or empty.
    if (episodio && item.overview && !item.overview->isEmpty())
        sinopse = *item.overview;

    QStringList elenco;
    for (const JfPerson& p : base.cast.mid(0, 4))
        elenco << p.name;

    // Most texts come from base, but tem4k asks the card itself, so an episode reports its own
    // state and not its series'.
    return {
        {QStringLiteral("nome"), nome},
        {QStringLiteral("logo"), logo},
        {QStringLiteral("episodio"), rotuloEpisodio},
        {QStringLiteral("ano"), ano},
        {QStringLiteral("duracao"), textoDuracao},
        {QStringLiteral("generos"), base.genres.mid(0, 3).join(QStringLiteral(", "))},
        {QStringLiteral("classificacao"), classificacao},
        {QStringLiteral("tem4k"), item.tem4k()},
        {QStringLiteral("sinopse"), sinopse},
        {QStringLiteral("elenco"), elenco.join(QStringLiteral(", "))},
    };
}

} // namespace telvio
