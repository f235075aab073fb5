/*
 * Builds the texts and button descriptions of the details page from the facts held in `m_f`,
 * without changing them. The results are plain strings, or lists and maps whose string keys the
 * reader of the data must match. retomarFilme and temporadaVista settle the questions that several
 * texts share, and minutosRestantes supplies the time left. dicas feeds acoes, and linhaPrincipal
 * joins the pieces of dicaPrincipal, so wording changed in one place shows in both.
 */
#include "features/catalog/TextosDetalhes.h"

#include "features/catalog/DetailsScreen.h"
#include "features/catalog/RegrasDetalhes.h"

#include <algorithm>

namespace telvio {
namespace {

// `chave` identifies the action and `ativo` tells whether it can be used; the other fields are for
// display.
QVariantMap acao(const QString& chave, const QString& icone, const QString& rotulo, const QString& dica, bool ativo)
{
    return {{QStringLiteral("chave"), chave},
            {QStringLiteral("icone"), icone},
            {QStringLiteral("rotulo"), rotulo},
            {QStringLiteral("dica"), dica},
            {QStringLiteral("ativo"), ativo}};
}

QVariantMap pecaDica(const QString& texto, bool destaque)
{
    return {{QStringLiteral("texto"), texto}, {QStringLiteral("destaque"), destaque}};
}

QVariantMap itemMeta(const QString& texto, const QString& tipo)
{
    return {{QStringLiteral("texto"), texto}, {QStringLiteral("tipo"), tipo}};
}

// Whole minutes left of `ep`, or none below one.
std::optional<qint64> minutosRestantes(const JfItem& ep)
{
    if (!ep.runTimeTicks)
        return std::nullopt;
    // A missing position counts as the start. With 3000000000 ticks of run time and 600000000
    // watched, 4 minutes are left; a position past the end gives a negative number and so none.
    const qint64 m = (*ep.runTimeTicks - ep.playbackPositionTicks.value_or(0)) / 600000000;
    return m >= 1 ? std::optional(m) : std::nullopt;
}

} // namespace

bool TextosDetalhes::retomarFilme() const
{
    // The position must be strictly beyond the limit. Series are left out because their button
    // follows `continuar` and `alvo` instead.
    return !m_f.titulo.isSeries() && m_f.titulo.resumePosition() > DetailsScreenState::limiteRetomada;
}

bool TextosDetalhes::temporadaVista() const
{
    const QList<JfItem>& eps = m_f.episodios;
    // all_of holds for an empty list, so without the first test a season with no episodes would
    // count as watched.
    return !eps.isEmpty() && std::all_of(eps.cbegin(), eps.cend(), [](const JfItem& e) { return e.played; });
}

// The order of the appends is the order of the line, and each fact that is missing is simply left
// out. `tipo` names the style of an entry: plain text, badge, rating or gold.
QVariantList TextosDetalhes::meta() const
{
    QVariantList lista;
    const JfItem& item = m_f.titulo;
    const std::optional<JfVersion>& versao = m_f.versao;
    if (item.productionYear)
        lista << itemMeta(QString::number(*item.productionYear), QStringLiteral("texto"));
    if (item.isSeries()) {
        const auto n = std::count_if(m_f.temporadas.cbegin(), m_f.temporadas.cend(),
                                     [](const JfItem& t) { return t.indexNumber != 0; });
        if (n == 1)
            lista << itemMeta(QStringLiteral("1 temporada"), QStringLiteral("texto"));
        else if (n > 1)
            lista << itemMeta(QStringLiteral("%1 temporadas").arg(n), QStringLiteral("texto"));
    } else if (const auto duracao = item.runtime()) {
        lista << itemMeta(duracaoTv(*duracao), QStringLiteral("texto"));
    }
    if (!item.genres.isEmpty())
        lista << itemMeta(item.genres.mid(0, 3).join(QStringLiteral(", ")), QStringLiteral("texto"));
    QString classificacao = item.officialRating.value_or(QString());
    // "BR-14" is shown as "14". The empty test comes after the cut because a bare "BR-" leaves
    // nothing to show.
    if (classificacao.startsWith(QLatin1String("BR-")))
        classificacao = classificacao.mid(3);
    if (!classificacao.isEmpty())
        lista << itemMeta(classificacao, QStringLiteral("selo"));
    if (item.communityRating)
        lista << itemMeta(QString::number(*item.communityRating, 'f', 1), QStringLiteral("nota"));
    // A selected version decides the quality; the title's own 4K flag is consulted only when there
    // is none.
    const QString qualidade = versao ? versao->resolutionLabel() : (item.is4k() ? QStringLiteral("4K") : QString());
    // The label "?" is treated as unknown and skipped, and only 4K gets the gold style.
    if (!qualidade.isEmpty() && qualidade != u"?")
        lista << itemMeta(qualidade, qualidade == u"4K" ? QStringLiteral("dourado") : QStringLiteral("selo"));
    if (versao && versao->hdr && *versao->hdr != u"SDR")
        lista << itemMeta(*versao->hdr, QStringLiteral("selo"));
    // The Atmos flag counts only together with a selected version.
    if (versao && m_f.atmos)
        lista << itemMeta(QStringLiteral("Atmos"), QStringLiteral("selo"));
    return lista;
}

QString TextosDetalhes::textoPrincipal() const
{
    if (m_f.titulo.isSeries()) {
        const QString texto = m_f.continuar ? QStringLiteral("Continuar") : QStringLiteral("Assistir");
        // A target episode adds its code, as in "Continuar T2:E5"; without one the verb stands
        // alone.
        return m_f.alvo ? texto + codigoEpisodio(*m_f.alvo) : texto;
    }
    return retomarFilme() ? QStringLiteral("Continuar") : QStringLiteral("Assistir");
}

QString TextosDetalhes::textoPrincipalTv() const
{
    // This also covers series, for which retomarFilme is false, so they keep the text with the
    // episode code.
    if (!retomarFilme())
        return textoPrincipal();
    const std::optional<qint64> p = minutosRestantes(m_f.titulo);
    // With less than a whole minute left the number is dropped, so "0 min restantes" never
    // appears.
    return p ? QStringLiteral("Continuar · %1 min restantes").arg(*p) : QStringLiteral("Continuar");
}

QVariantList TextosDetalhes::dicaPrincipal() const
{
    if (!m_f.titulo.isSeries() || !m_f.alvo)
        return {};
    const JfItem& alvo = *m_f.alvo;
    // The episode's name is the highlighted piece and the time follows as a plain one. The
    // separator is part of the second piece, so a name without a known time ends cleanly.
    QVariantList pecas{pecaDica(alvo.name, true)};
    if (const auto m = minutosRestantes(alvo)) {
        // A started episode says what is left, as in " · faltam 32 min"; at position zero the same
        // figure is the whole length, so it reads " · 32 min".
        pecas << pecaDica(alvo.playbackPositionTicks.value_or(0) > 0 ? QStringLiteral(" · faltam %1 min").arg(*m)
                                                                    : QStringLiteral(" · %1 min").arg(*m),
                          false);
    }
    return pecas;
}

QString TextosDetalhes::linhaPrincipal() const
{
    if (m_f.titulo.isSeries()) {
        QString linha;
        // Joined without a separator because the pieces carry their own. A series with no target
        // has no pieces and gives an empty line.
        for (const QVariant& p : dicaPrincipal())
            linha += p.toMap().value(QStringLiteral("texto")).toString();
        return linha;
    }
    if (retomarFilme()) {
        if (const auto m = minutosRestantes(m_f.titulo))
            return QStringLiteral("Faltam %1 min").arg(*m);
    }
    return {};
}

QVariantMap TextosDetalhes::dicas() const
{
    const bool serie = m_f.titulo.isSeries();
    // The keys are those of the actions, which is how acoes finds each tip. For the list, watched
    // and season entries the text names what pressing will do, so it is the opposite of the
    // current state.
    return {
        {QStringLiteral("inicio"),
         serie ? QStringLiteral("Assistir desde o primeiro episódio") : QStringLiteral("Assistir do início")},
        {QStringLiteral("lista"),
         m_f.naLista ? QStringLiteral("Remover da Minha lista") : QStringLiteral("Adicionar à Minha lista")},
        {QStringLiteral("visto"),
         m_f.visto ? QStringLiteral("Marcar como não assistido") : QStringLiteral("Marcar como assistido")},
        {QStringLiteral("temporada"), temporadaVista() ? QStringLiteral("Desmarcar temporada como assistida")
                                                       : QStringLiteral("Marcar temporada como assistida")},
        {QStringLiteral("baixar"), QStringLiteral("Baixar para ver offline")},
        {QStringLiteral("baixado"), QStringLiteral("Já está nos Downloads")},
        {QStringLiteral("mais"), QStringLiteral("Mais ações")},
    };
}

QVariantList TextosDetalhes::acoes() const
{
    const QVariantMap d = dicas();
    // A key missing from the map gives an empty tip rather than an error, so a new action needs
    // its entry in dicas too.
    const auto dica = [&d](const QString& chave) { return d.value(chave).toString(); };
    QVariantList lista;
    const QVariantMap minhaLista = acao(QStringLiteral("lista"),
                                        m_f.naLista ? QStringLiteral("check") : QStringLiteral("add"),
                                        QStringLiteral("Minha lista"), dica(QStringLiteral("lista")), true);
    const QVariantMap mais = acao(QStringLiteral("mais"), QStringLiteral("more_horiz"), QStringLiteral("Mais"),
                                  dica(QStringLiteral("mais")), true);
    const QVariantMap inicio = acao(QStringLiteral("inicio"), QStringLiteral("replay"), QStringLiteral("Do início"),
                                    dica(QStringLiteral("inicio")), true);
    if (m_f.titulo.isSeries()) {
        // Starting over is offered only when there is something to continue and a first episode to
        // go to.
        if (m_f.temPrimeiro && m_f.continuar)
            lista << inicio;
        lista << minhaLista;
        // With no episodes the season button keeps its place in the row but is inactive.
        lista << acao(QStringLiteral("temporada"), QStringLiteral("done_all"), QStringLiteral("Temporada"),
                      dica(QStringLiteral("temporada")), !m_f.episodios.isEmpty());
        lista << mais;
        return lista;
    }
    // For a movie, starting over differs from the main button only when that one would resume.
    if (retomarFilme())
        lista << inicio;
    lista << minhaLista;
    lista << acao(QStringLiteral("visto"),
                  m_f.visto ? QStringLiteral("check_circle") : QStringLiteral("check_circle_outline"),
                  QStringLiteral("Assistido"), dica(QStringLiteral("visto")), true);
    // Exactly one of the two download entries appears. The finished one has its own key and is
    // inactive, so it only reports the state.
    if (m_f.baixado)
        lista << acao(QStringLiteral("baixado"), QStringLiteral("download_done"), QStringLiteral("Baixado"),
                      dica(QStringLiteral("baixado")), false);
    else
        lista << acao(QStringLiteral("baixar"), QStringLiteral("file_download"), QStringLiteral("Baixar"),
                      dica(QStringLiteral("baixar")), true);
    lista << mais;
    return lista;
}

} // namespace telvio
