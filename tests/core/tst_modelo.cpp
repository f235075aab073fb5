/*
 * Table-driven checks of the media model: reading items, versions, tracks and segments from JSON,
 * and the rules that label, choose and group copies. Most tables hold raw JSON and the expected
 * result as text, where "-" stands for an absent value. The row goes through objetoDe or
 * QJsonDocument into the model's reader, and helpers such as campo, texto and idsDe turn the
 * result into comparable strings. Other tests build items by hand with filme and episodio to reach
 * the grouping and quality rules without JSON. The last test reads what the fake server supplies,
 * tying its data to the same expectations.
 */
#include "support/ProgramaDeTestes.h"
#include "core/async/SemEsperar.h"
#include "core/media/JfItem.h"
#include "core/media/JfSegment.h"
#include "core/media/LeituraJson.h"
#include "fakes/JellyfinFalso.h"

#include <QJsonDocument>
#include <QTest>
#include <functional>

using namespace telvio;
using namespace std::chrono_literals;

// agrupamentoDeCopias uses QList<JfItem> as a column type. The macro specialises a template in the
// global namespace, so it has to stay outside any namespace block.
Q_DECLARE_METATYPE(telvio::JfItem)

namespace {

// Aborts the run on malformed JSON, so a typo in a row cannot pass for a read that failed as
// expected. Valid JSON that is not an object, such as an array, yields an empty object.
QJsonObject objetoDe(const char* texto)
{
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(QByteArray(texto), &erro);
    if (erro.error != QJsonParseError::NoError)
        qFatal("bad JSON in the test: %s", texto);
    return documento.object();
}

// Absent values become "-", which keeps them apart from a present but empty string. Dates are
// moved to UTC and written with milliseconds, so rows with different offsets compare in one form.
template <typename T>
QString texto(const std::optional<T>& valor)
{
    if (!valor)
        return QStringLiteral("-");
    if constexpr (std::is_same_v<T, QString>)
        return *valor;
    else if constexpr (std::is_same_v<T, QDateTime>)
        return valor->toUTC().toString(Qt::ISODateWithMs);
    else
        return QString::number(*valor);
}

// A plain bool picks this overload. An optional bool would go to the template above and come out
// as a number, so callers unwrap it first.
QString texto(bool valor)
{
    return valor ? QStringLiteral("true") : QStringLiteral("false");
}

// Every field of an item as text, so a table can name the field it checks.
QString campo(const JfItem& item, const QString& nome)
{
    // Built on the first call and shared by later rows. Computed values such as resumePosition and
    // versionLabel sit beside the stored fields, so a row can name either kind.
    static const QHash<QString, std::function<QString(const JfItem&)>> campos{
        {"id", [](const JfItem& i) { return i.id; }},
        {"name", [](const JfItem& i) { return i.name; }},
        {"type", [](const JfItem& i) { return i.type; }},
        {"collectionType", [](const JfItem& i) { return texto(i.collectionType); }},
        {"overview", [](const JfItem& i) { return texto(i.overview); }},
        {"productionYear", [](const JfItem& i) { return texto(i.productionYear); }},
        {"primaryTag", [](const JfItem& i) { return texto(i.primaryTag); }},
        {"backdropTag", [](const JfItem& i) { return texto(i.backdropTag); }},
        {"mediaSourceCount", [](const JfItem& i) { return texto(i.mediaSourceCount); }},
        {"logoTag", [](const JfItem& i) { return texto(i.logoTag); }},
        {"seriesName", [](const JfItem& i) { return texto(i.seriesName); }},
        {"seriesId", [](const JfItem& i) { return texto(i.seriesId); }},
        {"seriesPrimaryImageTag", [](const JfItem& i) { return texto(i.seriesPrimaryImageTag); }},
        {"seasonId", [](const JfItem& i) { return texto(i.seasonId); }},
        {"indexNumber", [](const JfItem& i) { return texto(i.indexNumber); }},
        {"parentIndexNumber", [](const JfItem& i) { return texto(i.parentIndexNumber); }},
        {"runTimeTicks", [](const JfItem& i) { return texto(i.runTimeTicks); }},
        {"playedPercentage", [](const JfItem& i) { return texto(i.playedPercentage); }},
        {"playbackPositionTicks", [](const JfItem& i) { return texto(i.playbackPositionTicks); }},
        {"played", [](const JfItem& i) { return texto(i.played); }},
        {"rewatching", [](const JfItem& i) { return texto(i.rewatching); }},
        {"lastPlayedDate", [](const JfItem& i) { return texto(i.lastPlayedDate); }},
        {"isFavorite", [](const JfItem& i) { return texto(i.isFavorite); }},
        {"communityRating", [](const JfItem& i) { return texto(i.communityRating); }},
        {"officialRating", [](const JfItem& i) { return texto(i.officialRating); }},
        {"mediaSources", [](const JfItem& i) {
             // Only the ids are compared, joined in list order, so two versions read as "m1,m2"
             // and no versions as an empty string.
             QStringList ids;
             for (const JfVersion& v : i.mediaSources)
                 ids.append(v.id);
             return ids.join(',');
         }},
        {"path", [](const JfItem& i) { return texto(i.path); }},
        {"tmdbId", [](const JfItem& i) { return texto(i.tmdbId); }},
        {"telvioLib", [](const JfItem& i) { return texto(i.telvioLib); }},
        {"genres", [](const JfItem& i) { return i.genres.join(','); }},
        {"cast", [](const JfItem& i) {
             // Each person becomes name/role/image tag, with "-" for a missing role or tag but
             // nothing for an empty name: an actor with only an id reads as "/-/-".
             QStringList nomes;
             for (const JfPerson& p : i.cast)
                 nomes.append(p.name + '/' + p.role.value_or("-") + '/' + p.primaryImageTag.value_or("-"));
             return nomes.join(',');
         }},
        {"resumePosition", [](const JfItem& i) { return QString::number(i.resumePosition().count()); }},
        {"runtime", [](const JfItem& i) {
             // Printed as the raw count, which the rows expect in microseconds. An absent duration
             // stays "-" and does not turn into 0.
             const auto r = i.runtime();
             return r ? QString::number(r->count()) : QStringLiteral("-");
         }},
        {"is4k", [](const JfItem& i) { return texto(i.is4k()); }},
        {"tem4k", [](const JfItem& i) { return texto(i.tem4k()); }},
        {"versionLabel", [](const JfItem& i) { return i.versionLabel(); }},
    };
    // A misspelled field name stops here when asserts are on. Without them value() returns an
    // empty std::function, and calling that throws.
    Q_ASSERT(campos.contains(nome));
    return campos.value(nome)(item);
}

// Forty-odd cast members, enough to see the cut at 15 actors.
QByteArray elenco()
{
    // The director comes first to show that other jobs take none of the places: out of 17 actors,
    // numbers 1 to 15 are expected and 16 and 17 are cut.
    QByteArray pessoas = R"({"Id":"d","Name":"Diretora","Type":"Director"})";
    for (int i = 1; i <= 17; ++i)
        pessoas += ",{\"Id\":\"p" + QByteArray::number(i) + "\",\"Name\":\"Ator " + QByteArray::number(i)
            + "\",\"Type\":\"Actor\",\"Role\":\"R" + QByteArray::number(i) + "\"}";
    return "{\"Id\":\"x\",\"People\":[" + pessoas + "]}";
}

// The name repeats the id, since these tests compare ids only. An empty tmdb is still wrapped in a
// present optional; agrupamentoDeCopias clears it before grouping.
JfItem filme(const QString& id, const QString& tmdb, const QString& caminho, const QString& tipo = "Movie")
{
    return JfItem{.id = id, .name = id, .type = tipo, .path = caminho, .tmdbId = tmdb};
}

// Arguments come as season, then episode number, while the fields are filled the other way round:
// designated initialisers must follow the order in which the struct declares its members.
JfItem episodio(const QString& id, std::optional<QString> serie, std::optional<int> temporada, std::optional<int> numero)
{
    return JfItem{.id = id, .name = id, .type = "Episode", .seriesName = std::move(serie), .indexNumber = numero,
                  .parentIndexNumber = temporada};
}

// Writes a grouped item as its own id followed by its versions in brackets, so "a[a4k+a]" is an
// item shown as a that holds the copies a4k and a, in that order.
QStringList idsDe(const QList<JfItem>& itens)
{
    QStringList ids;
    for (const JfItem& item : itens) {
        QString id = item.id;
        if (!item.versions.isEmpty()) {
            QStringList v;
            for (const JfItem& versao : item.versions)
                v.append(versao.id);
            id += '[' + v.join('+') + ']';
        }
        ids.append(id);
    }
    return ids;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to fill its table, so the two names must stay in step.
class TstModelo : public QObject {
    Q_OBJECT

private slots:
    // One row checks one field, so a failure names the exact field and input. Inputs carry little
    // beyond the Id that the reader demands and the keys under check.
    void camposDoItem_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        // Field names are plain ASCII and match the keys in campo. The expected text arrives as a
        // QString because many rows hold accents or other scripts.
        const auto linha = [](const char* rotulo, const QByteArray& entrada, const char* nome, const QString& esperado) {
            QTest::newRow(rotulo) << entrada << QString::fromLatin1(nome) << esperado;
        };
        linha("id", R"({"Id":"a1"})", "id", "a1");
        // A missing or null name reads as empty text. A name of the wrong kind is another matter:
        // leituraQueFalha expects a number there to throw.
        linha("nome ausente", R"({"Id":"a"})", "name", "");
        linha("nome nulo", R"({"Id":"a","Name":null})", "name", "");
        // For a BoxSet, whatever precedes the first letter or digit is cut. The next row loses a
        // space, an emoji, a dash and another space before "Top 10".
        linha("colecao perde simbolos", R"({"Id":"a","Type":"BoxSet","Name":"★ Clássicos"})", "name", "Clássicos");
        linha("colecao perde emoji e espacos", R"({"Id":"a","Type":"BoxSet","Name":" 🎬 - Top 10"})", "name", "Top 10");
        // Only the front is trimmed, so the closing bracket stays. Letters of any script end the
        // cut, not just Latin ones.
        linha("colecao em outra escrita", R"({"Id":"a","Type":"BoxSet","Name":"「日本映画」"})", "name", "日本映画」");
        linha("colecao com digito", R"({"Id":"a","Type":"BoxSet","Name":"1917"})", "name", "1917");
        // The trim belongs to collections; a film with the same name keeps its star.
        linha("filme mantem simbolos", R"({"Id":"a","Type":"Movie","Name":"★ Clássicos"})", "name", "★ Clássicos");
        linha("tipo ausente", R"({"Id":"a"})", "type", "");
        linha("tipo de colecao", R"({"Id":"a","CollectionType":"tvshows"})", "collectionType", "tvshows");
        linha("sinopse", R"({"Id":"a","Overview":"Texto"})", "overview", "Texto");
        linha("sinopse nula", R"({"Id":"a","Overview":null})", "overview", "-");
        linha("ano real", R"({"Id":"a","ProductionYear":2019.0})", "productionYear", "2019");
        // The fraction is dropped, not rounded: 2019.9 still gives 2019.
        linha("ano cortado", R"({"Id":"a","ProductionYear":2019.9})", "productionYear", "2019");
        linha("capa", R"({"Id":"a","ImageTags":{"Primary":"p1","Logo":"l1"}})", "primaryTag", "p1");
        linha("logo", R"({"Id":"a","ImageTags":{"Primary":"p1","Logo":"l1"}})", "logoTag", "l1");
        linha("sem imagens", R"({"Id":"a","ImageTags":null})", "primaryTag", "-");
        // The field holds a single tag, and the first of the list is taken.
        linha("fundo", R"({"Id":"a","BackdropImageTags":["b1","b2"]})", "backdropTag", "b1");
        linha("fundo vazio", R"({"Id":"a","BackdropImageTags":[]})", "backdropTag", "-");
        linha("copias", R"({"Id":"a","MediaSourceCount":2})", "mediaSourceCount", "2");
        linha("serie", R"({"Id":"a","SeriesName":"S","SeriesId":"s1"})", "seriesName", "S");
        linha("id da serie", R"({"Id":"a","SeriesName":"S","SeriesId":"s1"})", "seriesId", "s1");
        linha("capa da serie", R"({"Id":"a","SeriesPrimaryImageTag":"sp"})", "seriesPrimaryImageTag", "sp");
        linha("temporada", R"({"Id":"a","SeasonId":"t1"})", "seasonId", "t1");
        linha("numero", R"({"Id":"a","IndexNumber":3,"ParentIndexNumber":2})", "indexNumber", "3");
        linha("numero da temporada", R"({"Id":"a","IndexNumber":3,"ParentIndexNumber":2})", "parentIndexNumber", "2");
        // This count is already beyond 32 bits, so ticks need a 64-bit type from the reader
        // onwards.
        linha("duracao", R"({"Id":"a","RunTimeTicks":70800000000})", "runTimeTicks", "70800000000");
        // Ten ticks make one microsecond and the division drops the rest: 70800000005 ticks become
        // 7080000000.
        linha("duracao em microssegundos", R"({"Id":"a","RunTimeTicks":70800000005})", "runtime", "7080000000");
        linha("sem duracao", R"({"Id":"a"})", "runtime", "-");
        linha("porcentagem vista", R"({"Id":"a","UserData":{"PlayedPercentage":41.5}})", "playedPercentage", "41.5");
        linha("posicao", R"({"Id":"a","UserData":{"PlaybackPositionTicks":21000000000}})", "playbackPositionTicks",
              "21000000000");
        linha("retomar", R"({"Id":"a","UserData":{"PlaybackPositionTicks":21000000009}})", "resumePosition", "2100000000");
        // Without UserData the user's fields fall back to zero or false, so a fresh item needs no
        // special handling. A null UserData counts the same, as the row for rewatching shows.
        linha("sem dados do usuario: retomar", R"({"Id":"a"})", "resumePosition", "0");
        linha("sem dados do usuario: visto", R"({"Id":"a"})", "played", "false");
        linha("sem dados do usuario: revendo", R"({"Id":"a","UserData":null})", "rewatching", "false");
        linha("sem dados do usuario: favorito", R"({"Id":"a"})", "isFavorite", "false");
        // Played and rewatching depend on each other. A watched item with position 0, or with no
        // position, is played and not rewatching.
        linha("visto no fim", R"({"Id":"a","UserData":{"Played":true,"PlaybackPositionTicks":0}})", "played", "true");
        linha("visto no fim nao revendo", R"({"Id":"a","UserData":{"Played":true,"PlaybackPositionTicks":0}})", "rewatching",
              "false");
        linha("visto sem posicao", R"({"Id":"a","UserData":{"Played":true}})", "played", "true");
        // Played together with a position above zero means that a second viewing is under way:
        // rewatching turns true, and the next row shows that played then reads false.
        linha("revendo", R"({"Id":"a","UserData":{"Played":true,"PlaybackPositionTicks":10}})", "rewatching", "true");
        linha("revendo nao visto", R"({"Id":"a","UserData":{"Played":true,"PlaybackPositionTicks":10}})", "played", "false");
        // A position alone is a first viewing, so rewatching stays false.
        linha("nao visto com posicao", R"({"Id":"a","UserData":{"Played":false,"PlaybackPositionTicks":10}})", "rewatching",
              "false");
        // Seven fraction digits are accepted and cut to milliseconds: .1234567 becomes .123.
        linha("data com sete digitos", R"({"Id":"a","UserData":{"LastPlayedDate":"2024-05-17T21:04:33.1234567Z"}})",
              "lastPlayedDate", "2024-05-17T21:04:33.123Z");
        linha("data sem fracao", R"({"Id":"a","UserData":{"LastPlayedDate":"2024-05-17T21:04:33Z"}})", "lastPlayedDate",
              "2024-05-17T21:04:33.000Z");
        // The offset is applied, not dropped: 18:04:33.5 at -03:00 is 21:04:33.500 in UTC.
        linha("data com fuso", R"({"Id":"a","UserData":{"LastPlayedDate":"2024-05-17T18:04:33.5-03:00"}})",
              "lastPlayedDate", "2024-05-17T21:04:33.500Z");
        linha("data ilegivel", R"({"Id":"a","UserData":{"LastPlayedDate":"ontem"}})", "lastPlayedDate", "-");
        // A well-formed date that no calendar holds, 30 February, is absent too; it must not roll
        // over into March.
        linha("data impossivel", R"({"Id":"a","UserData":{"LastPlayedDate":"2024-02-30T10:00:00.0000000Z"}})",
              "lastPlayedDate", "-");
        linha("favorito", R"({"Id":"a","UserData":{"IsFavorite":true}})", "isFavorite", "true");
        linha("nota", R"({"Id":"a","CommunityRating":7.8})", "communityRating", "7.8");
        linha("classificacao", R"({"Id":"a","OfficialRating":"14"})", "officialRating", "14");
        linha("versoes", R"({"Id":"a","MediaSources":[{"Id":"m1"},{"Id":"m2"}]})", "mediaSources", "m1,m2");
        linha("sem versoes", R"({"Id":"a","MediaSources":null})", "mediaSources", "");
        linha("caminho", R"({"Id":"a","Path":"/x/y.mkv"})", "path", "/x/y.mkv");
        // The id is accepted as text or as a number, and both give the same string, so copies
        // match whichever form the server used.
        linha("tmdb em texto", R"({"Id":"a","ProviderIds":{"Tmdb":"550"}})", "tmdbId", "550");
        linha("tmdb em numero", R"({"Id":"a","ProviderIds":{"Tmdb":550}})", "tmdbId", "550");
        linha("biblioteca da colecao", R"({"Id":"a","ProviderIds":{"TelvioLib":"lib1"}})", "telvioLib", "lib1");
        linha("sem provedores", R"({"Id":"a"})", "tmdbId", "-");
        linha("generos", R"({"Id":"a","Genres":["Drama","Ação"]})", "genres", "Drama,Ação");
        // The director is left out though he has a name. The third person is an actor with neither
        // name, role nor image and is still listed, which gives the trailing "/-/-".
        linha("elenco", R"({"Id":"a","People":[{"Id":"p","Name":"Ana","Type":"Actor","Role":"Lúcia","PrimaryImageTag":"f"},{"Id":"q","Type":"Director","Name":"Bia"},{"Id":"r","Type":"Actor"}]})",
              "cast", "Ana/Lúcia/f,/-/-");
        linha("elenco ate 15", elenco(), "cast",
              [] {
                  // Builds the same names and roles as elenco, stopping at 15. The roles have no
                  // image tag, hence the "-" at the end of each.
                  QStringList n;
                  for (int i = 1; i <= 15; ++i)
                      n.append(QStringLiteral("Ator %1/R%1/-").arg(i));
                  return n.join(',');
              }());
        // Values only shown or matched on: of a kind that cannot be read, they are none.
        linha("data em numero", R"({"Id":"a","UserData":{"LastPlayedDate":20240517}})", "lastPlayedDate", "-");
        linha("data em objeto", R"({"Id":"a","UserData":{"LastPlayedDate":{}}})", "lastPlayedDate", "-");
        linha("tmdb objeto", R"({"Id":"a","ProviderIds":{"Tmdb":{}}})", "tmdbId", "-");
        linha("tmdb lista", R"({"Id":"a","ProviderIds":{"Tmdb":[550]}})", "tmdbId", "-");
        linha("biblioteca em objeto", R"({"Id":"a","ProviderIds":{"TelvioLib":{"x":1}}})", "telvioLib", "-");
        // This number lies above 2 to the 53rd and is odd, so a double cannot hold it exactly. The
        // text must keep the final 7, which rules out reading it through a double.
        linha("tmdb grande em numero", R"({"Id":"a","ProviderIds":{"Tmdb":12345678901234567}})", "tmdbId",
              "12345678901234567");
        // Stream entries that are not objects are passed over: 1, "x" and null are skipped and the
        // 2160-line video after them still counts. A version that is not an object makes the read
        // throw instead.
        linha("faixa que nao e objeto",
              R"({"Id":"a","MediaSources":[{"Id":"m","MediaStreams":[1,"x",null,{"Type":"Video","Height":2160}]}]})", "tem4k",
              "true");
        // Numbers at the ends of 64 bits: kept when they fit, absent when not; never wrapped.
        linha("duracao no limite", R"({"Id":"a","RunTimeTicks":9223372036854775807})", "runTimeTicks", "9223372036854775807");
        // 9223372036854775807 divided by ten is 922337203685477580 with 7 left over, so the
        // largest tick count converts without overflow.
        linha("duracao no limite em microssegundos", R"({"Id":"a","RunTimeTicks":9223372036854775807})", "runtime",
              "922337203685477580");
        // 1e19 is above the 64-bit limit of about 9.22e18, so the duration is absent instead of
        // wrapped or clamped.
        linha("duracao alem de 64 bits", R"({"Id":"a","RunTimeTicks":1e19})", "runtime", "-");
        linha("duracao negativa alem de 64 bits", R"({"Id":"a","RunTimeTicks":-1e300})", "runtime", "-");
        // A position that does not fit is treated as missing, and resuming then starts at 0.
        linha("posicao alem de 64 bits", R"({"Id":"a","UserData":{"PlaybackPositionTicks":9.3e18}})", "resumePosition", "0");
        // The same loss of the position decides the played rule: with no usable position, the item
        // stays played and is not being rewatched.
        linha("posicao enorme nao e revendo", R"({"Id":"a","UserData":{"Played":true,"PlaybackPositionTicks":1e300}})",
              "played", "true");
        linha("ano alem de 64 bits", R"({"Id":"a","ProductionYear":1e20})", "productionYear", "-");
        // 1e15 fits in 64 bits but not in an int, so it is clamped to the int maximum. The year of
        // 1e20 above does not fit even in 64 bits and is absent.
        linha("numero do episodio no limite do int", R"({"Id":"a","IndexNumber":1e15})", "indexNumber", "2147483647");
        // The mark may be in a folder name as well as in the file name, and in either letter case,
        // as this row and the one for the 4K label show.
        linha("4k pelo caminho", R"({"Id":"a","Path":"/filmes 4K/x.mkv"})", "is4k", "true");
        linha("sem caminho nao e 4k", R"({"Id":"a"})", "is4k", "false");
        linha("rotulo 4k", R"({"Id":"a","Path":"/x-4k.mkv"})", "versionLabel", "4K");
        linha("rotulo full hd", R"({"Id":"a","Path":"/x.mkv"})", "versionLabel", "Full HD");
        // Two copies are enough on their own here: no heights and no path are given.
        linha("tem 4k por duas copias", R"({"Id":"a","MediaSourceCount":2})", "tem4k", "true");
        linha("tem 4k pela altura",
              R"({"Id":"a","MediaSources":[{"Id":"m","MediaStreams":[{"Type":"Video","Height":2160,"Width":3840}]}]})",
              "tem4k", "true");
        // One copy with 1999 lines is not enough, although resolucao expects the label 4K for
        // 2880x1800. The label and this check do not share one limit, so changing one does not
        // move the other.
        linha("nao tem 4k",
              R"({"Id":"a","MediaSourceCount":1,"MediaSources":[{"Id":"m","MediaStreams":[{"Type":"Video","Height":1999}]}]})",
              "tem4k", "false");
    }
    // Runs the whole path for a row: parse the text, read an item, turn the named field into text
    // and compare.
    void camposDoItem()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        QCOMPARE(campo(JfItem::fromJson(objetoDe(entrada.constData())), nome), esperado);
    }

