#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class JellyfinClient;
struct JfItem;

// One remembered language choice. `audio`: none (the file's default track),
// "original" (the file's first audio track) or a language code. `sub`: none,
// "off", a language code, or a code followed by "-forced".
struct LangPref {
    std::optional<QString> audio;
    std::optional<QString> sub;

    bool vazia() const { return !audio && !sub; }
    bool operator==(const LangPref&) const = default;

    // {"audio": ..., "sub": ...}, both keys always written, none as null.
    QString toJson() const;
    // None when the text is not a JSON object or a value is neither a text
    // nor null; an absent key reads as none.
    static std::optional<LangPref> fromJson(const QString& texto);
};

// What the language rules need to know of a catalogue title.
struct ItemIdioma {
    QString id;
    QString type;
    // Empty counts as unset: every episode without a series would otherwise
    // share one series choice.
    std::optional<QString> seriesId;
};

// The library that holds an item, asked of the media server. It may fail;
// the language rules then go on without a library.
using BibliotecaDe = std::function<QCoro::Task<std::optional<QString>>(const QString& itemId)>;

// Language choices per title, series, library and globally, kept as JSON in
// the preferences store. A scope without a choice has no key at all.
class LangPrefs {
public:
    static std::optional<LangPref> global();
    static void setGlobal(const std::optional<LangPref>& escolha);
    static std::optional<LangPref> forLibrary(const QString& libraryId);
    static void setLibrary(const QString& libraryId, const std::optional<LangPref>& escolha);
    static std::optional<LangPref> forSeries(const QString& seriesId);
    static void setSeries(const QString& seriesId, const std::optional<LangPref>& escolha);
    // The series' other catalogue copies, as `ligarCopiasDaSerie` recorded them.
    static QStringList copiasDaSerie(const QString& seriesId);
    // Records that these series ids are copies of one series: from then on
    // they share one series choice.
    static void ligarCopiasDaSerie(const QStringList& seriesIds);
    static std::optional<LangPref> forItem(const QString& itemId);
    static void setItem(const QString& itemId, const std::optional<LangPref>& escolha);

    // The choice that applies to a title. The first scope that has a key
    // (the item, then the series of an episode, then the library) wins as a
    // whole; only the languages it leaves open come from the global choice.
    static QCoro::Task<std::optional<LangPref>> resolve(ItemIdioma item, BibliotecaDe bibliotecaDe);
    // The same for a catalogue title, its library asked of the media server.
    // The client must outlive the task.
    static QCoro::Task<std::optional<LangPref>> resolve(const JfItem& item, JellyfinClient& cliente);

    // A track picked during playback: kept for the whole series when the
    // title is an episode, else for the title. A language not given keeps
    // what was stored.
    static void rememberFromPlayback(const ItemIdioma& item,
                                     const std::optional<QString>& audio,
                                     const std::optional<QString>& sub);
    static void rememberFromPlayback(const JfItem& item, const std::optional<QString>& audio,
                                     const std::optional<QString>& sub);

    // What the language rules read of a catalogue title.
    static ItemIdioma idiomaDe(const JfItem& item);

    // The stored form of a language code: the usual aliases of Portuguese,
    // English, Japanese and Spanish become their 3-letter codes, an empty or
    // missing code "und", anything else its lower case.
    static QString canonical(const std::optional<QString>& codigo);

private:
    static std::optional<LangPref> get(const QString& chave);
    static void set(const QString& chave, const std::optional<LangPref>& escolha);
    static QCoro::Task<std::optional<LangPref>> resolveEscopo(ItemIdioma item, BibliotecaDe bibliotecaDe);
};

} // namespace telvio
