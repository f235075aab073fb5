/*
 * Stores audio and subtitle language choices as small JSON texts, one key per scope, and works out
 * which choice applies to a title. Reads and writes go through get and set, which convert between
 * LangPref and the text in Preferencias. Series ids known to be copies of each other are kept in
 * lists of their own, so that a choice is written under all of them and can be found from another.
 * resolve asks resolveEscopo for the narrowest choice and fills its gaps from the global one.
 */
#include "core/settings/LangPrefs.h"

#include "core/settings/Preferencias.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace telvio {
namespace {

// These names are part of the stored JSON; after a rename, old texts would still parse but read as
// having no languages.
const QString kAudio = QStringLiteral("audio");
const QString kSub = QStringLiteral("sub");

// Each scope has its own prefix, so an item, a series and a library with the same id do not
// overwrite each other.
QString chaveGlobal() { return QStringLiteral("langpref_global"); }
QString chaveBiblioteca(const QString& id) { return QStringLiteral("langpref_lib_") + id; }
QString chaveSerie(const QString& id) { return QStringLiteral("langpref_series_") + id; }
QString chaveItem(const QString& id) { return QStringLiteral("langpref_item_") + id; }
// The ids of every catalogue copy of one series (a 4K and an HD one), under each of them.
QString chaveCopias(const QString& id) { return QStringLiteral("langpref_seriescopies_") + id; }

QJsonValue paraJson(const std::optional<QString>& valor)
{
    return valor ? QJsonValue(*valor) : QJsonValue(QJsonValue::Null);
}

// False when the value is neither a text nor null (nor absent).
bool lerCampo(const QJsonObject& objeto, const QString& nome, std::optional<QString>& destino)
{
    const QJsonValue valor = objeto.value(nome);
    if (valor.isUndefined() || valor.isNull()) {
        destino.reset();
        return true;
    }
    // A wrong type is reported rather than read as none, so that fromJson can reject the whole
    // text.
    if (!valor.isString())
        return false;
    destino = valor.toString();
    return true;
}

std::optional<QString> serieDe(const ItemIdioma& item)
{
    // Titles that are not episodes are handled by item id even when they carry a series id.
    if (item.type != QLatin1String("Episode") || !item.seriesId || item.seriesId->isEmpty())
        return std::nullopt;
    return item.seriesId;
}

} // namespace

QString LangPref::toJson() const
{
    QJsonObject objeto;
    objeto.insert(kAudio, paraJson(audio));
    objeto.insert(kSub, paraJson(sub));
    return QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
}

std::optional<LangPref> LangPref::fromJson(const QString& texto)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    LangPref escolha;
    // One bad field discards both: {"audio":5,"sub":"off"} gives no choice at all, not just the
    // subtitle part.
    if (!lerCampo(doc.object(), kAudio, escolha.audio) || !lerCampo(doc.object(), kSub, escolha.sub))
        return std::nullopt;
    return escolha;
}

std::optional<LangPref> LangPrefs::get(const QString& chave)
{
    const std::optional<QString> texto = Preferencias::texto(chave);
    if (!texto)
        return std::nullopt;
    // A damaged text reads as no choice but stays where it is.
    return LangPref::fromJson(*texto);
}

void LangPrefs::set(const QString& chave, const std::optional<LangPref>& escolha)
{
    // An empty choice must not be stored: its key would win in resolveEscopo and hide the
    // library's choice.
    if (!escolha || escolha->vazia())
        Preferencias::remover(chave);
    else
        Preferencias::definirTexto(chave, escolha->toJson());
}

std::optional<LangPref> LangPrefs::global() { return get(chaveGlobal()); }
void LangPrefs::setGlobal(const std::optional<LangPref>& e) { set(chaveGlobal(), e); }
std::optional<LangPref> LangPrefs::forLibrary(const QString& id) { return get(chaveBiblioteca(id)); }
void LangPrefs::setLibrary(const QString& id, const std::optional<LangPref>& e) { set(chaveBiblioteca(id), e); }

// A choice made on one copy of a series is written under every copy known,
// and a copy without a key of its own reads another's (one stored before the
// copies were known, too).
std::optional<LangPref> LangPrefs::forSeries(const QString& id)
{
    // The id's own key comes first. A damaged text there also reads as none, so the copies are
    // still tried, in recorded order.
    if (auto escolha = get(chaveSerie(id)))
        return escolha;
    for (const QString& copia : copiasDaSerie(id)) {
        if (auto escolha = get(chaveSerie(copia)))
            return escolha;
    }
    return std::nullopt;
}

void LangPrefs::setSeries(const QString& id, const std::optional<LangPref>& e)
{
    set(chaveSerie(id), e);
    // Clearing has to reach the copies too, or forSeries would find the old choice again under one
    // of them.
    for (const QString& copia : copiasDaSerie(id))
        set(chaveSerie(copia), e);
}