    // Inputs that must make the whole item fail rather than lose a field. Each is valid JSON,
    // since objetoDe would abort otherwise; the trouble is a missing Id or a value of the wrong
    // kind.
    void leituraQueFalha_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::newRow("sem id") << QByteArray(R"({"Name":"x"})");
        QTest::newRow("id nulo") << QByteArray(R"({"Id":null})");
        QTest::newRow("id numero") << QByteArray(R"({"Id":5})");
        QTest::newRow("nome numero") << QByteArray(R"({"Id":"a","Name":5})");
        QTest::newRow("ano em texto") << QByteArray(R"({"Id":"a","ProductionYear":"2019"})");
        // UserData may be missing or null, but any present value has to be an object. The row for
        // ImageTags holds the same rule against a list.
        QTest::newRow("dados do usuario em texto") << QByteArray(R"({"Id":"a","UserData":"x"})");
        QTest::newRow("visto em texto") << QByteArray(R"({"Id":"a","UserData":{"Played":"true"}})");
        QTest::newRow("imagens em lista") << QByteArray(R"({"Id":"a","ImageTags":[]})");
        // Versions and people are strict about their elements, unlike the streams inside a
        // version.
        QTest::newRow("versao que nao e objeto") << QByteArray(R"({"Id":"a","MediaSources":[1]})");
        QTest::newRow("versao sem id") << QByteArray(R"({"Id":"a","MediaSources":[{"Name":"x"}]})");
        QTest::newRow("pessoa que nao e objeto") << QByteArray(R"({"Id":"a","People":["Ana"]})");
        QTest::newRow("ator sem id") << QByteArray(R"({"Id":"a","People":[{"Type":"Actor","Name":"Ana"}]})");
        QTest::newRow("genero numero") << QByteArray(R"({"Id":"a","Genres":[1]})");
        // The error has to travel up from a stream through its version to the item; a height in
        // text is not converted or ignored.
        QTest::newRow("altura em texto")
            << QByteArray(R"({"Id":"a","MediaSources":[{"Id":"m","MediaStreams":[{"Type":"Video","Height":"1080"}]}]})");
    }
    void leituraQueFalha()
    {
        QFETCH(QByteArray, entrada);
        // Only json::ErroTipo passes: another exception type, or a read that succeeds, fails the
        // row.
        QVERIFY_THROWS_EXCEPTION(json::ErroTipo, JfItem::fromJson(objetoDe(entrada.constData())));
    }

    // An item can also be made without fromJson. The fields not named here must then rest on their
    // own defaults, or the flags would hold garbage and the position would not be zero.
    void itemFeitoAMao()
    {
        const JfItem item{.id = "d1", .name = QStringLiteral("Baixado"), .type = "Movie"};
        QVERIFY(!item.played && !item.rewatching && !item.isFavorite);
        QVERIFY(item.mediaSources.isEmpty() && item.genres.isEmpty() && item.cast.isEmpty() && item.versions.isEmpty());
        QVERIFY(item.resumePosition() == 0us);
        QVERIFY(!item.isSeries() && !item.isEpisode());
    }

    // A list is more forgiving than a single item: bad elements are dropped and the good ones keep
    // their order. Here the entry without an Id and the 7 both go, yet one report is expected for
    // the list, not two.
    void listaPulaElementoMalFormado()
    {
        int relatados = 0;
        // The hook is global and this lambda refers to a local counter, so it must not outlive the
        // function.
        definirGanchoErroAssincrono([&](std::exception_ptr) { ++relatados; });
        const QJsonArray itens = QJsonDocument::fromJson(R"([{"Id":"a"},{"Name":"sem id"},7,{"Id":"b"}])").array();
        const QList<JfItem> lidos = JfItem::listaDeJson(itens);
        // Removed before the comparisons, because a failing QCOMPARE leaves the function early and
        // would leave the hook pointing at a dead counter.
        definirGanchoErroAssincrono(nullptr);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(idsDe(lidos), (QStringList{"a", "b"}));
        QCOMPARE(relatados, 1);
    }

    // Most labels are tested once by width and once by height, with the other side too small for
    // that label: a wide film of 1920x800 is still 1080p, and so is 1440x1000.
    void resolucao_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("altura");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("4k pela largura") << 3840 << 1600 << "4K";
        QTest::newRow("4k pela altura") << 2880 << 1800 << "4K";
        QTest::newRow("1080p pela largura") << 1920 << 800 << "1080p";
        QTest::newRow("1080p pela altura") << 1440 << 1000 << "1080p";
        QTest::newRow("720p pela largura") << 1280 << 536 << "720p";
        QTest::newRow("720p pela altura") << 960 << 690 << "720p";
        QTest::newRow("480p") << 720 << 480 << "480p";
        // Zero means that the test adds no video stream, so the version has no height and the
        // label is a question mark.
        QTest::newRow("sem altura") << 0 << 0 << "?";
    }
    void resolucao()
    {
        QFETCH(int, largura);
        QFETCH(int, altura);
        QFETCH(QString, rotulo);
        QJsonObject fonte{{"Id", "m"}};
        // Leaving the stream out makes width and height absent. Inserting zeros would test another
        // case.
        if (altura > 0)
            fonte.insert("MediaStreams", QJsonArray{QJsonObject{{"Type", "Video"}, {"Width", largura}, {"Height", altura}}});
        QCOMPARE(JfVersion::fromJson(fonte).resolutionLabel(), rotulo);
    }

    // The stream's VideoRangeType decides the badge. Known values get a display name, unknown ones
    // pass through unchanged, and "-" means no badge.
    void faixaDeVideo_data()
    {
        QTest::addColumn<QByteArray>("fluxos");
        QTest::addColumn<QString>("hdr");
        QTest::newRow("sdr fica") << QByteArray(R"([{"Type":"Video","VideoRangeType":"SDR"}])") << "SDR";
        QTest::newRow("hdr10") << QByteArray(R"([{"Type":"Video","VideoRangeType":"HDR10"}])") << "HDR10";
        QTest::newRow("hdr10+") << QByteArray(R"([{"Type":"Video","VideoRangeType":"HDR10Plus"}])") << "HDR10+";
        QTest::newRow("hlg") << QByteArray(R"([{"Type":"Video","VideoRangeType":"HLG"}])") << "HLG";
        QTest::newRow("dolby vision") << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVI"}])") << "Dolby Vision";
        // Variants of Dolby Vision with a fallback layer share one badge. The base layer is not
        // shown, even when it is HDR10+.
        QTest::newRow("dolby vision e hdr10") << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVIWithHDR10"}])")
                                              << "Dolby Vision";
        QTest::newRow("dolby vision e hlg") << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVIWithHLG"}])")
                                            << "Dolby Vision";
        QTest::newRow("dolby vision e sdr") << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVIWithSDR"}])")
                                            << "Dolby Vision";
        QTest::newRow("dolby vision com camada de melhoria")
            << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVIWithEL"}])") << "Dolby Vision";
        QTest::newRow("dolby vision e hdr10+")
            << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVIWithHDR10Plus"}])") << "Dolby Vision";
        QTest::newRow("dolby vision com camada de melhoria e hdr10+")
            << QByteArray(R"([{"Type":"Video","VideoRangeType":"DOVIWithELHDR10Plus"}])") << "Dolby Vision";
        // This value also begins with DOVI but gets no badge, so a test on the prefix alone would
        // be wrong. The general VideoRange of "HDR" beside it must not fill the gap either.
        QTest::newRow("dolby vision invalido: sem selo")
            << QByteArray(R"([{"Type":"Video","VideoRange":"HDR","VideoRangeType":"DOVIInvalid"}])") << "-";
        QTest::newRow("desconhecido") << QByteArray(R"([{"Type":"Video","VideoRangeType":"Unknown"}])") << "Unknown";
        QTest::newRow("desconhecida fica") << QByteArray(R"([{"Type":"Video","VideoRangeType":"HDR12"}])") << "HDR12";
        QTest::newRow("sem a chave") << QByteArray(R"([{"Type":"Video"}])") << "-";
        // A range on a stream that is not video is ignored.
        QTest::newRow("sem video") << QByteArray(R"([{"Type":"Audio","VideoRangeType":"HDR10"}])") << "-";
        // With two video streams the first one decides, and the second cannot replace it.
        QTest::newRow("so o primeiro video")
            << QByteArray(R"([{"Type":"Video","VideoRangeType":"HLG"},{"Type":"Video","VideoRangeType":"HDR10"}])") << "HLG";
    }
    void faixaDeVideo()
    {
        QFETCH(QByteArray, fluxos);
        QFETCH(QString, hdr);
        QJsonObject fonte{{"Id", "m"}, {"MediaStreams", QJsonDocument::fromJson(fluxos).array()}};
        QCOMPARE(texto(JfVersion::fromJson(fonte).hdr), hdr);
    }

    // A row is a single stream, with the label a person reads and the raw language code kept
    // beside it. The code stays as the server sent it even when the label is translated.
    void rotulosDasFaixas_data()
    {
        QTest::addColumn<QByteArray>("fluxo");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("forcada");
        QTest::addColumn<bool>("padrao");
        QTest::newRow("audio portugues") << QByteArray(R"({"Type":"Audio","Language":"por","IsDefault":true})")
                                         << "Português" << "por" << false << true;
        // With no language the label falls back to a word for the kind of track, and the Atmos
        // mark is still added to it. Here the mark comes from DisplayTitle; in the next row it
        // comes from Profile.
        QTest::newRow("audio sem idioma com atmos")
            << QByteArray(R"({"Type":"Audio","DisplayTitle":"TrueHD Atmos 7.1"})") << "Áudio (Atmos)" << "-" << false << false;
        QTest::newRow("atmos pelo perfil") << QByteArray(R"({"Type":"Audio","Language":"eng","Profile":"Dolby TrueHD + Dolby Atmos"})")
                                           << "Inglês (Atmos)" << "eng" << false << false;
        // The match on "Atmos" is case-sensitive, so the lower-case form adds nothing.
        QTest::newRow("atmos em minusculas nao conta") << QByteArray(R"({"Type":"Audio","Language":"eng","DisplayTitle":"atmos"})")
                                                       << "Inglês" << "eng" << false << false;
        // Forced is a notion for subtitles only: on audio the flag is dropped from both the label
        // and the field.
        QTest::newRow("audio forcado nao existe") << QByteArray(R"({"Type":"Audio","Language":"spa","IsForced":true})")
                                                  << "Espanhol" << "spa" << false << false;
        // A code without a known name becomes the label itself, with its letter case kept.
        QTest::newRow("idioma desconhecido fica") << QByteArray(R"({"Type":"Audio","Language":"XYZ"})")
                                                  << "XYZ" << "XYZ" << false << false;
        QTest::newRow("legenda forcada") << QByteArray(R"({"Type":"Subtitle","Language":"por","IsForced":true})")
                                         << "Português (forçada)" << "por" << true << false;
        // Both marks share one pair of brackets, forced first. The default flag is stored but does
        // not show in the label.
        QTest::newRow("legenda com as duas marcas")
            << QByteArray(R"({"Type":"Subtitle","Language":"XYZ","IsForced":true,"IsHearingImpaired":true,"IsDefault":true})")
            << "XYZ (forçada, para surdos)" << "XYZ" << true << true;
        QTest::newRow("legenda para surdos") << QByteArray(R"({"Type":"Subtitle","Language":"eng","IsHearingImpaired":true})")
                                             << "Inglês (para surdos)" << "eng" << false << false;
        QTest::newRow("legenda sem idioma") << QByteArray(R"({"Type":"Subtitle","Language":null})")
                                            << "Legenda" << "-" << false << false;
    }
    void rotulosDasFaixas()
    {
        QFETCH(QByteArray, fluxo);
        QFETCH(QString, rotulo);
        QFETCH(QString, idioma);
        QFETCH(bool, forcada);
        QFETCH(bool, padrao);
        const QJsonObject fonte{{"Id", "m"}, {"MediaStreams", QJsonArray{QJsonDocument::fromJson(fluxo).object()}}};
        const JfVersion versao = JfVersion::fromJson(fonte);
        // The stream must land in exactly one of the two lists. This also guarantees that the
        // first() call below is not made on an empty list.
        QCOMPARE(versao.audios.size() + versao.legendas.size(), 1);
        const JfTrack faixa = versao.audios.isEmpty() ? versao.legendas.first() : versao.audios.first();
        QCOMPARE(faixa.rotulo, rotulo);
        QCOMPARE(texto(faixa.language), idioma);
        QCOMPARE(faixa.forced, forcada);
        QCOMPARE(faixa.isDefault, padrao);
    }

    // The server's own index numbers streams across the whole source; a conversion
    // asked by a track's position among its type would carry another stream.
    void indiceDoServidorEFormaDaLegenda()
    {
        // Audio and subtitle streams are interleaved so that a position within a type differs from
        // the server's Index: the second audio track is at position 1 but has Index 3. The last
        // subtitle has no Index at all.
        const QByteArray fonte = R"({"Id":"m","MediaStreams":[
            {"Type":"Video","Index":0},
            {"Type":"Audio","Index":1,"Language":"por"},
            {"Type":"Subtitle","Index":2,"Language":"por","IsTextSubtitleStream":true,"SupportsExternalStream":true},
            {"Type":"Audio","Index":3,"Language":"eng"},
            {"Type":"Subtitle","Index":4,"Language":"eng","Codec":"PGSSUB","IsTextSubtitleStream":false},
            {"Type":"Subtitle","Index":5,"Language":"spa","IsTextSubtitleStream":true,"SupportsExternalStream":false},
            {"Type":"Subtitle","Language":"fra","IsTextSubtitleStream":true}]})";
        const JfVersion v = JfVersion::fromJson(QJsonDocument::fromJson(fonte).object());
        QCOMPARE(v.audios.size(), 2);
        QCOMPARE(v.audios[0].index, std::optional<int>(1));
        QCOMPARE(v.audios[1].index, std::optional<int>(3));
        // The picture subtitle and the one that cannot be delivered alone are still listed; only
        // their texto flag is false.
        QCOMPARE(v.legendas.size(), 4);
        QCOMPARE(v.legendas[0].index, std::optional<int>(2));
        QVERIFY(v.legendas[0].texto);
        QCOMPARE(v.legendas[1].index, std::optional<int>(4));
        QVERIFY(!v.legendas[1].texto);   // a picture subtitle
        QVERIFY(!v.legendas[2].texto);   // text the server will not hand out alone
        // With no Index from the server the field stays empty. A number derived from the position
        // could name another stream.
        QVERIFY(!v.legendas[3].index);
        // SupportsExternalStream is missing here and the track still counts as text, so only an
        // explicit false turns it down.
        QVERIFY(v.legendas[3].texto);
    }

    // padraoDe picks the flagged track even when it is not first. An empty list gives nothing, so
    // callers must check before dereferencing, while a list with no flag still gives a track.
    void faixaPadrao()
    {
        const JfTrack a{"A", "por", false, false};
        const JfTrack b{"B", "eng", false, true};
        QVERIFY(!JfVersion::padraoDe({}));
        QCOMPARE(JfVersion::padraoDe({a, b})->rotulo, QStringLiteral("B"));
        QCOMPARE(JfVersion::padraoDe({a, a})->rotulo, QStringLiteral("A"));
    }

    // Which copy to ask for, given a wish for or against 4K. An empty answer means that no copy is
    // singled out.
    void versaoNaQualidade_data()
    {
        QTest::addColumn<QList<int>>("alturas");   // -1: no height
        QTest::addColumn<int>("desejo");           // -1: no wish, 0: not 4K, 1: 4K
        QTest::addColumn<QString>("esperada");
        QTest::newRow("sem desejo") << QList<int>{1080, 2160} << -1 << "-";
        // With a single copy there is nothing to choose, so the answer is empty even though that
        // copy matches the wish.
        QTest::newRow("uma so copia") << QList<int>{2160} << 1 << "-";
        QTest::newRow("quer 4k") << QList<int>{1080, 2160} << 1 << "v1";
        QTest::newRow("nao quer 4k") << QList<int>{2160, 1080} << 0 << "v1";
        // An unknown height counts as not 4K, so the second copy satisfies a wish for something
        // else.
        QTest::newRow("sem altura conta como nao 4k") << QList<int>{2160, -1} << 0 << "v1";
        // When no copy meets the wish, the first one is returned rather than nothing.
        QTest::newRow("nenhuma combina") << QList<int>{1080, 720} << 1 << "v0";
    }
    void versaoNaQualidade()
    {
        QFETCH(QList<int>, alturas);
        QFETCH(int, desejo);
        QFETCH(QString, esperada);
        JfItem item{.id = "a", .name = "a", .type = "Movie"};
        // Ids follow the position, v0, v1 and so on, so the expected id tells which entry was
        // chosen.
        for (int i = 0; i < alturas.size(); ++i)
            item.mediaSources.append(
                JfVersion{.id = QStringLiteral("v%1").arg(i), .height = alturas[i] < 0 ? std::nullopt : std::optional(alturas[i])});
        // -1 becomes no wish at all, while 0 and 1 become a present false or true. The method has
        // to keep "no wish" apart from "not 4K".
        QCOMPARE(texto(item.versaoNaQualidade(desejo < 0 ? std::nullopt : std::optional(desejo == 1))), esperada);
    }

    // Says whether the copy with a given id is 4K. With no copies there is no answer, which
    // differs from false.
    void versao4k_data()
    {
        QTest::addColumn<QList<int>>("alturas");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem copias") << QList<int>{} << "v0" << "-";
        QTest::newRow("pelo id") << QList<int>{1080, 2160} << "v1" << "true";
        // An unknown id does not fail: the first copy answers, and at 1080 lines it says false.
        QTest::newRow("id desconhecido usa a primeira") << QList<int>{1080, 2160} << "zz" << "false";
        QTest::newRow("sem id usa a primeira") << QList<int>{2160, 1080} << QString() << "true";
    }
    void versao4k()
    {
        QFETCH(QList<int>, alturas);
        QFETCH(QString, id);
        QFETCH(QString, esperado);
        JfItem item{.id = "a", .name = "a", .type = "Movie"};
        for (int i = 0; i < alturas.size(); ++i)
            item.mediaSources.append(JfVersion{.id = QStringLiteral("v%1").arg(i), .height = alturas[i]});
        // A null QString stands for no id at all. isNull is used because an empty but non-null
        // string would still be passed on as an id.
        const auto resultado = item.versao4k(id.isNull() ? std::nullopt : std::optional(id));
        // Unwrapped first so that the bool overload of texto writes true or false.
        QCOMPARE(resultado ? texto(*resultado) : QStringLiteral("-"), esperado);
    }

    // The item's own path has no 4K mark and it has no media sources, so the second answer can
    // only come from the path of one of its grouped versions.
    void tem4kPorUmaDasVersoes()
    {
        JfItem item = filme("a", "1", "/a.mkv");
        QVERIFY(!item.tem4k());
        item.versions = {filme("a", "1", "/a.mkv"), filme("b", "1", "/b 4k.mkv")};
        QVERIFY(item.tem4k());
    }

    // Grouping joins items with the same type and tmdb id when at least one of them is 4K.
    // Episodes follow another rule: repeats are dropped, not joined.
    void agrupamentoDeCopias_data()
    {
        QTest::addColumn<QList<JfItem>>("entrada");
        QTest::addColumn<QStringList>("saida");
        // The group stands where its first copy stood, ahead of x, but shows the copy that is not
        // 4K. The versions keep their input order, which gives "a[a4k+a]".
        QTest::newRow("copia 4k junta com a comum")
            << QList<JfItem>{filme("a4k", "1", "/4K/a.mkv"), filme("x", "2", "/x.mkv"), filme("a", "1", "/a.mkv")}
            << QStringList{"a[a4k+a]", "x"};
        // Same id but no 4K copy among them: both stay as separate items.
        QTest::newRow("sem copia 4k ficam as duas")
            << QList<JfItem>{filme("a", "1", "/a.mkv"), filme("b", "1", "/b.mkv")} << QStringList{"a", "b"};
        // With nothing but 4K copies, the first of them represents the group.
        QTest::newRow("todas 4k fica a primeira")
            << QList<JfItem>{filme("a", "1", "/4k/a.mkv"), filme("b", "1", "/4k/b.mkv")} << QStringList{"a[a+b]"};
        // The same tmdb number on a film and on a series names two different works, so the type is
        // part of the match.
        QTest::newRow("tipos diferentes nao juntam")
            << QList<JfItem>{filme("a", "1", "/4k/a.mkv"), filme("s", "1", "/s", "Series")} << QStringList{"a", "s"};
        QTest::newRow("series juntam")
            << QList<JfItem>{filme("s4k", "9", "/4K/s", "Series"), filme("s", "9", "/s", "Series")} << QStringList{"s[s4k+s]"};
        QTest::newRow("sem tmdb nao junta")
            << QList<JfItem>{filme("a", {}, "/4k/a.mkv"), filme("b", {}, "/b.mkv")} << QStringList{"a", "b"};
        // e1b repeats season 1, episode 2 of the same series. It disappears, and e1 gets no
        // brackets because no versions are recorded for it.
        QTest::newRow("episodio repetido fica o primeiro")
            << QList<JfItem>{episodio("e1", "S", 1, 2), episodio("e2", "S", 1, 3), episodio("e1b", "S", 1, 2)}
            << QStringList{"e1", "e2"};
        // Two absent numbers compare as equal, so within one series the second such episode is
        // dropped.
        QTest::newRow("episodios sem numero contam como repetidos")
            << QList<JfItem>{episodio("e1", "S", {}, {}), episodio("e2", "S", {}, {})} << QStringList{"e1"};
        QTest::newRow("mesmo numero em series diferentes")
            << QList<JfItem>{episodio("e1", "S", 1, 1), episodio("e2", "T", 1, 1)} << QStringList{"e1", "e2"};
    }
    void agrupamentoDeCopias()
    {
        QFETCH(QList<JfItem>, entrada);
        QFETCH(QStringList, saida);
        for (JfItem& item : entrada) {
            // filme always sets tmdbId, so an empty string is turned into no id here. That way the
            // row without tmdb tests an absent value.
            if (item.tmdbId && item.tmdbId->isEmpty())
                item.tmdbId.reset();
        }
        QCOMPARE(idsDe(JfItem::groupSeriesVersions(entrada)), saida);
    }

    // Both episodes are season 1, episode 1 with no series name. The series id has to tell them
    // apart, or the second would be dropped as a repeat.
    void episodioSemNomeDaSerieUsaOId()
    {
        JfItem a = episodio("e1", {}, 1, 1);
        a.seriesId = "s1";
        JfItem b = episodio("e2", {}, 1, 1);
        b.seriesId = "s2";
        QCOMPARE(idsDe(JfItem::groupSeriesVersions({a, b})), (QStringList{"e1", "e2"}));
    }

    // A server record becomes a segment only for the intro and outro types, with times turned from
    // ticks into microseconds. "-" means that the record is ignored, not that reading failed.
    void segmentoDoServidor_data()
    {
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<QString>("esperado");   // type start-end in microseconds, or "-"
        // Division by ten drops the remainder: 900000005 ticks end at 90000000 microseconds.
        QTest::newRow("abertura") << QByteArray(R"({"Type":"Intro","StartTicks":300000000,"EndTicks":900000005})")
                                  << "Intro 30000000-90000000";
        // Ticks may be written with an exponent: 3.12e10 gives 3120000000 microseconds.
        QTest::newRow("creditos") << QByteArray(R"({"Type":"Outro","StartTicks":3.0e10,"EndTicks":3.12e10})")
                                  << "Outro 3000000000-3120000000";
        QTest::newRow("outro tipo") << QByteArray(R"({"Type":"Commercial","StartTicks":0,"EndTicks":10})") << "-";
        QTest::newRow("tipo em numero") << QByteArray(R"({"Type":5,"StartTicks":0,"EndTicks":10})") << "-";
        QTest::newRow("fim antes do inicio") << QByteArray(R"({"Type":"Outro","StartTicks":900,"EndTicks":300})") << "-";
        // Missing times count as 0, so this segment would run from 0 to 0. With no length it is
        // dropped.
        QTest::newRow("creditos no zero") << QByteArray(R"({"Type":"Outro"})") << "-";
        // A missing start is a valid 0 as long as the end lies after it.
        QTest::newRow("sem inicio") << QByteArray(R"({"Type":"Intro","EndTicks":600000000})") << "Intro 0-60000000";
        QTest::newRow("fim no limite") << QByteArray(R"({"Type":"Outro","StartTicks":0,"EndTicks":9223372036854775807})")
                                       << "Outro 0-922337203685477580";
        // A time that no 64-bit number holds drops the segment; it never becomes 0 or a negative start.
        QTest::newRow("inicio alem de 64 bits") << QByteArray(R"({"Type":"Outro","StartTicks":1e19,"EndTicks":2e19})") << "-";
        QTest::newRow("fim alem de 64 bits") << QByteArray(R"({"Type":"Intro","StartTicks":10,"EndTicks":1e300})") << "-";
        QTest::newRow("inicio negativo alem de 64 bits")
            << QByteArray(R"({"Type":"Outro","StartTicks":-1e19,"EndTicks":100})") << "-";
    }
    void segmentoDoServidor()
    {
        QFETCH(QByteArray, registro);
        QFETCH(QString, esperado);
        const auto segmento = JfSegment::fromMediaSegment(objetoDe(registro.constData()));
        // The times are printed as raw counts, so a change of the segment's unit would show up
        // here.
        QCOMPARE(segmento ? QStringLiteral("%1 %2-%3").arg(segmento->type).arg(segmento->start.count()).arg(segmento->end.count())
                          : QStringLiteral("-"),
                 esperado);
    }

    // These records give times in seconds, possibly fractional, and one record can yield an intro
    // and an outro, listed in that order.
    void segmentosDoIntroSkipper_data()
    {
        QTest::addColumn<QByteArray>("registro");
        QTest::addColumn<QStringList>("esperados");   // type start-end in milliseconds
        // 12.3456 s is rounded to the nearest millisecond, 12346. Plain truncation would give
        // 12345.
        QTest::newRow("os dois") << QByteArray(R"({"Introduction":{"Valid":true,"IntroStart":12.3456,"IntroEnd":80},"Credits":{"Start":2500,"End":2600.5}})")
                                 << QStringList{"Intro 12346-80000", "Outro 2500000-2600500"};
        QTest::newRow("creditos sem duracao")
            << QByteArray(R"({"Introduction":{"IntroStart":1,"IntroEnd":2},"Credits":{"IntroStart":50,"IntroEnd":50}})")
            << QStringList{"Intro 1000-2000"};
        // Valid set to false drops the segment even though its times are usable. In the rows
        // without the key, the segment is accepted.
        QTest::newRow("invalido") << QByteArray(R"({"Introduction":{"Valid":false,"IntroStart":1,"IntroEnd":2}})")
                                  << QStringList{};
        QTest::newRow("sem fim") << QByteArray(R"({"Introduction":{"IntroStart":1}})") << QStringList{};
        QTest::newRow("vazio") << QByteArray("{}") << QStringList{};
        // A null Valid counts as missing, not as false, and a null Introduction does not stop the
        // credits from being read.
        QTest::newRow("nulos") << QByteArray(R"({"Introduction":null,"Credits":{"Start":5,"End":9,"Valid":null}})")
                               << QStringList{"Outro 5000-9000"};
        // 1e16 s is 1e19 ms, past the 64-bit limit, so the intro is dropped. The credits in the
        // same record are judged on their own and remain.
        QTest::newRow("segundos alem de 64 bits")
            << QByteArray(R"({"Introduction":{"IntroStart":1e16,"IntroEnd":2e16},"Credits":{"Start":5,"End":9}})")
            << QStringList{"Outro 5000-9000"};
        QTest::newRow("fim enorme") << QByteArray(R"({"Introduction":{"IntroStart":1,"IntroEnd":1e300}})") << QStringList{};
        // 10^13 s is 10^16 ms: it fits in milliseconds, not in microseconds.
        QTest::newRow("fim que nao cabe em microssegundos")
            << QByteArray(R"({"Credits":{"Start":0,"End":1e13}})") << QStringList{};
        // A huge negative start drops the segment; it is not raised to 0, which would mark the
        // first nine seconds as credits.
        QTest::newRow("inicio negativo enorme") << QByteArray(R"({"Credits":{"Start":-1e300,"End":9}})") << QStringList{};
    }
    void segmentosDoIntroSkipper()
    {
        QFETCH(QByteArray, registro);
        QFETCH(QStringList, esperados);
        QStringList lidos;
        // Converted back to milliseconds to keep the expected text short. The conversion
        // truncates, so the rounding seen in the first row was done by the reader.
        for (const JfSegment& s : JfSegment::fromIntroSkipper(objetoDe(registro.constData())))
            lidos.append(QStringLiteral("%1 %2-%3")
                             .arg(s.type)
                             .arg(std::chrono::duration_cast<std::chrono::milliseconds>(s.start).count())
                             .arg(std::chrono::duration_cast<std::chrono::milliseconds>(s.end).count()));
        QCOMPARE(lidos, esperados);
    }

    // The range includes its start and excludes its end, so two segments that touch do not both
    // claim the shared instant. The checks go one microsecond before each edge and then onto the
    // edge itself.
    void segmentoContem()
    {
        const JfSegment s{"Intro", 10s, 20s};
        QVERIFY(s.isIntro());
        QVERIFY(!s.contains(9999999us));
        QVERIFY(s.contains(10s));
        QVERIFY(s.contains(19999999us));
        QVERIFY(!s.contains(20s));
        QVERIFY(!(JfSegment{"Outro", 0s, 1s}.isIntro()));
    }

    void filmeDoServidorFalso()
    {
        // What the fake serves reads as the model expects it.
        const fakes::JellyfinFalso servidor;
        // The fake is asked by title for its id and then by id for the record, which goes through
        // the same reader as the rows above.
        const JfItem item = JfItem::fromJson(servidor.item(servidor.idDe(QStringLiteral("A Travessia"))));
        QCOMPARE(item.mediaSources.size(), 2);
        const JfVersion& hd = item.mediaSources[0];
        const JfVersion& uhd = item.mediaSources[1];
        QCOMPARE(hd.resolutionLabel(), QStringLiteral("1080p"));
        QCOMPARE(uhd.resolutionLabel(), QStringLiteral("4K"));
        // Order matters here: the first source is the 1080p copy and the second the 4K one, and
        // later checks rely on that.
        QCOMPARE(texto(hd.hdr), QStringLiteral("SDR"));
        QCOMPARE(texto(uhd.hdr), QStringLiteral("Dolby Vision"));
        QStringList audios, legendas;
        for (const JfTrack& t : uhd.audios)
            audios.append(t.rotulo);
        for (const JfTrack& t : uhd.legendas)
            legendas.append(t.rotulo);
        // Labels are compared in the order of the streams. The two Portuguese subtitles differ
        // only by the forced mark, which is what lets a person tell them apart.
        QCOMPARE(audios, (QStringList{"Português", "Inglês (Atmos)", "Espanhol"}));
        QCOMPARE(legendas, (QStringList{"Português (forçada)", "Português", "Inglês (para surdos)", "Japonês"}));
        // padraoDe is dereferenced directly; the comparison of audios above has already shown that
        // the list is not empty.
        QCOMPARE(texto(JfVersion::padraoDe(uhd.audios)->language), QStringLiteral("por"));
        QCOMPARE(item.cast.size(), 3);
        QVERIFY(item.tem4k());
        QVERIFY(item.isFavorite);
        // Asking for 4K among two copies has to return the id of the second one, linking the
        // heights in the fake's data with the choice rule.
        QCOMPARE(texto(item.versaoNaQualidade(true)), uhd.id);
        QCOMPARE(texto(item.lastPlayedDate), QStringLiteral("2024-05-17T21:04:33.123Z"));
        QVERIFY(item.resumePosition() == std::chrono::minutes(35));

        // The fake knows the collection by its full title with the star, while the item that is
        // read shows the name without it, so lookups need the original title.
        const JfItem colecao = JfItem::fromJson(servidor.item(servidor.idDe(QStringLiteral("★ Clássicos"))));
        QCOMPARE(colecao.name, QStringLiteral("Clássicos"));
    }
};

TELVIO_TESTE(QCoreApplication, TstModelo)
#include "tst_modelo.moc"
