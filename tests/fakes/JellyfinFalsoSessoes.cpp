// The server's sessions as the fake keeps them: who reports playback, who
// holds a socket, and where a command sent to a session goes.
#include "fakes/JellyfinFalso.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace telvio::fakes {
namespace {

// The id depends on client and device alone, so two tokens used from one device share a session
// and repeated calls find the same one. The result is 32 hex digits, which fits the `[^/]+` group
// of the session routes.
QString idDaSessao(const QString& cliente, const QString& aparelho)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((QStringLiteral("sessao:") + cliente + QLatin1Char('|') + aparelho).toUtf8(),
                                 QCryptographicHash::Md5)
            .toHex());
}

// Derives the device id from the token, so a token with no registered device keeps one stable
// session of its own instead of sharing one with other such tokens.
JellyfinFalso::Aparelho aparelhoDoServico(const QString& token)
{
    return {QStringLiteral("Telvio Backend"),
            QString::fromLatin1(QCryptographicHash::hash(("aparelho:" + token).toUtf8(), QCryptographicHash::Md5).toHex())};
}

// Compared case-sensitively by the Playing route, which answers 400 for a name outside this list.
const QStringList kComandosPlaystate{QStringLiteral("Stop"),          QStringLiteral("Pause"),
                                     QStringLiteral("Unpause"),       QStringLiteral("NextTrack"),
                                     QStringLiteral("PreviousTrack"), QStringLiteral("Seek"),
                                     QStringLiteral("Rewind"),        QStringLiteral("FastForward"),
                                     QStringLiteral("PlayPause")};

} // namespace

// Finds the caller's session or creates it on first contact. The reference points into
// `m_sessoes`, so use it before anything else changes that container.
JellyfinFalso::SessaoJf& JellyfinFalso::sessaoDe(const PedidoRecebido& pedido, const QString& token)
{
    // The header names the app and device; without one (a token in the query
    // only), the device the token was issued to does.
    Aparelho aparelho = m_aparelhos.value(token, aparelhoDoServico(token));
    if (const auto doCabecalho = SocketFalso::clienteEDispositivo(pedido.cabecalho("Authorization")))
        aparelho = {doCabecalho->first, doCabecalho->second};
    const QString id = idDaSessao(aparelho.cliente, aparelho.id);
    SessaoJf& sessao = m_sessoes[id];
    // `operator[]` has just inserted a blank entry when the id is empty; that is how a new session
    // is told from a known one.
    if (sessao.id.isEmpty()) {
        sessao.id = id;
        sessao.cliente = aparelho.cliente;
        sessao.aparelho = aparelho.id;
    }
    // Set again on each call, so a device that signs in with another user's token moves its
    // session to that user, and GET /Sessions then lists it for them.
    sessao.usuario = m_tokens.value(token);
    return sessao;
}

// Applies one playback report to the session. A stop clears the item and leaves the other fields
// as they were; `sessoes()` leaves out the item-related ones while `itemId` is empty.
void JellyfinFalso::relatarNaSessao(SessaoJf& sessao, const QString& caminho, const QJsonObject& corpo)
{
    const QString item = corpo.value(QLatin1String("ItemId")).toString();
    const QJsonValue posicao = corpo.value(QLatin1String("PositionTicks"));
    // Runs before the stop check, so a stop report still records where playback ended. A report
    // without a numeric position keeps the last one known.
    if (posicao.isDouble())
        sessao.posicao = qint64(posicao.toDouble());
    if (caminho == QLatin1String("/Sessions/Playing/Stopped")) {
        sessao.itemId.clear();
        return;
    }
    sessao.itemId = item;
    // A report without a version is filed under the primary one, whose id is the item's.
    const QString versao = corpo.value(QLatin1String("MediaSourceId")).toString();
    sessao.mediaSourceId = versao.isEmpty() ? item : versao;
    sessao.playSessionId = corpo.value(QLatin1String("PlaySessionId")).toString();
    sessao.metodo = corpo.value(QLatin1String("PlayMethod")).toString();
    sessao.pausado = corpo.value(QLatin1String("IsPaused")).toBool();
    // Read from every report: one without it makes the session not seekable.
    sessao.podeBuscar = corpo.value(QLatin1String("CanSeek")).toBool();
}

// Builds the session list afresh from `m_sessoes` on each call, for all users; the GET route
// narrows it to the caller.
QJsonArray JellyfinFalso::sessoes() const
{
    QJsonArray lista;
    for (const SessaoJf& s : m_sessoes) {
        QJsonObject estado{{"CanSeek", s.podeBuscar}, {"IsPaused", s.pausado}};
        // Tests whether a position was ever reported, not its value: a reported 0 is written,
        // while a session that never reported one has no `PositionTicks` key.
        if (s.posicao)
            estado.insert("PositionTicks", *s.posicao);
        if (!s.itemId.isEmpty()) {
            estado.insert("MediaSourceId", s.mediaSourceId);
            estado.insert("PlayMethod", s.metodo);
        }
        // `SupportsRemoteControl` follows the socket at this moment: it is false before `socket()`
        // is first called and whenever this session is not among the connected ones.
        QJsonObject dto{{"Id", s.id},
                        {"UserId", s.usuario},
                        {"Client", s.cliente},
                        {"DeviceId", s.aparelho},
                        {"PlayState", estado},
                        {"SupportsRemoteControl", m_socket && m_socket->sessoesConectadas().contains(s.id)}};
        if (!s.itemId.isEmpty()) {
            // Name and type are looked up in `m_itens` now, since a report carries just the item's
            // id.
            const QJsonObject item = m_itens.value(s.itemId).dto;
            dto.insert("NowPlayingItem", QJsonObject{{"Id", s.itemId},
                                                     {"Name", item.value(QLatin1String("Name"))},
                                                     {"Type", item.value(QLatin1String("Type"))}});
            if (!s.playSessionId.isEmpty())
                dto.insert("PlaySessionId", s.playSessionId);
        }
        lista.append(dto);
    }
    return lista;
}

