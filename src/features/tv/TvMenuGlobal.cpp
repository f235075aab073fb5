/*
 * Keeps one process-wide record of what the side menu shows and signals when it changes. `definir`
 * compares the new values with the ones held and emits `mudou` only on a difference; the QML
 * singleton relays that signal, so bindings read the values again through the conversions to maps.
 * Nothing here takes a lock, so the record has to be used from one thread.
 */
#include "features/tv/TvMenuGlobal.h"

#include "features/tv/IconeBiblioteca.h"

#include <QTextBoundaryFinder>
#include <QVariantMap>

namespace telvio {
namespace {

struct Dados {
    std::optional<Perfil> perfil;
    QList<JfItem> bibliotecas;
    QPointer<AcoesMenuTv> acoes;
    QMetaObject::Connection aoSumir;
};

Dados& dados()
{
    static Dados d;
    return d;
}

AvisosMenuTv& avisosGlobais()
{
    static AvisosMenuTv a;
    return a;
}

// The order counts, and so do the id, name and collection type of each entry. A difference in any
// other field is no change to `definir`, which then keeps the list it has.
bool mesmasBibliotecas(const QList<JfItem>& a, const QList<JfItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].collectionType != b[i].collectionType)
            return false;
    }
    return true;
}

} // namespace

std::optional<Perfil> TvMenuGlobal::perfil()
{
    return dados().perfil;
}

QList<JfItem> TvMenuGlobal::bibliotecas()
{
    return dados().bibliotecas;
}

AcoesMenuTv* TvMenuGlobal::acoes()
{
    return dados().acoes;
}

AvisosMenuTv& TvMenuGlobal::avisos()
{
    return avisosGlobais();
}

void TvMenuGlobal::definir(std::optional<Perfil> perfil, QList<JfItem> bibliotecas, AcoesMenuTv* acoes)
{
    Dados& d = dados();
    if (d.perfil == perfil && d.acoes == acoes && mesmasBibliotecas(d.bibliotecas, bibliotecas))
        return;
    d.perfil = std::move(perfil);
    d.bibliotecas = std::move(bibliotecas);
    if (d.acoes != acoes) {
        // Without this, the end of actions already replaced would still emit `mudou`.
        QObject::disconnect(d.aoSumir);
        d.acoes = acoes;
        // Qt clears a QPointer before it emits `destroyed`, so a listener woken by this reads null
        // actions and not a dying object.
        if (acoes)
            d.aoSumir = QObject::connect(acoes, &QObject::destroyed, &avisosGlobais(), &AvisosMenuTv::mudou);
    }
    emit avisosGlobais().mudou();
}

QVariant TvMenuGlobal::perfilParaQml(const std::optional<Perfil>& perfil)
{
    if (!perfil)
        return {};
    return QVariantMap{{QStringLiteral("id"), perfil->id},
                       {QStringLiteral("nome"), perfil->nome},
                       {QStringLiteral("avatar"), perfil->avatar}};
}

QVariantList TvMenuGlobal::bibliotecasParaQml(const QList<JfItem>& bibliotecas)
{
    QVariantList lista;
    for (const JfItem& b : bibliotecas)
        lista << QVariantMap{{QStringLiteral("id"), b.id},
                             {QStringLiteral("nome"), b.name},
                             {QStringLiteral("icone"), iconeDaBiblioteca(b)},
                             {QStringLiteral("item"), QVariant::fromValue(b)}};
    return lista;
}

std::optional<JfItem> TvMenuGlobal::bibliotecaDeQml(const QVariant& biblioteca)
{
    // A library comes either bare or under "item" in a map from `bibliotecasParaQml`. The exact
    // type is asked for, so a map is never turned into an item by conversion; a map without "item"
    // ends in nullopt.
    if (biblioteca.canConvert<JfItem>() && biblioteca.metaType() == QMetaType::fromType<JfItem>())
        return biblioteca.value<JfItem>();
    const QVariant item = biblioteca.toMap().value(QStringLiteral("item"));
    if (item.metaType() == QMetaType::fromType<JfItem>())
        return item.value<JfItem>();
    return std::nullopt;
}

QList<JfItem> TvMenuGlobal::bibliotecasDeQml(const QVariant& bibliotecas)
{
    QList<JfItem> lista;
    for (const QVariant& b : bibliotecas.toList()) {
        // Entries that hold no library are skipped, so the result may be shorter than the input.
        if (auto item = bibliotecaDeQml(b))
            lista << *item;
    }
    return lista;
}

QString inicialDoNome(const QString& nome)
{
    if (nome.isEmpty())
        return {};
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, nome);
    // For "e" followed by a combining accent the boundary is 2, so both units are kept; one unit
    // is the fallback when no boundary is found.
    const qsizetype fim = limites.toNextBoundary();
    return nome.left(fim > 0 ? fim : 1).toUpper();
}

TvMenuGlobalQml::TvMenuGlobalQml(QObject* parent) : QObject(parent)
{
    connect(&avisosGlobais(), &AvisosMenuTv::mudou, this, &TvMenuGlobalQml::mudou);
}

} // namespace telvio
