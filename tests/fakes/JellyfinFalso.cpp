/*
 * Answers like a Jellyfin server from a catalogue held in memory. The constructor builds the
 * catalogue and then the routes; rotaJson records each handler in m_rotas and makes the HTTP
 * server pass matching requests to atender. A direct request and an entry of a batch go the same
 * way from there: atender picks a substitute or a route, executar checks token and user, and the
 * handler returns a RespostaJf. paraHttp turns that into an HTTP reply, while lote writes one JSON
 * line per entry. Handlers read items from m_itens and rely on m_ordem for insertion order;
 * adicionar fills both.
 */
#include "fakes/JellyfinFalso.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace telvio::fakes {
namespace {

// A tick is 100 nanoseconds, so a second has 10,000,000 and a minute 600,000,000. The LL suffixes
// keep the arithmetic in 64 bits: a film of 118 minutes is 70,800,000,000 ticks, far beyond a
// 32-bit int.
constexpr qint64 ticksPorMinuto = 60LL * 10000000LL;

// Ids that stay the same from run to run: 32 hex digits, as the server writes GUIDs.
QString guid(const QString& semente)
{
    // The seeds carry a prefix for the kind of thing, such as "filme:" or "capa:", so a film and
    // its poster get different ids from the same name. Code that needs an id again repeats the
    // seed, so changing one means changing it wherever it is used.
    return QString::fromLatin1(QCryptographicHash::hash(semente.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Milliseconds give three digits and the fixed "0000" brings the fraction to seven, as .NET writes
// it: 12:00:00.123 becomes 12:00:00.1230000Z. The width is constant and the zone is UTC, which is
// what lets other methods compare these dates as plain text.
QString dataJellyfin(const QDateTime& data)
{
    return data.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("0000Z");
}

// The codec follows from the height: 2160 gives hevc, 1080 and 800 give h264. VideoRange knows
// only SDR and HDR, so a faixa such as "DOVIWithHDR10" becomes HDR there and keeps its exact text
// in VideoRangeType.
QJsonObject fluxoVideo(int indice, int largura, int altura, const QString& faixa)
{
    return QJsonObject{{"Index", indice},        {"Type", "Video"},          {"Codec", altura >= 2000 ? "hevc" : "h264"},
                       {"Width", largura},       {"Height", altura},         {"VideoRange", faixa == "SDR" ? "SDR" : "HDR"},
                       {"VideoRangeType", faixa}, {"IsDefault", true},        {"IsForced", false},
                       {"IsExternal", false},    {"DisplayTitle", QStringLiteral("%1p %2").arg(altura).arg(faixa)}};
}

// An empty perfil means a stereo AAC track. Any other value makes it an eight-channel TrueHD
// track, and only then does the Profile key exist at all.
QJsonObject fluxoAudio(int indice, const QString& idioma, const QString& titulo, bool padrao, const QString& perfil = {})
{
    QJsonObject fluxo{{"Index", indice},       {"Type", "Audio"},    {"Codec", perfil.isEmpty() ? "aac" : "truehd"},
                      {"Language", idioma},    {"DisplayTitle", titulo}, {"IsDefault", padrao},
                      {"IsForced", false},     {"IsExternal", false}, {"Channels", perfil.isEmpty() ? 2 : 8}};
    if (!perfil.isEmpty())
        fluxo.insert("Profile", perfil);
    return fluxo;
}

// IsHearingImpaired is written only when true, so a reader has to take a missing key as false.
QJsonObject fluxoLegenda(int indice, const QString& idioma, const QString& titulo, bool forcada, bool surdos = false)
{
    QJsonObject fluxo{{"Index", indice},     {"Type", "Subtitle"},   {"Codec", "subrip"},
                      {"Language", idioma},  {"DisplayTitle", titulo}, {"IsDefault", false},
                      {"IsForced", forcada}, {"IsExternal", false},  {"IsTextSubtitleStream", true},
                      {"SupportsExternalStream", true}};
    if (surdos)
        fluxo.insert("IsHearingImpaired", true);
    return fluxo;
}

// The default audio index is fixed at 1, so fluxos must hold the video at index 0 and the default
// audio track at index 1. duracao is in ticks.
QJsonObject fonte(const QString& id, const QString& nome, const QString& caminho, qint64 tamanho, qint64 taxa,
                  qint64 duracao, QJsonArray fluxos)
{
    return QJsonObject{{"Protocol", "File"},        {"Id", id},
                       {"Path", caminho},            {"Type", "Default"},
                       {"Container", "mkv"},         {"Size", tamanho},
                       {"Name", nome},               {"RunTimeTicks", duracao},
                       {"SupportsDirectPlay", true}, {"SupportsDirectStream", true},
                       {"SupportsTranscoding", true}, {"Bitrate", taxa},
                       {"MediaStreams", fluxos},     {"DefaultAudioStreamIndex", 1}};
}

// The id comes from the name alone, so a person who appears in two titles has one id, and it is
// the same id that the Person items in the catalogue get. An empty papel or a missing photo leaves
// its key out instead of writing an empty text.
QJsonObject pessoa(const QString& nome, const QString& papel, const QString& tipo, bool foto)
{
    QJsonObject p{{"Name", nome}, {"Id", guid("pessoa:" + nome)}, {"Type", tipo}};
    if (!papel.isEmpty())
        p.insert("Role", papel);
    if (foto)
        p.insert("PrimaryImageTag", guid("foto:" + nome));
    return p;
}

// PlayCount follows visto and is either 0 or 1. Without ultimaVez there is no LastPlayedDate key;
// the sorts read that as an empty text, which comes before any date in ascending order.
QJsonObject dadosUsuario(const QString& id, qint64 posicao = 0, bool visto = false, bool favorito = false,
                         std::optional<QDateTime> ultimaVez = std::nullopt)
{
    QJsonObject dados{{"PlaybackPositionTicks", posicao}, {"PlayCount", visto ? 1 : 0}, {"IsFavorite", favorito},
                      {"Played", visto},                {"Key", id},                  {"ItemId", id}};
    if (ultimaVez)
        dados.insert("LastPlayedDate", dataJellyfin(*ultimaVez));
    return dados;
}

// Empty parts are dropped before trimming, so "Movie, Series," gives "Movie" and "Series". An
// empty parameter gives an empty list, which the filters take as no filter.
QStringList listaCsv(const QString& valor)
{
    QStringList partes;
    for (const QString& parte : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
        partes.append(parte.trimmed());
    return partes;
}

// A missing key, or a value that is not a text, gives an empty string. A comparison with a type
// name is then simply false, also for the empty object that stands for an unknown id.
QString textoDe(const QJsonObject& dto, const char* chave)
{
    return dto.value(QLatin1String(chave)).toString();
}

QSet<QString> camposPedidos(const PedidoRecebido& pedido)
{
    // Kept in a local because begin and end must come from the same list; two calls would give
    // iterators into two different temporaries.
    const QStringList lista = listaCsv(pedido.parametro(QStringLiteral("fields")));
    return QSet<QString>(lista.begin(), lista.end());
}

QByteArray bytesJson(const QJsonValue& valor)
{
    // A JSON document can only be an array or an object here, so a plain text or number given as
    // valor comes out as an empty object.
    const QJsonDocument documento = valor.isArray() ? QJsonDocument(valor.toArray()) : QJsonDocument(valor.toObject());
    return documento.toJson(QJsonDocument::Compact);
}

} // namespace

RespostaJf RespostaJf::ok(QJsonValue corpo)
{
    RespostaJf r;
    r.corpo = std::move(corpo);
    return r;
}

RespostaJf RespostaJf::vazia(int status)
{
    RespostaJf r;
    r.status = status;
    return r;
}

// paraHttp prefers texto over corpo, so a non-empty text decides the body. A batch line has no
// place for it and carries the status only.
RespostaJf RespostaJf::textoPuro(int status, const QByteArray& texto)
{
    RespostaJf r;
    r.status = status;
    r.texto = texto;
    r.tipo = "text/plain; charset=utf-8";
    return r;
}

// Follows the problem details form, which is why it has a content type of its own in place of the
// usual JSON one. The traceId is built from fixed seeds, 32 and then 16 hex digits, so two runs
// give identical replies. Inside a batch the body is dropped and only the 404 remains.
RespostaJf RespostaJf::naoEncontrado()
{
    RespostaJf r;
    r.status = 404;
    r.corpo = QJsonObject{{"type", "https://tools.ietf.org/html/rfc9110#section-15.5.5"},
                          {"title", "Not Found"},
                          {"status", 404},
                          {"traceId", "00-" + guid("rastro") + "-" + guid("trecho").left(16) + "-00"}};
    r.tipo = "application/problem+json; charset=utf-8";
    return r;
}

// m_idServidor is set in the initialiser list because montarCatalogo runs in the body and
// adicionar copies it into each item. The batch route goes straight to m_servidor and not through
// rotaJson: its reply is a stream of lines that a RespostaJf cannot describe, and lote itself
// checks no token, leaving that to executar for each entry.
JellyfinFalso::JellyfinFalso(QObject* parent) : QObject(parent), m_idServidor(guid("servidor"))
{
    m_tokens.insert(tokenPadrao(), usuarioPadrao());
    montarCatalogo();
    m_servidor.rota("POST", QStringLiteral("/telvio/lote"), [this](const PedidoRecebido& p) { return lote(p); });
    rotasDoCatalogo();
    rotasDeReproducao();
    rotasDeImagens();
}

bool JellyfinFalso::iniciar(quint16 porta)
{
    return m_servidor.iniciar(porta);
}

QString JellyfinFalso::usuarioPadrao()
{
    return guid(QStringLiteral("usuario:ana"));
}

QString JellyfinFalso::tokenPadrao()
{
    return guid(QStringLiteral("token:inicial"));
}

// Accepting a token again moves it to the new user, since the table holds one user per token.
void JellyfinFalso::aceitarToken(const QString& token, const QString& usuario)
{
    m_tokens.insert(token, usuario);
}

// The token is looked up anew for each request, so the next one that carries it gets 401 on routes
// that need a token.
void JellyfinFalso::revogarToken(const QString& token)
{
    m_tokens.remove(token);
}

// This drops the default token from the constructor too; aceitarToken has to be called before such
// routes answer again.
void JellyfinFalso::revogarTodos()
{
    m_tokens.clear();
}

// Only the path is tested, so requests of any method are included as long as they are not batch
// posts. The entries inside a batch never appear here, because they reach atender without passing
// through the HTTP server; they are kept in m_lotes.
QList<PedidoRecebido> JellyfinFalso::leiturasDiretas() const
{
    QList<PedidoRecebido> diretas;
    for (const PedidoRecebido& p : m_servidor.pedidos()) {
        if (p.caminho != QLatin1String("/telvio/lote"))
            diretas.append(p);
    }
    return diretas;
}

// Both records are cleared together, so that batches and direct requests are counted from the same
// moment.
void JellyfinFalso::limparRegistros()
{
    m_lotes.clear();
    m_servidor.limparPedidos();
}

// Names are not unique and the first item added wins. "O Farol" exists twice, and this gives the
// 1080p copy because it is added before the 4K one. An unknown name gives an empty string.
QString JellyfinFalso::idDe(const QString& nome) const
{
    for (const QString& id : m_ordem) {
        if (textoDe(m_itens[id].dto, "Name") == nome)
            return id;
    }
    return {};
}

// An unknown id gives an empty object, since value falls back to a default ItemFalso.
QJsonObject JellyfinFalso::item(const QString& id) const
{
    return m_itens.value(id).dto;
}

// The pattern is registered twice on purpose: m_rotas serves lookups by atender, and m_servidor
// gets the same pattern for direct HTTP. The HTTP lambda does not call tratar itself but goes back
// through atender, so substitutes and the token check apply equally to direct requests and batch
// entries.
void JellyfinFalso::rotaJson(const QByteArray& metodo, const QString& padrao, TratadorJf tratar, bool exigeToken)
{
    m_rotas.adicionar(metodo, padrao, {std::move(tratar), exigeToken});
    m_servidor.rota(metodo, padrao, [this](const PedidoRecebido& p) { return paraHttp(atender(p)); });
}

// Sources are tried in a fixed order: the Authorization header, the ApiKey parameter, and then,
// only with legadoAceito, X-Emby-Authorization, X-Emby-Token, X-MediaBrowser-Token and api_key.
// The first token found decides. A revoked token in Authorization therefore fails the request even
// when ApiKey holds a good one, while a header with no Token field lets the search go on.
std::optional<QString> JellyfinFalso::usuarioDoPedido(const PedidoRecebido& pedido) const
{
    // The start, a space or a comma must come before Token, so a field such as XToken="a" does not
    // match. From MediaBrowser Client="x", Token="abc" the capture is abc. Token="" also matches
    // and counts as a token found, with empty text.
    static const QRegularExpression campoToken(QStringLiteral(R"re((?:^|[\s,])Token="([^"]*)")re"));
    std::optional<QString> token;
    const auto tokenDoEsquema = [&](const QByteArray& valor, bool aceitaEmby) -> std::optional<QString> {
        const QString texto = QString::fromUtf8(valor).trimmed();
        const bool mediaBrowser = texto.startsWith(QLatin1String("MediaBrowser "));
        const bool emby = texto.startsWith(QLatin1String("Emby "));
        // The MediaBrowser scheme is accepted in either header, while Emby needs the caller's
        // consent. For Authorization that consent is legadoAceito; for X-Emby-Authorization it is
        // a plain true, because that branch is reached only in legacy mode.
        if (!mediaBrowser && !(emby && aceitaEmby))
            return std::nullopt;
        const auto achado = campoToken.match(texto);
        return achado.hasMatch() ? std::optional<QString>(achado.captured(1)) : std::nullopt;
    };

    if (const QByteArray autorizacao = pedido.cabecalho("Authorization"); !autorizacao.isEmpty())
        token = tokenDoEsquema(autorizacao, legadoAceito);
    if (!token && pedido.temParametro(QStringLiteral("ApiKey")))
        token = pedido.parametro(QStringLiteral("ApiKey"));
    if (!token && legadoAceito) {
        if (const QByteArray emby = pedido.cabecalho("X-Emby-Authorization"); !emby.isEmpty())
            token = tokenDoEsquema(emby, true);
        if (!token && !pedido.cabecalho("X-Emby-Token").isEmpty())
            token = QString::fromUtf8(pedido.cabecalho("X-Emby-Token"));
        if (!token && !pedido.cabecalho("X-MediaBrowser-Token").isEmpty())
            token = QString::fromUtf8(pedido.cabecalho("X-MediaBrowser-Token"));
        if (!token && pedido.temParametro(QStringLiteral("api_key")))
            token = pedido.parametro(QStringLiteral("api_key"));
    }
    if (!token || !m_tokens.contains(*token))
        return std::nullopt;
    return m_tokens.value(*token);
}

// Applies to GET only and adds nothing to m_servidor. Over direct HTTP a substitute is therefore
// reached only where an existing route already leads to atender, whereas the path of a batch entry
// goes to atender whatever it is.
void JellyfinFalso::substituir(const QString& padrao, TratadorJf tratar)
{
    m_substituicoes.adicionarNaFrente("GET", padrao, std::move(tratar));
}

void JellyfinFalso::limparSubstituicoes()
{
    m_substituicoes.limpar();
}

// The request is taken by value, so the route lookup works on a copy and the one lote has recorded
// stays as it was. Substitutes are looked up first, which is how they hide the regular route
// without removing it.
RespostaJf JellyfinFalso::atender(PedidoRecebido pedido)
{
    // The true makes a substitute need a token, even when the route it hides was registered
    // without that need.
    if (const TratadorJf* substituto = m_substituicoes.achar(pedido))
        return executar({*substituto, true}, pedido);
    if (const RotaJf* rota = m_rotas.achar(pedido))
        return executar(*rota, pedido);
    return RespostaJf::naoEncontrado();
}

// The order of the checks decides the status: a missing or unknown token gives 401 before the user
// ids are looked at, and a user id that is not the token's own gives 403. On a route that needs no
// token neither check applies, and the handler gets an empty user when none was recognised.
RespostaJf JellyfinFalso::executar(const RotaJf& rota, const PedidoRecebido& pedido)
{
    const std::optional<QString> usuario = usuarioDoPedido(pedido);
    if (rota.exigeToken && !usuario)
        return RespostaJf::vazia(401);
    // Another user's id needs an administrator; this user is none.
    const QString naConsulta = pedido.parametro(QStringLiteral("userId"));
    // An absent userId is accepted and means the token's own user. The comparison is exact, so the
    // id must be written as guid writes it, in lower case and without dashes.
    const bool outroNaConsulta = !naConsulta.isEmpty() && naConsulta != usuario.value_or(QString());
    // Relies on the first capture of a pattern under /Users/ being the user id. A new pattern
    // there that captures something else first would answer 403.
    const bool outroNoCaminho = pedido.caminho.startsWith(QLatin1String("/Users/")) && !pedido.capturas.isEmpty()
        && pedido.capturas.first() != usuario.value_or(QString());
    if (rota.exigeToken && (outroNaConsulta || outroNoCaminho))
        return RespostaJf::textoPuro(403, "Forbidden");
    return rota.tratar(pedido, usuario.value_or(QString()));
}

// Three cases in order: a plain text, no body at all for an undefined corpo, and JSON. A type set
// by the handler, such as the one in naoEncontrado, replaces the default JSON type.
RespostaFalsa JellyfinFalso::paraHttp(const RespostaJf& resposta) const
{
    RespostaFalsa http;
    if (!resposta.texto.isEmpty())
        http = RespostaFalsa::texto(resposta.texto, resposta.status, resposta.tipo);
    else if (resposta.corpo.isUndefined())
        http = RespostaFalsa::vazia(resposta.status);
    else
        http = RespostaFalsa::texto(bytesJson(resposta.corpo), resposta.status,
                                    resposta.tipo.isEmpty() ? QByteArray("application/json; charset=utf-8") : resposta.tipo);
    // Set after the branches, because each of them replaces the whole http object and would lose a
    // delay set earlier.
    http.atrasoMs = latenciaMs;
    return http;
}

// Takes an object whose "pedidos" array holds entries with id, path and query, and answers with
// newline-delimited JSON, one object per entry. The entries are all run through atender, in the
// order given, before a fault is applied. Requests whose reply is then cut, stalled or refused
// have still been handled and recorded in m_lotes.
RespostaFalsa JellyfinFalso::lote(const PedidoRecebido& pedido)
{
    const FalhasLote& falhas = falhasLote;
    const QJsonDocument documento = QJsonDocument::fromJson(pedido.corpo);
    const QJsonValue lista = documento.object().value(QStringLiteral("pedidos"));
    // A malformed batch leaves here with 400 and is not recorded in m_lotes. An empty array is
    // well formed and goes on.
    if (!documento.isObject() || !lista.isArray()) {
        RespostaFalsa ruim = RespostaFalsa::texto("pedidos ausentes", 400);
        ruim.atrasoMs = latenciaMs;
        return ruim;
    }

    QList<PedidoRecebido> internos;
    QStringList linhas;
    for (const QJsonValue& elemento : lista.toArray()) {
        const QJsonObject entrada = elemento.toObject();
        PedidoRecebido interno;
        interno.metodo = "GET";
        interno.caminho = entrada.value(QStringLiteral("path")).toString();
        interno.caminhoBruto = interno.caminho.toUtf8();
        // The entry inherits the headers of the outer request, and with them its token. Each entry
        // is then checked by executar on its own, so a bad token gives status 401 in every line
        // for a protected route and not for the batch as a whole.
        interno.cabecalhos = pedido.cabecalhos;
        const QJsonObject query = entrada.value(QStringLiteral("query")).toObject();
        // Only texts survive toString: "limit": "5" arrives as 5, but a JSON number 5 arrives as
        // an empty value, which the handlers take as no limit given.
        for (auto it = query.begin(); it != query.end(); ++it)
            interno.consulta.append({it.key(), it.value().toString()});
        internos.append(interno);

        const RespostaJf resposta = atender(interno);
        // The id is echoed with the type it came in, since it is the client's only means of
        // matching a line to its request when the order changes. A status other than 200 comes
        // without a body key.
        QJsonObject linha{{"id", entrada.value(QStringLiteral("id"))}, {"status", resposta.status}};
        if (resposta.status == 200 && !resposta.corpo.isUndefined())
            linha.insert("body", resposta.corpo);
        linhas.append(QString::fromUtf8(QJsonDocument(linha).toJson(QJsonDocument::Compact)));
    }
    // One element per batch, so the size of m_lotes is the number of well-formed batches and each
    // element lists what that batch asked for.
    m_lotes.append(internos);

    if (falhas.foraDeOrdem)
        std::reverse(linhas.begin(), linhas.end());
    // The index counts lines as they will be sent, after any reversal. With three entries,
    // foraDeOrdem and index 0, the line cut in half is the one of the third entry. The newline is
    // added later, so the broken text still ends its own line and the lines after it remain
    // readable. An index out of range breaks nothing.
    if (falhas.linhaQuebradaEm >= 0 && falhas.linhaQuebradaEm < linhas.size()) {
        QString& quebrada = linhas[falhas.linhaQuebradaEm];
        quebrada = quebrada.left(quebrada.size() / 2);
    }

    RespostaFalsa http;
    http.atrasoMs = latenciaMs;
    // Silence wins over a bad status, and a bad status wins over the streaming faults further
    // down, so setting several at once shows only the first.
    if (falhas.semResposta) {
        http.semResposta = true;
        return http;
    }
    if (falhas.status != 200) {
        http = RespostaFalsa::texto("falha no lote", falhas.status);
        // The delay has to be set again, because the line above replaced the whole reply.
        http.atrasoMs = latenciaMs;
        return http;
    }
    http.cabecalhos.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-ndjson; charset=utf-8")});
    // enviar is how many lines go out. Of the three ways to end early only the first that is set
    // counts: stopping before any line, stopping after some, cutting after some. With five lines
    // and pararDepoisDe at 2, two are sent before the stall; a count above five is held to five.
    // Zero is a valid count, and a negative one turns the fault off.
    qsizetype enviar = linhas.size();
    if (falhas.pararAntesDaPrimeiraLinha) {
        enviar = 0;
        http.fim = RespostaFalsa::Fim::Parar;
    } else if (falhas.pararDepoisDe >= 0) {
        enviar = std::min<qsizetype>(enviar, falhas.pararDepoisDe);
        http.fim = RespostaFalsa::Fim::Parar;
    } else if (falhas.cortarDepoisDe >= 0) {
        enviar = std::min<qsizetype>(enviar, falhas.cortarDepoisDe);
        http.fim = RespostaFalsa::Fim::Cortar;
    }
    // The first line has no delay of its own beyond atrasoMs of the reply. With three lines and
    // 100 ms between them, the delays are 0, 100 and 100.
    for (qsizetype i = 0; i < enviar; ++i)
        http.pedacos.push_back({linhas[i].toUtf8() + '\n', i == 0 ? 0 : falhas.atrasoEntreLinhasMs});
    // Streamed answers are chunked; a stall or a cut must not look like a whole body.
    if (http.pedacos.size() == 1 && http.fim == RespostaFalsa::Fim::Normal)
        http.pedacos.push_back({QByteArray(), 0});
    return http;
}

// Completes a DTO and files it in three places: m_itens by id, m_ordem by age of insertion, and
// the parent's filhos. dto must carry its Id. Each id should be added once, since a second call
// would replace the item but list the id twice. An empty pai makes an item at the top, as
// libraries and people are.
QString JellyfinFalso::adicionar(const QString& pai, QJsonObject dto, const QDateTime& criado)
{
    const QString id = dto.value("Id").toString();
    dto.insert("ServerId", m_idServidor);
    dto.insert("DateCreated", dataJellyfin(criado));
    if (!pai.isEmpty())
        dto.insert("ParentId", pai);
    // Most items come without user data and count as never played. Those that bring their own keep
    // it.
    if (!dto.contains("UserData"))
        dto.insert("UserData", dadosUsuario(id));
    ItemFalso item;
    item.dto = dto;
    item.pai = pai;
    item.criado = criado;
    // The ids of the people are pulled out once here, so the personIds filter in itens need not
    // read the People array for each request.
    for (const QJsonValue& p : dto.value("People").toArray())
        item.pessoas.append(p.toObject().value("Id").toString());
    m_itens.insert(id, item);
    m_ordem.append(id);
    // The parent has to be added first. Otherwise this line would create an empty entry for it,
    // and adding the parent later would replace that entry and lose the child.
    if (!pai.isEmpty())
        m_itens[pai].filhos.append(id);
    return id;
}

void JellyfinFalso::montarCatalogo()
{
    // The 123 milliseconds make the fraction of the creation dates other than zero, so a client's
    // date parsing is exercised. Items are placed at day offsets from here, and those offsets
    // decide the order in ultimos.
    const QDateTime base(QDate(2024, 3, 1), QTime(12, 0, 0, 123), Qt::UTC);
    // The type CollectionFolder is what marks a library: the Views route and an unfiltered,
    // non-recursive itens request both select on it.
    const auto biblioteca = [&](const QString& nome, const QString& tipo) {
        return adicionar({}, QJsonObject{{"Name", nome}, {"Id", guid("biblioteca:" + nome)}, {"Type", "CollectionFolder"},
                                          {"CollectionType", tipo}, {"IsFolder", true},
                                          {"ImageTags", QJsonObject{{"Primary", guid("capa:" + nome)}}}},
                         base);
    };
    const QString filmes = biblioteca("Filmes", "movies");
    const QString series = biblioteca("Séries", "tvshows");
    const QString colecoes = biblioteca("Coleções", "boxsets");

    // A film with two versions of the video: 1080p SDR and 4K Dolby Vision.
    const QString travessia = guid("filme:A Travessia");
    const qint64 duracaoTravessia = 118 * ticksPorMinuto;
    // The indexes run from 1 to 7 because each version puts its own video stream at 0. Both
    // versions thus number the same tracks alike, and an index chosen in one is valid in the
    // other.
    const QJsonArray faixasComuns{
        fluxoAudio(1, "por", "Português - AAC - Estéreo - Padrão", true),
        fluxoAudio(2, "eng", "English - Dolby TrueHD + Dolby Atmos - 7.1", false, "Dolby TrueHD + Dolby Atmos"),
        fluxoAudio(3, "spa", "Español - AAC - Estéreo", false),
        fluxoLegenda(4, "por", "Português - Forçada", true),
        fluxoLegenda(5, "por", "Português", false),
        fluxoLegenda(6, "eng", "English - SDH", false, true),
        fluxoLegenda(7, "jpn", "日本語", false),
    };
    QJsonArray fluxos1080{fluxoVideo(0, 1920, 800, "SDR")};
    QJsonArray fluxos4k{fluxoVideo(0, 3840, 2160, "DOVIWithHDR10")};
    for (const QJsonValue& f : faixasComuns) {
        fluxos1080.append(f);
        fluxos4k.append(f);
    }
    const QJsonArray pessoasTravessia{pessoa("Ana Souza", "Marina", "Actor", true),
                                      pessoa("Bruno Lima", "Tomás", "Actor", true),
                                      pessoa("Carla Dias", "Helena", "Actor", false),
                                      pessoa("Diego Rocha", "", "Director", true)};
    // The first source shares the id of the item, while the 4K source has an id that belongs to no
    // item. SortName leaves the article out, so the film sorts under T. It is a favourite stopped
    // at minute 35, which is 21,000,000,000 ticks, and not marked as played, so it shows up among
    // the titles to resume.
    adicionar(filmes,
              QJsonObject{{"Name", "A Travessia"},
                          {"OriginalTitle", "A Travessia"},
                          {"Id", travessia},
                          {"Type", "Movie"},
                          {"MediaType", "Video"},
                          {"IsFolder", false},
                          {"SortName", "travessia"},
                          {"Overview", "Duas irmãs atravessam o sertão atrás do pai desaparecido."},
                          {"ProductionYear", 2021},
                          {"PremiereDate", "2021-08-12T00:00:00.0000000Z"},
                          {"OfficialRating", "14"},
                          {"CommunityRating", 7.8},
                          {"RunTimeTicks", duracaoTravessia},
                          {"Genres", QJsonArray{"Drama", "Aventura"}},
                          {"ProviderIds", QJsonObject{{"Tmdb", "550123"}, {"Imdb", "tt9912345"}}},
                          {"Path", "/midia/filmes/A Travessia (2021)/A Travessia (2021) - 1080p.mkv"},
                          {"MediaSourceCount", 2},
                          {"MediaSources",
                           QJsonArray{fonte(travessia, "1080p", "/midia/filmes/A Travessia (2021)/A Travessia (2021) - 1080p.mkv",
                                            6400000000LL, 7200000, duracaoTravessia, fluxos1080),
                                      fonte(guid("fonte:A Travessia 4K"), "2160p",
                                            "/midia/filmes/A Travessia (2021)/A Travessia (2021) - 2160p.mkv", 38000000000LL,
                                            42000000, duracaoTravessia, fluxos4k)}},
                          {"People", pessoasTravessia},
                          {"ImageTags", QJsonObject{{"Primary", guid("capa:A Travessia")}, {"Logo", guid("logo:A Travessia")}}},
                          {"BackdropImageTags", QJsonArray{guid("fundo:A Travessia")}},
                          {"UserData", dadosUsuario(travessia, 35 * ticksPorMinuto, false, true,
                                                    QDateTime(QDate(2024, 5, 17), QTime(21, 4, 33, 123), Qt::UTC))}},
              base.addDays(10));
    // The credits run from minute 112 to the end at 118. Segments are filed under the item id, not
    // under the id of a source.
    m_segmentos.insert(travessia, {QJsonObject{{"Id", guid("seg:travessia:outro")},
                                               {"ItemId", travessia},
                                               {"Type", "Outro"},
                                               {"StartTicks", 112 * ticksPorMinuto},
                                               {"EndTicks", duracaoTravessia}}});

    // The same film twice in the library, once in 4K: two items, one title.
    const auto farol = [&](const QString& sufixo, const QString& caminho, int largura, int altura, int dias) {
        // The suffix goes into the ids, while name, year and Tmdb number stay the same for both
        // copies, so a client can tell that they are one film. With an empty suffix the seed is
        // "filme:O Farol", which the collection below repeats to find this copy.
        const QString id = guid("filme:O Farol" + sufixo);
        const qint64 duracao = 96 * ticksPorMinuto;
        adicionar(filmes,
                  QJsonObject{{"Name", "O Farol"},
                              {"Id", id},
                              {"Type", "Movie"},
                              {"MediaType", "Video"},
                              {"IsFolder", false},
                              {"SortName", "farol"},
                              {"Overview", "Um faroleiro e o último inverno da ilha."},
                              {"ProductionYear", 2019},
                              {"CommunityRating", 6.9},
                              {"RunTimeTicks", duracao},
                              {"Genres", QJsonArray{"Suspense"}},
                              {"ProviderIds", QJsonObject{{"Tmdb", "77001"}}},
                              {"Path", caminho},
                              {"MediaSourceCount", 1},
                              {"MediaSources", QJsonArray{fonte(id, sufixo.isEmpty() ? "1080p" : "2160p", caminho, 4000000000LL,
                                                                 6000000, duracao,
                                                                 QJsonArray{fluxoVideo(0, largura, altura, "SDR"),
                                                                            fluxoAudio(1, "por", "Português", true)})}},
                              {"People", QJsonArray{pessoa("Bruno Lima", "O faroleiro", "Actor", true)}},
                              {"ImageTags", QJsonObject{{"Primary", guid("capa:O Farol" + sufixo)}}}},
                  base.addDays(dias));
        return id;
    };
    farol("", "/midia/filmes/O Farol (2019)/O Farol (2019).mkv", 1920, 1080, 20);
    farol(" 4K", "/midia/filmes 4K/O Farol (2019)/O Farol (2019) 4K.mkv", 3840, 2160, 21);

    // Two more films, so the film rows hold the three titles a carousel needs.
    const auto filmeSimples = [&](const QString& nome, const QString& sinopse, int ano, int minutos, int dias) {
        // These films have no rating, people or provider ids, so they also show what a client
        // makes of missing fields. Each %1 and %2 in the path is filled at both places, giving
        // "/midia/filmes/Maré Baixa (2021)/Maré Baixa (2021).mkv".
        const QString id = guid("filme:" + nome);
        const qint64 duracao = minutos * ticksPorMinuto;
        const QString caminho = QStringLiteral("/midia/filmes/%1 (%2)/%1 (%2).mkv").arg(nome).arg(ano);
        adicionar(filmes,
                  QJsonObject{{"Name", nome},
                              {"Id", id},
                              {"Type", "Movie"},
                              {"MediaType", "Video"},
                              {"IsFolder", false},
                              {"SortName", nome.toLower()},
                              {"Overview", sinopse},
                              {"ProductionYear", ano},
                              {"RunTimeTicks", duracao},
                              {"Genres", QJsonArray{"Drama"}},
                              {"Path", caminho},
                              {"MediaSourceCount", 1},
                              {"MediaSources", QJsonArray{fonte(id, "1080p", caminho, 3000000000LL, 5000000, duracao,
                                                                 QJsonArray{fluxoVideo(0, 1920, 1080, "SDR"),
                                                                            fluxoAudio(1, "por", "Português", true)})}},
                              {"ImageTags", QJsonObject{{"Primary", guid("capa:" + nome)}}},
                              {"BackdropImageTags", QJsonArray{guid("fundo:" + nome)}}},
                  base.addDays(dias));
    };
    filmeSimples(QStringLiteral("Maré Baixa"), QStringLiteral("Um pescador e a última temporada do cerco."), 2021, 104, 22);
    filmeSimples(QStringLiteral("Cidade Vazia"), QStringLiteral("Uma noite de apagão em São Paulo."), 2019, 89, 23);

    // A series with two seasons.
    const QString terra = guid("serie:Terra Alta");
    // The Tmdb id is a JSON number here and a text in the films, so a client that reads this
    // catalogue has to cope with both.
    adicionar(series,
              QJsonObject{{"Name", "Terra Alta"},
                          {"Id", terra},
                          {"Type", "Series"},
                          {"IsFolder", true},
                          {"SortName", "terra alta"},
                          {"Overview", "Uma família de cafeicultores e a geada de 1975."},
                          {"ProductionYear", 2022},
                          {"CommunityRating", 8.4},
                          {"Status", "Ended"},
                          {"Genres", QJsonArray{"Drama"}},
                          {"ProviderIds", QJsonObject{{"Tmdb", 99123}}},
                          {"Path", "/midia/series/Terra Alta"},
                          {"People", QJsonArray{pessoa("Ana Souza", "Lúcia", "Actor", true)}},
                          {"ImageTags", QJsonObject{{"Primary", guid("capa:Terra Alta")}}},
                          {"BackdropImageTags", QJsonArray{guid("fundo:Terra Alta")}}},
              base.addDays(30));
    // Indexed by season number minus one: three episodes in the first season and two in the
    // second. The array must have as many entries as the loop has seasons.
    const int episodiosPorTemporada[] = {3, 2};
    for (int t = 1; t <= 2; ++t) {
        const QString temporada = guid(QStringLiteral("temporada:Terra Alta:%1").arg(t));
        // The season is added before its episodes, as adicionar needs the parent in place, and
        // season 1 before season 2. That order is the one in which descendentes later lists the
        // episodes.
        adicionar(terra,
                  QJsonObject{{"Name", QStringLiteral("Temporada %1").arg(t)},
                              {"Id", temporada},
                              {"Type", "Season"},
                              {"IsFolder", true},
                              {"IndexNumber", t},
                              {"SeriesId", terra},
                              {"SeriesName", "Terra Alta"},
                              {"SeriesPrimaryImageTag", guid("capa:Terra Alta")},
                              {"ImageTags", QJsonObject{{"Primary", guid(QStringLiteral("capa:temporada %1").arg(t))}}}},
                  base.addDays(30 + t));
        for (int e = 1; e <= episodiosPorTemporada[t - 1]; ++e) {
            const QString episodio = guid(QStringLiteral("episodio:Terra Alta:%1:%2").arg(t).arg(e));
            const qint64 duracao = 52 * ticksPorMinuto;
            // Season and episode are padded to two digits, so episode 2 of season 1 is
            // "/midia/series/Terra Alta/Temporada 1/S01E02.mkv".
            const QString caminho = QStringLiteral("/midia/series/Terra Alta/Temporada %1/S%2E%3.mkv")
                                        .arg(t)
                                        .arg(t, 2, 10, QLatin1Char('0'))
                                        .arg(e, 2, 10, QLatin1Char('0'));
            // Only two episodes have a history: the first is played to the end, and the second is
            // stopped at minute 12 of 52. The second is therefore both the next episode and one to
            // resume, and the other three are untouched.
            const bool visto = t == 1 && e == 1;
            const qint64 posicao = (t == 1 && e == 2) ? 12 * ticksPorMinuto : 0;
            // The creation day is 40 + 5t + e, which gives 46 to 48 for the first season and 51 to
            // 52 for the second. No two episodes share a day, so the newest one is never a tie.
            adicionar(temporada,
                      QJsonObject{{"Name", QStringLiteral("Episódio %1").arg(e)},
                                  {"Id", episodio},
                                  {"Type", "Episode"},
                                  {"MediaType", "Video"},
                                  {"IsFolder", false},
                                  {"IndexNumber", e},
                                  {"ParentIndexNumber", t},
                                  {"SeriesId", terra},
                                  {"SeriesName", "Terra Alta"},
                                  {"SeriesPrimaryImageTag", guid("capa:Terra Alta")},
                                  {"SeasonId", temporada},
                                  {"SeasonName", QStringLiteral("Temporada %1").arg(t)},
                                  {"RunTimeTicks", duracao},
                                  {"Overview", QStringLiteral("Capítulo %1 da temporada %2.").arg(e).arg(t)},
                                  {"Path", caminho},
                                  {"MediaSourceCount", 1},
                                  {"MediaSources",
                                   QJsonArray{fonte(episodio, "1080p", caminho, 1500000000LL, 4000000, duracao,
                                                    QJsonArray{fluxoVideo(0, 1920, 1080, "HDR10"),
                                                               fluxoAudio(1, "por", "Português", true),
                                                               fluxoAudio(2, "eng", "English", false),
                                                               fluxoLegenda(3, "por", "Português", false)})}},
                                  {"ImageTags", QJsonObject{{"Primary", guid("capa:" + episodio)}}},
                                  {"UserData", dadosUsuario(episodio, posicao, visto, false,
                                                            visto || posicao > 0
                                                                ? std::optional(base.addDays(60 + e))
                                                                : std::nullopt)}},
                      base.addDays(40 + t * 5 + e));
            // The opening runs from second 30 to second 90, and the credits from minute 50 to the
            // end at 52.
            m_segmentos.insert(episodio,
                               {QJsonObject{{"Id", guid("seg:intro:" + episodio)},
                                            {"ItemId", episodio},
                                            {"Type", "Intro"},
                                            {"StartTicks", 30LL * 10000000LL},
                                            {"EndTicks", 90LL * 10000000LL}},
                                QJsonObject{{"Id", guid("seg:outro:" + episodio)},
                                            {"ItemId", episodio},
                                            {"Type", "Outro"},
                                            {"StartTicks", 50 * ticksPorMinuto},
                                            {"EndTicks", duracao}}});
        }
    }

    // A collection of films; its own name starts with a symbol.
    const QString classicos = adicionar(colecoes,
                                        QJsonObject{{"Name", "★ Clássicos"},
                                                    {"Id", guid("colecao:Clássicos")},
                                                    {"Type", "BoxSet"},
                                                    {"IsFolder", true},
                                                    {"ProviderIds", QJsonObject{{"TelvioLib", filmes}}},
                                                    {"ImageTags", QJsonObject{{"Primary", guid("capa:Clássicos")}}}},
                                        base.addDays(50));
    // The children are set by hand because both films already belong to the film library. Adding
    // them again would list them twice and change their ParentId. Only the 1080p copy of O Farol
    // is in the collection.
    m_itens[classicos].filhos = {travessia, guid("filme:O Farol")};

    // People are items of their own.
    for (const QString& nome : {QStringLiteral("Ana Souza"), QStringLiteral("Bruno Lima"), QStringLiteral("Carla Dias"),
                                QStringLiteral("Diego Rocha")}) {
        // The seed matches the one in pessoa, so the ids in a film's People lead to these items.
        // Carla Dias has no image here, just as she has no photo tag in the film.
        QJsonObject dto{{"Name", nome}, {"Id", guid("pessoa:" + nome)}, {"Type", "Person"}, {"IsFolder", false}};
        if (nome != QLatin1String("Carla Dias"))
            dto.insert("ImageTags", QJsonObject{{"Primary", guid("foto:" + nome)}});
        adicionar({}, dto, base);
    }
}

// Makes a collection of any size, bibliotecas times filmes, with items that are deliberately thin:
// no sources, overview or people. Ids come from the names, so a second call on the same server
// would list the same ids again.
void JellyfinFalso::adicionarAcervo(int bibliotecas, int filmes)
{
    const QDateTime base(QDate(2023, 1, 1), QTime(9, 0, 0, 789), Qt::UTC);
    for (int b = 1; b <= bibliotecas; ++b) {
        const QString nomeBiblioteca = QStringLiteral("Acervo %1").arg(b);
        const QString biblioteca = adicionar({}, QJsonObject{{"Name", nomeBiblioteca}, {"Id", guid("biblioteca:" + nomeBiblioteca)},
                                                             {"Type", "CollectionFolder"}, {"CollectionType", "movies"},
                                                             {"IsFolder", true}},
                                             base);
        // The values are spread by formula so that sorts and filters have something to work on.
        // Film 31 gets the year 1991, 111 minutes, a premiere on 2022-12-01 and a creation date of
        // 2023-02-01. Higher numbers are newer in the library but have older premieres.
        for (int f = 1; f <= filmes; ++f) {
            const QString nome = QStringLiteral("Filme %1.%2").arg(b).arg(f);
            adicionar(biblioteca,
                      QJsonObject{{"Name", nome},
                                  {"Id", guid("filme:" + nome)},
                                  {"Type", "Movie"},
                                  {"MediaType", "Video"},
                                  {"IsFolder", false},
                                  {"ProductionYear", 1990 + f % 30},
                                  {"PremiereDate", dataJellyfin(base.addDays(-f))},
                                  {"RunTimeTicks", (80 + f % 60) * ticksPorMinuto},
                                  {"ImageTags", QJsonObject{{"Primary", guid("capa:" + nome)}}}},
                      base.addDays(f));
        }
    }
}

// Adds a library of type tvshows that holds both series and films, with one series present as two
// items, in HD and in 4K. It needs nothing from the base catalogue, but should run once per
// server, because its ids are fixed.
void JellyfinFalso::adicionarAnimes()
{
    const QDateTime base(QDate(2024, 6, 1), QTime(12, 0, 0, 456), Qt::UTC);
    const QString animes = adicionar({}, QJsonObject{{"Name", "Animes"}, {"Id", guid("biblioteca:Animes")},
                                                      {"Type", "CollectionFolder"}, {"CollectionType", "tvshows"},
                                                      {"IsFolder", true},
                                                      {"ImageTags", QJsonObject{{"Primary", guid("capa:Animes")}}}},
                                     base);
    const QJsonObject icaro = pessoa("Ícaro Nunes", "Kaito", "Actor", true);
    const auto episodio = [&](const QString& serie, const QString& nomeSerie, const QString& temporada, int t,
                              std::optional<int> e, const QString& nome, bool quatroK, int dias) {
        // The name is part of the seed because one episode has no number. The quality is there
        // too, as 1 or 0, since the HD series holds episode 2 in both qualities under the same
        // name and season.
        const QString id = guid(QStringLiteral("episodio:%1:%2:%3:%4").arg(nomeSerie).arg(t).arg(nome).arg(quatroK));
        const qint64 duracao = 24 * ticksPorMinuto;
        // For the 4K series this gives "/midia/animes 4K/Céu de Vidro 4K/T1/Episódio 2 4K.mkv".
        // nomeSerie carries the suffix and is used in ids and paths, while SeriesName in the DTO
        // is the same for both copies.
        const QString caminho = QStringLiteral("/midia/%1/%2/T%3/%4%5.mkv")
                                    .arg(quatroK ? "animes 4K" : "animes", nomeSerie)
                                    .arg(t)
                                    .arg(nome, quatroK ? " 4K" : "");
        QJsonObject dto{{"Name", nome},
                        {"Id", id},
                        {"Type", "Episode"},
                        {"MediaType", "Video"},
                        {"IsFolder", false},
                        {"ParentIndexNumber", t},
                        {"SeriesId", serie},
                        {"SeriesName", "Céu de Vidro"},
                        {"SeasonId", temporada},
                        {"RunTimeTicks", duracao},
                        {"Overview", QStringLiteral("%1 de Céu de Vidro.").arg(nome)},
                        {"Path", caminho},
                        {"MediaSourceCount", 1},
                        {"MediaSources",
                         QJsonArray{fonte(id, quatroK ? "2160p" : "1080p", caminho, 900000000LL, quatroK ? 18000000 : 5000000,
                                          duracao,
                                          QJsonArray{fluxoVideo(0, quatroK ? 3840 : 1920, quatroK ? 2160 : 1080, "SDR"),
                                                     fluxoAudio(1, "jpn", "日本語", true),
                                                     fluxoAudio(2, "por", "Português", false),
                                                     fluxoLegenda(3, "por", "Português", false)})}}};
        // Without a number the key is left out, not set to zero, so a client can tell the recap
        // from a numbered episode.
        if (e)
            dto.insert("IndexNumber", *e);
        adicionar(temporada, dto, base.addDays(dias));
    };
    // Both copies share the name and the Tmdb number and differ in id, path and poster. The HD one
    // ends up with six episodes and the 4K one with four, because the second 4K file of episode 2
    // and the recap belong to the HD copy alone.
    const auto serie = [&](const QString& sufixo, bool quatroK) {
        const QString nomeSerie = QStringLiteral("Céu de Vidro") + sufixo;
        const QString id = guid("serie:" + nomeSerie);
        adicionar(animes,
                  QJsonObject{{"Name", "Céu de Vidro"},
                              {"Id", id},
                              {"Type", "Series"},
                              {"IsFolder", true},
                              {"SortName", "ceu de vidro"},
                              {"Overview", "Uma piloto de dirigíveis procura a ilha que caiu do céu."},
                              {"ProductionYear", 2023},
                              {"CommunityRating", 8.1},
                              {"OfficialRating", "BR-12"},
                              {"Genres", QJsonArray{"Animação", "Fantasia"}},
                              {"ProviderIds", QJsonObject{{"Tmdb", "88001"}}},
                              {"Path", QStringLiteral("/midia/%1/%2").arg(quatroK ? "animes 4K" : "animes", nomeSerie)},
                              {"People", QJsonArray{icaro}},
                              {"ImageTags", QJsonObject{{"Primary", guid("capa:" + nomeSerie)}}}},
                  base.addDays(quatroK ? 2 : 1));
        // Season 0 is the one for specials. It holds a single episode, and the continue keeps the
        // regular episodes out of it.
        for (int t = 0; t <= 1; ++t) {
            const QString temporada = guid(QStringLiteral("temporada:%1:%2").arg(nomeSerie).arg(t));
            adicionar(id,
                      QJsonObject{{"Name", t == 0 ? QStringLiteral("Especiais") : QStringLiteral("Temporada 1")},
                                  {"Id", temporada},
                                  {"Type", "Season"},
                                  {"IsFolder", true},
                                  {"IndexNumber", t},
                                  {"SeriesId", id},
                                  {"SeriesName", "Céu de Vidro"}},
                      base.addDays(3 + t));
            if (t == 0) {
                episodio(id, nomeSerie, temporada, 0, 1, "Especial de Inverno", quatroK, 4);
                continue;
            }
            for (int e = 1; e <= 3; ++e) {
                episodio(id, nomeSerie, temporada, 1, e, QStringLiteral("Episódio %1").arg(e), quatroK, 5 + e);
                // The HD copy's folder also holds the 4K file of episode 2.
                if (!quatroK && e == 2)
                    episodio(id, nomeSerie, temporada, 1, e, QStringLiteral("Episódio %1").arg(e), true, 5 + e);
            }
            if (!quatroK)
                episodio(id, nomeSerie, temporada, 1, std::nullopt, "Recapitulação", false, 9);
        }
    };
    // The HD copy is added first, so idDe finds that one when asked for "Céu de Vidro".
    serie(QString(), false);
    serie(QStringLiteral(" 4K"), true);
    // The episodes above end at day 9, so days 10 to 12 make these three films the newest items of
    // the library.
    int dias = 10;
    for (const QString& nome : {QStringLiteral("Lua de Papel"), QStringLiteral("Rio Subterrâneo"), QStringLiteral("Vento Norte")}) {
        const QString id = guid("filme:" + nome);
        const qint64 duracao = 88 * ticksPorMinuto;
        const QString caminho = QStringLiteral("/midia/animes/%1.mkv").arg(nome);
        adicionar(animes,
                  QJsonObject{{"Name", nome},
                              {"Id", id},
                              {"Type", "Movie"},
                              {"MediaType", "Video"},
                              {"IsFolder", false},
                              {"ProductionYear", 2020 + dias % 4},
                              {"RunTimeTicks", duracao},
                              {"Genres", QJsonArray{"Animação"}},
                              {"Path", caminho},
                              {"MediaSourceCount", 1},
                              {"MediaSources", QJsonArray{fonte(id, "1080p", caminho, 2000000000LL, 5000000, duracao,
                                                                 QJsonArray{fluxoVideo(0, 1920, 1080, "SDR"),
                                                                            fluxoAudio(1, "jpn", "日本語", true)})}},
                              {"People", QJsonArray{icaro}},
                              {"ImageTags", QJsonObject{{"Primary", guid("capa:" + nome)}}}},
                  base.addDays(dias++));
    }
    adicionar({}, QJsonObject{{"Name", "Ícaro Nunes"}, {"Id", guid("pessoa:Ícaro Nunes")}, {"Type", "Person"},
                               {"IsFolder", false}, {"ImageTags", QJsonObject{{"Primary", guid("foto:Ícaro Nunes")}}}},
              base);
}

// Walks the tree depth first, with a parent before its children, and leaves out id itself. For
// Terra Alta that is season 1, its three episodes, season 2 and its two episodes, so filtering for
// episodes gives them in viewing order; proximos depends on this. An unknown id gives an empty
// list. The tree must have no loops, as nothing here would stop the recursion.
QStringList JellyfinFalso::descendentes(const QString& id) const
{
    QStringList todos;
    for (const QString& filho : m_itens.value(id).filhos) {
        todos.append(filho);
        todos.append(descendentes(filho));
    }
    return todos;
}

QJsonObject JellyfinFalso::comCampos(const QJsonObject& dto, const QSet<QString>& campos) const
{
    // What "fields" must ask for; everything else is always there.
    static const QStringList opcionais{"Overview",         "Genres",     "Path",        "ProviderIds",
                                       "MediaSourceCount", "MediaSources", "MediaStreams", "People",
                                       "DateCreated",      "SortName",   "Taglines",    "Studios",
                                       "OriginalTitle",    "PremiereDate"};
    // Works on a copy, so the stored item keeps all its fields. With "Overview,Genres" asked for,
    // the other twelve optional fields are removed. Names must match exactly, including upper and
    // lower case.
    QJsonObject resultado = dto;
    for (const QString& campo : opcionais) {
        if (!campos.contains(campo))
            resultado.remove(campo);
    }
    return resultado;
}

// total is passed in because it counts the matches before paging, which the list of one page
// cannot tell.
QJsonObject JellyfinFalso::resultado(const QList<QJsonObject>& itens, int total, int inicio) const
{
    QJsonArray lista;
    for (const QJsonObject& item : itens)
        lista.append(item);
    return QJsonObject{{"Items", lista}, {"TotalRecordCount", total}, {"StartIndex", inicio}};
}

// Works in four steps: choose the candidates, filter them, sort them, and cut out one page.
// Optional fields are removed only at the end, so filters and sorts can use a field that the
// client did not ask for.
RespostaJf JellyfinFalso::itens(const PedidoRecebido& pedido) const
{
    const auto p = [&](const char* nome) { return pedido.parametro(QLatin1String(nome)); };
    const bool recursivo = p("recursive").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const QString pai = p("parentId");
    QStringList candidatos;
    // The sources exclude one another in this order: a list of ids, a parent, the whole catalogue,
    // the libraries. Ids keep the order in which the client gave them unless sortBy is set. An
    // unknown parent is a 404, while an unknown id is skipped in the loop below.
    if (!p("ids").isEmpty()) {
        candidatos = listaCsv(p("ids"));
    } else if (!pai.isEmpty()) {
        if (!m_itens.contains(pai))
            return RespostaJf::naoEncontrado();
        // For Terra Alta the direct children are its two seasons; with recursive there are seven
        // items, the seasons and their five episodes.
        candidatos = recursivo ? descendentes(pai) : m_itens.value(pai).filhos;
    } else if (recursivo) {
        candidatos = m_ordem;
    } else {
        for (const QString& id : m_ordem) {
            if (textoDe(m_itens[id].dto, "Type") == QLatin1String("CollectionFolder"))
                candidatos.append(id);
        }
    }

    const QStringList tipos = listaCsv(p("includeItemTypes"));
    const QStringList filtros = listaCsv(p("filters"));
    const QString busca = p("searchTerm");
    const QStringList pessoas = listaCsv(p("personIds"));
    // Genres are separated by a vertical bar, unlike the other lists, which use commas.
    const QStringList generos = p("genres").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QStringList anos = listaCsv(p("years"));

    // An item must pass all the filters that are set, but within a list of types, people, genres
    // or years one match is enough.
    QList<QJsonObject> achados;
    for (const QString& id : candidatos) {
        if (!m_itens.contains(id))
            continue;
        const ItemFalso& item = m_itens[id];
        const QJsonObject& dto = item.dto;
        const QJsonObject dados = dto.value("UserData").toObject();
        if (!tipos.isEmpty() && !tipos.contains(textoDe(dto, "Type")))
            continue;
        if (filtros.contains("IsFavorite") && !dados.value("IsFavorite").toBool())
            continue;
        if (filtros.contains("IsPlayed") && !dados.value("Played").toBool())
            continue;
        if (filtros.contains("IsResumable") && dados.value("PlaybackPositionTicks").toDouble() <= 0)
            continue;
        // The text may stand anywhere in the name and case does not matter, but accents do: "mare"
        // does not find "Maré Baixa".
        if (!busca.isEmpty() && !textoDe(dto, "Name").contains(busca, Qt::CaseInsensitive))
            continue;
        if (!pessoas.isEmpty() && std::none_of(pessoas.begin(), pessoas.end(), [&](const QString& x) { return item.pessoas.contains(x); }))
            continue;
        if (!generos.isEmpty()) {
            const QJsonArray deles = dto.value("Genres").toArray();
            if (std::none_of(generos.begin(), generos.end(), [&](const QString& g) { return deles.contains(g); }))
                continue;
        }
        // A missing year reads as 0 and so matches none of the usual years.
        if (!anos.isEmpty() && !anos.contains(QString::number(dto.value("ProductionYear").toInt())))
            continue;
        // A missing rating reads as 0. With a minimum of 7, A Travessia passes with 7.8, O Farol
        // fails with 6.9, and an unrated film fails too.
        if (!p("minCommunityRating").isEmpty() && dto.value("CommunityRating").toDouble() < p("minCommunityRating").toDouble())
            continue;
        // Nineteen characters reach as far as the seconds, as in "2021-08-12T00:00:00", so a
        // different number of decimals cannot upset the comparison. Items without a premiere date
        // are left out once a minimum is given.
        if (!p("minPremiereDate").isEmpty()) {
            // Both written in UTC as ISO 8601: the texts order as the dates do.
            const QString estreia = textoDe(dto, "PremiereDate").left(19);
            if (estreia.isEmpty() || estreia < p("minPremiereDate").left(19))
                continue;
        }
        achados.append(dto);
    }

    const QStringList ordem = listaCsv(p("sortBy"));
    const bool descendente = p("sortOrder").startsWith(QLatin1String("Desc"));
    if (!ordem.isEmpty()) {
        // Turns the fields of sortBy into one text, so a single comparison covers them all.
        // Numbers are padded with zeros because texts compare from the left: 6.9 becomes
        // "00006.90" and 10 becomes "00010.00", whereas "10.00" would sort before "6.90". A field
        // that is missing or not a text adds an empty part and so decides nothing.
        const auto chave = [&](const QJsonObject& dto) {
            QStringList partes;
            for (const QString& campo : ordem) {
                // Both names lead to the same key. Items without a SortName, such as people and
                // seasons, fall back on their name in lower case, to match the lower case of the
                // SortName values in the catalogue.
                if (campo == QLatin1String("SortName") || campo == QLatin1String("Name"))
                    partes.append(dto.value("SortName").toString(textoDe(dto, "Name").toLower()));
                else if (campo == QLatin1String("CommunityRating"))
                    partes.append(QString::number(dto.value("CommunityRating").toDouble(), 'f', 2).rightJustified(8, '0'));
                else if (campo == QLatin1String("ProductionYear"))
                    partes.append(QString::number(dto.value("ProductionYear").toInt()).rightJustified(4, '0'));
                else if (campo == QLatin1String("DatePlayed"))
                    partes.append(dto.value("UserData").toObject().value("LastPlayedDate").toString());
                else
                    partes.append(dto.value(campo).toString());
            }
            // The separator sorts below any printable character, so when one name is the beginning
            // of another the shorter comes first, whatever the next field holds.
            return partes.join(QLatin1Char('\x1f'));
        };
        // Descending order swaps the arguments instead of reversing the result, so items with
        // equal keys keep their catalogue order in both directions. One direction applies to the
        // whole key.
        std::stable_sort(achados.begin(), achados.end(), [&](const QJsonObject& a, const QJsonObject& b) {
            return descendente ? chave(b) < chave(a) : chave(a) < chave(b);
        });
    }

    // The total is taken before paging. With ten matches, startIndex 8 and limit 5, the page holds
    // items 8 and 9 and the total stays 10. A start past the end gives an empty page, a missing
    // limit gives all the rest, and a negative limit gives none.
    const int total = int(achados.size());
    const int inicio = std::clamp(p("startIndex").toInt(), 0, total);
    const int limite = p("limit").isEmpty() ? total : std::max(0, p("limit").toInt());
    const QSet<QString> campos = camposPedidos(pedido);
    QList<QJsonObject> pagina;
    for (int i = inicio; i < total && i < inicio + limite; ++i)
        pagina.append(comCampos(achados[i], campos));
    QJsonObject corpo = resultado(pagina, total, inicio);
    // The items are still sent, so a client that turns the count off must not read the 0 as an
    // empty result.
    if (p("enableTotalRecordCount") == QLatin1String("false"))
        corpo.insert("TotalRecordCount", 0);
    return RespostaJf::ok(corpo);
}

// Answers with a bare array, not with the object of Items and total that the other lists use.
// Without a limit it gives up to 20 entries.
RespostaJf JellyfinFalso::ultimos(const PedidoRecebido& pedido) const
{
    const QString pai = pedido.parametro("parentId");
    if (!pai.isEmpty() && !m_itens.contains(pai))
        return RespostaJf::naoEncontrado();
    const QStringList tipos = listaCsv(pedido.parametro("includeItemTypes"));
    const bool agrupar = pedido.parametro("groupItems") != QLatin1String("false");
    const int limite = pedido.parametro("limit").isEmpty() ? 20 : pedido.parametro("limit").toInt();
    const QSet<QString> campos = camposPedidos(pedido);

    QStringList candidatos = pai.isEmpty() ? m_ordem : descendentes(pai);
    // Compares the QDateTime kept beside the DTO, newest first. Equal dates keep their catalogue
    // order.
    std::stable_sort(candidatos.begin(), candidatos.end(),
                     [&](const QString& a, const QString& b) { return m_itens[b].criado < m_itens[a].criado; });
    QJsonArray lista;
    QSet<QString> postos;
    for (const QString& id : candidatos) {
        const QJsonObject& dto = m_itens[id].dto;
        // People are not folders, so they need a test of their own to stay out of the list.
        if (dto.value("IsFolder").toBool() || textoDe(dto, "Type") == QLatin1String("Person"))
            continue;
        // The type is tested on the episode, before it is swapped for its series. Asking for
        // Episode can thus return series, and asking for Series alone returns nothing, since
        // folders are already out.
        if (!tipos.isEmpty() && !tipos.contains(textoDe(dto, "Type")))
            continue;
        // New episodes are shown as their series.
        const QString mostrado = (agrupar && textoDe(dto, "Type") == QLatin1String("Episode")) ? textoDe(dto, "SeriesId") : id;
        // A series takes the place of its newest episode, and its older episodes are skipped. The
        // five episodes of Terra Alta make one entry.
        if (postos.contains(mostrado))
            continue;
        postos.insert(mostrado);
        lista.append(comCampos(m_itens[mostrado].dto, campos));
        if (lista.size() >= limite)
            break;
    }
    return RespostaJf::ok(lista);
}

// Lists what was started and not finished. In the base catalogue that is A Travessia, last played
// on 17 May 2024, followed by the second episode of Terra Alta, last played on 2 May.
RespostaJf JellyfinFalso::continuar(const PedidoRecebido& pedido) const
{
    const int limite = pedido.parametro("limit").isEmpty() ? 1000 : pedido.parametro("limit").toInt();
    const QSet<QString> campos = camposPedidos(pedido);
    QList<QJsonObject> achados;
    for (const QString& id : m_ordem) {
        const QJsonObject& dto = m_itens[id].dto;
        const QJsonObject dados = dto.value("UserData").toObject();
        if (dto.value("IsFolder").toBool() || dados.value("Played").toBool() || dados.value("PlaybackPositionTicks").toDouble() <= 0)
            continue;
        // Removing optional fields this early does no harm to the sort below, because UserData is
        // not one of them.
        achados.append(comCampos(dto, campos));
    }
    // The most recently watched first, as the server sorts this row; the
    // dates are all written alike, so their texts order as they do.
    const auto ultimaVez = [](const QJsonObject& dto) {
        return dto.value("UserData").toObject().value("LastPlayedDate").toString();
    };
    std::stable_sort(achados.begin(), achados.end(),
                     [&](const QJsonObject& a, const QJsonObject& b) { return ultimaVez(b) < ultimaVez(a); });
    const int total = int(achados.size());
    return RespostaJf::ok(resultado(achados.mid(0, limite), total, 0));
}

// Gives at most one episode per series, in the order the series were added. A series with nothing
// watched, or whose last episode is watched, adds none.
RespostaJf JellyfinFalso::proximos(const PedidoRecebido& pedido) const
{
    const QString soDaSerie = pedido.parametro("seriesId");
    const int limite = pedido.parametro("limit").isEmpty() ? 1000 : pedido.parametro("limit").toInt();
    const QSet<QString> campos = camposPedidos(pedido);
    QList<QJsonObject> achados;
    for (const QString& id : m_ordem) {
        const QJsonObject& serie = m_itens[id].dto;
        if (textoDe(serie, "Type") != QLatin1String("Series") || (!soDaSerie.isEmpty() && id != soDaSerie))
            continue;
        // The episode after the last one watched.
        QStringList episodios;
        for (const QString& e : descendentes(id)) {
            if (textoDe(m_itens[e].dto, "Type") == QLatin1String("Episode"))
                episodios.append(e);
        }
        // The last watched episode is the one furthest along, not the one played most recently.
        // With episodes 1 and 3 watched, the answer is 4 and the gap at 2 is passed over. In Terra
        // Alta only index 0 is watched, so index 1 is the answer, although it has been started.
        qsizetype ultimoVisto = -1;
        for (qsizetype i = 0; i < episodios.size(); ++i) {
            if (m_itens[episodios[i]].dto.value("UserData").toObject().value("Played").toBool())
                ultimoVisto = i;
        }
        if (ultimoVisto >= 0 && ultimoVisto + 1 < episodios.size())
            achados.append(comCampos(m_itens[episodios[ultimoVisto + 1]].dto, campos));
    }
    const int total = int(achados.size());
    return RespostaJf::ok(resultado(achados.mid(0, limite), total, 0));
}

RespostaJf JellyfinFalso::temporadas(const PedidoRecebido& pedido, const QString& serie) const
{
    // An unknown id reads as an item with no type, so this one test turns away both unknown ids
    // and items that are not series.
    if (textoDe(m_itens.value(serie).dto, "Type") != QLatin1String("Series"))
        return RespostaJf::naoEncontrado();
    const QSet<QString> campos = camposPedidos(pedido);
    QList<QJsonObject> lista;
    for (const QString& id : m_itens[serie].filhos)
        lista.append(comCampos(m_itens[id].dto, campos));
    return RespostaJf::ok(resultado(lista, int(lista.size()), 0));
}

RespostaJf JellyfinFalso::episodios(const PedidoRecebido& pedido, const QString& serie) const
{
    if (textoDe(m_itens.value(serie).dto, "Type") != QLatin1String("Series"))
        return RespostaJf::naoEncontrado();
    const QString temporada = pedido.parametro("seasonId");
    const QString numero = pedido.parametro("season");
    const QSet<QString> campos = camposPedidos(pedido);
    QList<QJsonObject> lista;
    // The two season filters may be combined, and then both must hold. season is compared with the
    // episode's ParentIndexNumber, and since the text is tested for emptiness, "0" is a real
    // filter that selects the specials.
    for (const QString& id : descendentes(serie)) {
        const QJsonObject& dto = m_itens[id].dto;
        if (textoDe(dto, "Type") != QLatin1String("Episode"))
            continue;
        if (!temporada.isEmpty() && textoDe(dto, "SeasonId") != temporada)
            continue;
        if (!numero.isEmpty() && dto.value("ParentIndexNumber").toInt() != numero.toInt())
            continue;
        lista.append(comCampos(dto, campos));
    }
    return RespostaJf::ok(resultado(lista, int(lista.size()), 0));
}

RespostaJf JellyfinFalso::pessoas(const PedidoRecebido& pedido) const
{
    const QString busca = pedido.parametro("searchTerm");
    const int limite = pedido.parametro("limit").isEmpty() ? 1000 : pedido.parametro("limit").toInt();
    QList<QJsonObject> lista;
    for (const QString& id : m_ordem) {
        const QJsonObject& dto = m_itens[id].dto;
        // An empty search text is contained in any name, so a request without searchTerm lists all
        // people. The DTOs go out whole, whatever fields asks for.
        if (textoDe(dto, "Type") == QLatin1String("Person") && textoDe(dto, "Name").contains(busca, Qt::CaseInsensitive))
            lista.append(dto);
    }
    const int total = int(lista.size());
    return RespostaJf::ok(resultado(lista.mid(0, limite), total, 0));
}

RespostaJf JellyfinFalso::segmentos(const PedidoRecebido& pedido, const QString& item) const
{
    if (!m_itens.contains(item))
        return RespostaJf::naoEncontrado();
    QStringList tipos;
    // Walks the raw query because the parameter may be repeated, once for each type wanted, and
    // all its values are needed. The name is matched without regard to case, and each value is
    // taken whole, not split at commas.
    for (const auto& [nome, valor] : pedido.consulta) {
        if (nome.compare(QLatin1String("includeSegmentTypes"), Qt::CaseInsensitive) == 0)
            tipos.append(valor);
    }
    QList<QJsonObject> lista;
    // A known item without segments gives an empty list, which is different from the 404 for an
    // unknown item.
    for (const QJsonObject& segmento : m_segmentos.value(item)) {
        if (tipos.isEmpty() || tipos.contains(textoDe(segmento, "Type")))
            lista.append(segmento);
    }
    return RespostaJf::ok(resultado(lista, int(lista.size()), 0));
}

void JellyfinFalso::rotasDoCatalogo()
{
    // The user id is the first capture in these patterns, so an item id that follows it is capture
    // 1. In the patterns without a user the item id is capture 0.
    const QString usuario = QStringLiteral("/Users/([^/]+)");
    rotaJson("GET", usuario + "/Views", [this](const PedidoRecebido&, const QString&) {
        QList<QJsonObject> bibliotecas;
        for (const QString& id : m_ordem) {
            // The empty set asks for no optional field, so libraries come in their shortest form
            // whatever the request says.
            if (textoDe(m_itens[id].dto, "Type") == QLatin1String("CollectionFolder"))
                bibliotecas.append(comCampos(m_itens[id].dto, {}));
        }
        return RespostaJf::ok(resultado(bibliotecas, int(bibliotecas.size()), 0));
    });
    // The pattern for a single item also fits "Latest" and "Resume", so these fixed paths are
    // registered before it; keep that order when adding routes. The same holds for /Items/Latest
    // below.
    rotaJson("GET", usuario + "/Items/Latest", [this](const PedidoRecebido& p, const QString&) { return ultimos(p); });
    rotaJson("GET", usuario + "/Items/Resume", [this](const PedidoRecebido& p, const QString&) { return continuar(p); });
    rotaJson("GET", usuario + "/Items", [this](const PedidoRecebido& p, const QString&) { return itens(p); });
    rotaJson("GET", usuario + "/Items/([^/]+)", [this](const PedidoRecebido& p, const QString&) {
        const QString id = p.capturas.value(1);
        // A single item is sent with all its fields, since comCampos is applied to lists only.
        return m_itens.contains(id) ? RespostaJf::ok(m_itens[id].dto) : RespostaJf::naoEncontrado();
    });
    rotaJson("GET", QStringLiteral("/Items"), [this](const PedidoRecebido& p, const QString&) { return itens(p); });
    rotaJson("GET", QStringLiteral("/Items/Latest"), [this](const PedidoRecebido& p, const QString&) { return ultimos(p); });
    rotaJson("GET", QStringLiteral("/Items/([^/]+)"), [this](const PedidoRecebido& p, const QString&) {
        const QString id = p.capturas.value(0);
        return m_itens.contains(id) ? RespostaJf::ok(m_itens[id].dto) : RespostaJf::naoEncontrado();
    });
    rotaJson("GET", QStringLiteral("/Shows/NextUp"), [this](const PedidoRecebido& p, const QString&) { return proximos(p); });
    rotaJson("GET", QStringLiteral("/Shows/([^/]+)/Seasons"),
             [this](const PedidoRecebido& p, const QString&) { return temporadas(p, p.capturas.value(0)); });
    rotaJson("GET", QStringLiteral("/Shows/([^/]+)/Episodes"),
             [this](const PedidoRecebido& p, const QString&) { return episodios(p, p.capturas.value(0)); });
    rotaJson("GET", QStringLiteral("/Persons"), [this](const PedidoRecebido& p, const QString&) { return pessoas(p); });
    rotaJson("GET", QStringLiteral("/MediaSegments/([^/]+)"),
             [this](const PedidoRecebido& p, const QString&) { return segmentos(p, p.capturas.value(0)); });
    rotasDaNavegacao();
}

} // namespace telvio::fakes