// Gives the first match in the container's order, or an empty string when no session is playing
// the item.
QString JellyfinFalso::sessaoTocando(const QString& itemId) const
{
    for (const SessaoJf& s : m_sessoes) {
        // Stopped sessions have an empty `itemId`, so without the first test an empty argument
        // would match one of them.
        if (!itemId.isEmpty() && s.itemId == itemId)
            return s.id;
    }
    return {};
}

// True means that the session exists, not that the command was heard. The route turns false into
// 404.
bool JellyfinFalso::comandarSessao(const QString& sessao, const QString& comando)
{
    if (!m_sessoes.contains(sessao))
        return false;
    // A session without a socket simply does not hear it.
    if (m_socket)
        m_socket->enviarASessao(sessao, {{QStringLiteral("MessageType"), QStringLiteral("Playstate")},
                                         {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Command"), comando},
                                                                              {QStringLiteral("ControllingUserId"),
                                                                               usuarioPadrao()}}}});
    return true;
}

// Follows the same contract as `comandarSessao`: false for an unknown session, true even if nobody
// is listening.
bool JellyfinFalso::mensagemParaSessao(const QString& sessao, const QString& texto)
{
    if (!m_sessoes.contains(sessao))
        return false;
    if (m_socket)
        m_socket->enviarASessao(
            sessao, {{QStringLiteral("MessageType"), QStringLiteral("GeneralCommand")},
                     {QStringLiteral("Data"),
                      QJsonObject{{QStringLiteral("Name"), QStringLiteral("DisplayMessage")},
                                  {QStringLiteral("ControllingUserId"), usuarioPadrao()},
                                  {QStringLiteral("Arguments"), QJsonObject{{QStringLiteral("Header"), QStringLiteral("Telvio+")},
                                                                            {QStringLiteral("Text"), texto}}}}}});
    return true;
}

// Creates the socket on the first call and returns the same one afterwards. The callback then
// decides on each handshake whether the client gets in.
SocketFalso& JellyfinFalso::socket()
{
    if (!m_socket) {
        m_socket = std::make_unique<SocketFalso>(m_servidor, [this](const PedidoRecebido& p) {
            const QString token = SocketFalso::tokenDoHandshake(p, legadoAceito);
            // A missing token and an unknown one both get 403 and differ in the text alone. Both
            // are turned away before `sessaoDe`, so a refused handshake creates no session.
            if (token.isEmpty())
                return SocketFalso::Admissao{RespostaFalsa::texto("Token is required", 403), {}};
            if (!m_tokens.contains(token))
                return SocketFalso::Admissao{RespostaFalsa::texto("Invalid token.", 403), {}};
            // No reply means admitted. Using `sessaoDe` here ties the socket to the same id that
            // HTTP reports from that device use, which lets `comandarSessao` reach it.
            return SocketFalso::Admissao{std::nullopt, sessaoDe(p, token).id};
        });
    }
    return *m_socket;
}

void JellyfinFalso::rotasDeSessoes()
{
    rotaJson("GET", QStringLiteral("/Sessions"), [this](const PedidoRecebido&, const QString& usuario) {
        QJsonArray minhas;
        for (const QJsonValue& s : sessoes()) {
            if (s.toObject().value(QLatin1String("UserId")).toString() == usuario)
                minhas.append(s);
        }
        return RespostaJf::ok(minhas);
    });
    // For /Sessions/abc/Playing/Pause the captures are "abc" and "Pause". The command is checked
    // first, so a bad command sent to an unknown session gives 400 rather than 404.
    rotaJson("POST", QStringLiteral("/Sessions/([^/]+)/Playing/([^/]+)"), [this](const PedidoRecebido& p, const QString&) {
        if (!kComandosPlaystate.contains(p.capturas.value(1)))
            return RespostaJf::textoPuro(400, "The value is not valid.");
        return comandarSessao(p.capturas.value(0), p.capturas.value(1)) ? RespostaJf::vazia(204) : RespostaJf::naoEncontrado();
    });
    // A body that is not a JSON object, or has no `Text`, yields an empty text that is still sent.
    rotaJson("POST", QStringLiteral("/Sessions/([^/]+)/Message"), [this](const PedidoRecebido& p, const QString&) {
        const QString texto = QJsonDocument::fromJson(p.corpo).object().value(QLatin1String("Text")).toString();
        return mensagemParaSessao(p.capturas.value(0), texto) ? RespostaJf::vazia(204) : RespostaJf::naoEncontrado();
    });
}

} // namespace telvio::fakes
