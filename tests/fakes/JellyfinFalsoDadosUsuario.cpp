// The user data the fake keeps while `guardarDadosDoUsuario` is on: what the
// writes and the playback reports leave in each item's "UserData", by the
// server's rules (UserDataManager.UpdatePlayState and the session manager's
// start, progress and stop handlers, with their default limits).
#include "fakes/JellyfinFalso.h"

#include <QJsonArray>

namespace telvio::fakes {
namespace {

// Ticks are 100 ns units, so the 300 s limit below comes to 3,000,000,000 ticks, which no longer
// fits in 32 bits; hence qint64 throughout.
constexpr qint64 ticksPorSegundo = 10000000;
// The server's defaults: below 5 % nothing is kept, above 90 % the item is
// watched, and an item shorter than 300 s is never resumed.
constexpr double minimoRetomadaPct = 5;
constexpr double maximoRetomadaPct = 90;
constexpr qint64 duracaoMinimaRetomada = 300 * ticksPorSegundo;

QString agora()
{
    // Qt gives three decimals of a second at most here, so four literal zeros pad them to seven
    // digits: .123 becomes .1230000Z.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("0000Z");
}

bool ehVideo(const QJsonObject& dto)
{
    const QString tipo = dto.value(QLatin1String("Type")).toString();
    return tipo == QLatin1String("Movie") || tipo == QLatin1String("Episode");
}

qint64 inteiro(const QJsonValue& valor)
{
    // JSON numbers are held as doubles, exact up to 2^53. A missing or non-numeric field gives 0,
    // which callers treat as no position or no known duration.
    return qint64(valor.toDouble());
}

} // namespace

// Single path for changing stored user data: it hands a copy of "UserData" to the callback, then
// derives "PlayedPercentage" again so that it cannot drift from the position. An unknown id
// changes nothing and the callback is not run.
void JellyfinFalso::mudarDados(const QString& id, const std::function<void(QJsonObject&)>& mudar)
{
    const auto achado = m_itens.find(id);
    if (achado == m_itens.end())
        return;
    QJsonObject& dto = achado->dto;
    QJsonObject dados = dto.value(QLatin1String("UserData")).toObject();
    mudar(dados);
    const qint64 posicao = inteiro(dados.value(QLatin1String("PlaybackPositionTicks")));
    const qint64 duracao = inteiro(dto.value(QLatin1String("RunTimeTicks")));
    if (posicao > 0 && duracao > 0)
        dados.insert(QStringLiteral("PlayedPercentage"), 100.0 * double(posicao) / double(duracao));
    else
        dados.remove(QStringLiteral("PlayedPercentage"));
    // The callback worked on a copy, so without this insert its changes would be lost.
    dto.insert(QStringLiteral("UserData"), dados);
}

void JellyfinFalso::marcarVisto(const QString& id, bool visto)
{
    // A folder (series, season) marks every video inside it.
    QStringList alvos{id};
    alvos.append(descendentes(id));
    for (const QString& alvo : alvos) {
        // The item asked for is marked whatever its type, but folders found inside it are skipped;
        // only their videos are marked.
        if (alvo != id && !ehVideo(m_itens.value(alvo).dto))
            continue;
        mudarDados(alvo, [visto](QJsonObject& dados) {
            dados.insert(QStringLiteral("Played"), visto);
            dados.insert(QStringLiteral("PlaybackPositionTicks"), 0);
            if (visto) {
                // A missing count reads as 0, so the first mark gives 1. Each further mark adds
                // one, even if the item was already watched.
                dados.insert(QStringLiteral("PlayCount"), dados.value(QLatin1String("PlayCount")).toInt() + 1);
                dados.insert(QStringLiteral("LastPlayedDate"), agora());
            } else {
                dados.insert(QStringLiteral("PlayCount"), 0);
                dados.remove(QStringLiteral("LastPlayedDate"));
            }
        });
    }
    atualizarPastas(id);
}

// Turns a reported position into what is kept. For a two-hour film, 3 % stores 0 and leaves the
// watched state alone, 50 % stores the position, and 95 % stores 0 and marks it watched.
void JellyfinFalso::aplicarPosicao(const QString& id, std::optional<qint64> relatada)
{
    if (!m_itens.contains(id))
        return;
    const qint64 duracao = inteiro(m_itens[id].dto.value(QLatin1String("RunTimeTicks")));
    // No position reported counts as the end.
    qint64 posicao = relatada.value_or(duracao);
    bool completo = false;
    // A reported 0 with a known duration passes neither branch: the position becomes 0 and the
    // item is not completed.
    if (posicao > 0 && duracao > 0) {
        const double pct = 100.0 * double(posicao) / double(duracao);
        // Tested before the short-item rule, so a 200 s clip stopped at 5 s (2.5 %) is merely
        // reset, while at 20 s (10 %) it counts as watched.
        if (pct < minimoRetomadaPct) {
            posicao = 0;
        } else if (pct > maximoRetomadaPct || posicao >= duracao || duracao < duracaoMinimaRetomada) {
            posicao = 0;
            completo = true;
        }
    } else if (duracao <= 0) {
        posicao = 0;
        completo = true;
    }
    mudarDados(id, [posicao, completo](QJsonObject& dados) {
        // Played is only set here, not cleared, so replaying a watched title halfway keeps it
        // watched while storing the new position.
        if (completo)
            dados.insert(QStringLiteral("Played"), true);
        dados.insert(QStringLiteral("PlaybackPositionTicks"), posicao);
        if (completo || posicao > 0)
            dados.insert(QStringLiteral("LastPlayedDate"), agora());
    });
    if (completo)
        atualizarPastas(id);
}

void JellyfinFalso::guardarRelato(const QString& caminho, const QJsonObject& corpo)
{
    const QString id = corpo.value(QLatin1String("ItemId")).toString();
    if (!m_itens.contains(id))
        return;
    const QJsonValue posicao = corpo.value(QLatin1String("PositionTicks"));
    // An absent position must stay distinct from 0: absent means the end once it reaches
    // aplicarPosicao, 0 means the start.
    const std::optional<qint64> relatada = posicao.isDouble() ? std::optional(inteiro(posicao)) : std::nullopt;
    if (caminho == QLatin1String("/Sessions/Playing")) {
        // Starting again a watched title does not move it until it gets past the start.
        mudarDados(id, [](QJsonObject& dados) {
            dados.insert(QStringLiteral("PlayCount"), dados.value(QLatin1String("PlayCount")).toInt() + 1);
            if (!dados.value(QLatin1String("Played")).toBool())
                dados.insert(QStringLiteral("LastPlayedDate"), agora());
        });
    } else if (caminho == QLatin1String("/Sessions/Playing/Progress")) {
        // Progress without a position is ignored; passed on, it would complete the item in
        // mid-play.
        if (relatada)
            aplicarPosicao(id, relatada);
    } else if (caminho == QLatin1String("/Sessions/Playing/Stopped")) {
        if (!corpo.value(QLatin1String("Failed")).toBool())
            aplicarPosicao(id, relatada);
    }
}

void JellyfinFalso::atualizarPastas(const QString& id)
{
    // A season or series is watched when every episode inside it is.
    for (QString pai = m_itens.value(id).pai; !pai.isEmpty(); pai = m_itens.value(pai).pai) {
        const QString tipo = m_itens.value(pai).dto.value(QLatin1String("Type")).toString();
        // Other folder types are left untouched, but the climb goes on through them to their own
        // parent.
        if (tipo != QLatin1String("Season") && tipo != QLatin1String("Series"))
            continue;
        int naoVistos = 0;
        int videos = 0;
        for (const QString& filho : descendentes(pai)) {
            const QJsonObject& dto = m_itens[filho].dto;
            if (!ehVideo(dto))
                continue;
            ++videos;
            if (!dto.value(QLatin1String("UserData")).toObject().value(QLatin1String("Played")).toBool())
                ++naoVistos;
        }
        mudarDados(pai, [naoVistos, videos](QJsonObject& dados) {
            // The count guards a folder without videos, which would otherwise count as watched.
            // With ten episodes and nine watched, Played is false and UnplayedItemCount is 1.
            dados.insert(QStringLiteral("Played"), videos > 0 && naoVistos == 0);
            dados.insert(QStringLiteral("UnplayedItemCount"), naoVistos);
        });
    }
}

void JellyfinFalso::mesclarNoItem(const QString& id, const QJsonObject& campos)
{
    const auto achado = m_itens.find(id);
    if (achado == m_itens.end())
        return;
    // The merge is one level deep: a nested object such as "UserData" replaces the stored one
    // whole, and no percentage is recomputed.
    for (auto it = campos.begin(); it != campos.end(); ++it)
        achado->dto.insert(it.key(), it.value());
}

} // namespace telvio::fakes