QStringList LangPrefs::copiasDaSerie(const QString& seriesId)
{
    QStringList copias = Preferencias::lista(chaveCopias(seriesId));
    // The recorded group includes the series itself, which is not a copy of its own.
    copias.removeAll(seriesId);
    copias.removeAll(QString());
    return copias;
}

void LangPrefs::ligarCopiasDaSerie(const QStringList& ids)
{
    QStringList grupo;
    for (const QString& id : ids) {
        if (id.isEmpty())
            continue;
        // Groups recorded earlier are merged in. Linking A and B when A already has the list A, C
        // collects A, A, C, B, which becomes A, C, B after duplicates go, and that list is stored
        // under all three.
        grupo << id << Preferencias::lista(chaveCopias(id));
    }
    grupo.removeAll(QString());
    grupo.removeDuplicates();
    // A lone id with no recorded copies has nothing to link, so no key is written.
    if (grupo.size() < 2)
        return;
    for (const QString& id : std::as_const(grupo)) {
        // Skips the write when the list is already the same, since each write syncs the settings
        // file.
        if (Preferencias::lista(chaveCopias(id)) != grupo)
            Preferencias::definirLista(chaveCopias(id), grupo);
    }
}
std::optional<LangPref> LangPrefs::forItem(const QString& id) { return get(chaveItem(id)); }
void LangPrefs::setItem(const QString& id, const std::optional<LangPref>& e) { set(chaveItem(id), e); }

QCoro::Task<std::optional<LangPref>> LangPrefs::resolveEscopo(ItemIdioma item, BibliotecaDe bibliotecaDe)
{
    // The local scopes are tried before the library, so the lookup is awaited only when neither
    // has a readable choice.
    if (auto escolha = get(chaveItem(item.id)))
        co_return escolha;
    if (const auto serie = serieDe(item)) {
        if (auto escolha = forSeries(*serie))
            co_return escolha;
    }
    // Calling an empty std::function would throw, so a missing lookup ends the search here.
    if (!bibliotecaDe)
        co_return std::nullopt;
    std::optional<QString> biblioteca;
    try {
        // The lookup takes the id by reference; item is a by-value parameter, so it stays alive in
        // this frame while the call is suspended.
        biblioteca = co_await bibliotecaDe(item.id);
    } catch (...) {
        // Without the library the title simply has no scope choice.
        co_return std::nullopt;
    }
    if (!biblioteca)
        co_return std::nullopt;
    co_return get(chaveBiblioteca(*biblioteca));
}

QCoro::Task<std::optional<LangPref>> LangPrefs::resolve(ItemIdioma item, BibliotecaDe bibliotecaDe)
{
    const std::optional<LangPref> escopo = co_await resolveEscopo(std::move(item), std::move(bibliotecaDe));
    const std::optional<LangPref> geral = global();
    if (!geral)
        co_return escopo;
    // The two languages are merged separately: a global por with off and a scope holding only jpn
    // as audio give jpn with off.
    LangPref resultado = *geral;
    if (escopo && escopo->audio)
        resultado.audio = escopo->audio;
    if (escopo && escopo->sub)
        resultado.sub = escopo->sub;
    co_return resultado;
}

void LangPrefs::rememberFromPlayback(const ItemIdioma& item,
                                     const std::optional<QString>& audio,
                                     const std::optional<QString>& sub)
{
    const auto serie = serieDe(item);
    // Starts from this scope's own choice, not the resolved one, so languages inherited from the
    // library or global choice are not frozen into it. With por and eng stored, picking only off
    // as subtitle saves por and off.
    LangPref escolha = (serie ? forSeries(*serie) : forItem(item.id)).value_or(LangPref{});
    if (audio)
        escolha.audio = audio;
    if (sub)
        escolha.sub = sub;
    if (serie)
        setSeries(*serie, escolha);
    else
        setItem(item.id, escolha);
}

QString LangPrefs::canonical(const std::optional<QString>& codigo)
{
    if (!codigo || codigo->isEmpty())
        return QStringLiteral("und");
    // Lower-casing comes first so that the comparisons ignore case: PT-BR becomes pt-br and then
    // por. Codes already in stored form, such as spa, match no alias and pass through unchanged.
    const QString c = codigo->toLower();
    if (c == QLatin1String("pt") || c == QLatin1String("pob") || c == QLatin1String("pt-br") || c == QLatin1String("ptbr"))
        return QStringLiteral("por");
    if (c == QLatin1String("en"))
        return QStringLiteral("eng");
    if (c == QLatin1String("ja") || c == QLatin1String("jp"))
        return QStringLiteral("jpn");
    if (c == QLatin1String("es") || c == QLatin1String("esp"))
        return QStringLiteral("spa");
    return c;
}

} // namespace telvio
