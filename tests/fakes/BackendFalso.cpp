/*
 * Answers the service's endpoints from in-memory state, so tests can steer a client through
 * sign-in, activation, profiles and media sessions. The constructor registers each endpoint
 * through a wrapper that looks for a registered fault at request time and otherwise runs the
 * handler. E-mail sign-in and device activation both end in a token added to one shared set, which
 * the protected handlers check before anything else. The profile list is shared too: media
 * sessions pick from it, and the profile endpoints list, add, rename and remove its entries.
 * Inspection methods read the server's recorded requests rather than separate logs.
 */
#include "fakes/BackendFalso.h"

#include "core/async/Relogio.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace telvio::fakes {
namespace {

// Ends in a slash, so endpoint names and patterns are appended without a leading one.
const QString kRaiz = QStringLiteral("/api/app/");

QByteArray json(const QJsonObject& objeto)
{
    return QJsonDocument(objeto).toJson(QJsonDocument::Compact);
}

RespostaFalsa respostaJson(const QJsonObject& objeto, int status = 200)
{
    return RespostaFalsa::json(json(objeto), status);
}

RespostaFalsa erro(int status, const QString& mensagem)
{
    return respostaJson({{QStringLiteral("erro"), mensagem}}, status);
}

// Gives nothing for an empty body, malformed JSON or a top-level array; an empty object `{}` still
// counts as a body.
std::optional<QJsonObject> corpoObjeto(const PedidoRecebido& p)
{
    const QJsonDocument doc = QJsonDocument::fromJson(p.corpo);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Leaves out the media user and token, which a client gets from the media endpoint instead.
QJsonObject perfilJson(const PerfilFalso& perfil)
{
    return {{QStringLiteral("id"), perfil.id},
            {QStringLiteral("nome"), perfil.nome},
            {QStringLiteral("avatar"), perfil.avatar},
            {QStringLiteral("principal"), perfil.principal}};
}

// Each byte becomes two hex digits, so 16 bytes give 32 characters.
QString hexAleatorio(int bytes)
{
    QByteArray dados;
    for (int i = 0; i < bytes; ++i)
        dados.append(char(QRandomGenerator::global()->bounded(256)));
    return QString::fromLatin1(dados.toHex());
}

// The profile id of "profiles/<id>" read from the raw path, as a real router
// would: a "/" that was not encoded makes another segment, and no profile.
std::optional<QString> idDoPerfilNoCaminho(const PedidoRecebido& p)
{
    const QByteArray prefixo = "/api/app/profiles/";
    if (!p.caminhoBruto.startsWith(prefixo))
        return std::nullopt;
    const QByteArray segmento = p.caminhoBruto.mid(prefixo.size());
    if (segmento.isEmpty() || segmento.contains('/'))
        return std::nullopt;
    // Decoding has to follow the slash check: "profiles/a%2Fb" names the id "a/b", while
    // "profiles/a/b" was already refused.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(segmento));
}

} // namespace

// The second argument of each route is the name that faults are matched against, the third the
// pattern for the path. They differ for "profiles/.+", which keeps the name "profiles" so that one
// fault can cover the list and its items.
BackendFalso::BackendFalso(QObject* parent) : QObject(parent)
{
    redefinir();
    rota("POST", QStringLiteral("login/start"), QStringLiteral("login/start"), [this](const auto& p) { return loginStart(p); });
    rota("POST", QStringLiteral("login/verify"), QStringLiteral("login/verify"), [this](const auto& p) { return loginVerify(p); });
    rota("POST", QStringLiteral("device/start"), QStringLiteral("device/start"), [this](const auto& p) { return deviceStart(p); });
    rota("GET", QStringLiteral("device/poll"), QStringLiteral("device/poll"), [this](const auto& p) { return devicePoll(p); });
    rota("GET", QStringLiteral("media"), QStringLiteral("media"), [this](const auto& p) { return media(p); });
    rota("GET", QStringLiteral("account"), QStringLiteral("account"), [this](const auto& p) { return account(p); });
    rota("GET", QStringLiteral("aviso"), QStringLiteral("aviso"), [this](const auto& p) { return aviso(p); });
    rota("POST", QStringLiteral("web-link"), QStringLiteral("web-link"), [this](const auto& p) { return webLink(p); });
    rota("POST", QStringLiteral("erros"), QStringLiteral("erros"), [this](const auto& p) { return erros(p); });
    rota("GET", QStringLiteral("profiles"), QStringLiteral("profiles"), [this](const auto& p) { return listarPerfis(p); });
    rota("POST", QStringLiteral("profiles"), QStringLiteral("profiles"), [this](const auto& p) { return criarPerfil(p); });
    rota("PATCH", QStringLiteral("profiles"), QStringLiteral("profiles/.+"), [this](const auto& p) { return renomearPerfil(p); });
    rota("DELETE", QStringLiteral("profiles"), QStringLiteral("profiles/.+"), [this](const auto& p) { return removerPerfil(p); });
}

// The code callback, the id counter and the registered routes are left as they are, so ids made
// after a reset carry on from the earlier count.
void BackendFalso::redefinir()
{
    m_falhas.clear();
    m_tokens.clear();
    m_emailIndisponivel = false;
    m_codigosEmail.clear();
    m_ativacoes.clear();
    m_ultimoCodigo.clear();
    m_intervaloPoll = 3;
    // A negative delay turns automatic confirmation off; zero would confirm a code at its first
    // poll.
    m_confirmacaoAutomaticaMs = -1;
    m_conta = {{QStringLiteral("usuario"), QStringLiteral("Ana Souza")},
               {QStringLiteral("email"), QStringLiteral("ana@example.com")},
               {QStringLiteral("membroDesde"), QStringLiteral("2023-04-01T12:00:00Z")}};
    m_perfis = {PerfilFalso{QStringLiteral("p1"), QStringLiteral("Ana"), 0, true, QStringLiteral("jf-user-1"),
                            QStringLiteral("jf-token-1")}};
    m_servidorMidia = QStringLiteral("http://127.0.0.1:8096");
    m_aviso.reset();
    m_servidor.limparPedidos();
}

bool BackendFalso::iniciar(quint16 porta)
{
    return m_servidor.iniciar(porta);
}

// Wraps the handler so that faults are looked up on each request. A fault added or cleared after
// the routes were registered therefore takes effect on the next request.
void BackendFalso::rota(const QByteArray& metodo, const QString& ponto, const QString& padrao,
                        std::function<RespostaFalsa(const PedidoRecebido&)> tratar)
{
    m_servidor.rota(metodo, QRegularExpression::escape(kRaiz) + padrao, [this, metodo, ponto, tratar](const PedidoRecebido& p) {
        // The first match in order of registration wins, so a second fault for the same endpoint
        // and method stays hidden until the faults are cleared.
        for (const auto& registrada : m_falhas) {
            if (registrada.ponto != ponto || (!registrada.metodo.isEmpty() && registrada.metodo != metodo))
                continue;
            const FalhaBackend& f = registrada.falha;
            RespostaFalsa r;
            switch (f.tipo) {
            case FalhaBackend::Tipo::Atraso:
                // The handler runs at once and just its answer is held back, so its state changes
                // are already made. The other faults skip the handler: a dropped "login/verify",
                // for instance, leaves the e-mail code pending.
                r = tratar(p);
                r.atrasoMs = f.atrasoMs;
                return r;
            case FalhaBackend::Tipo::Silencio:
                r.semResposta = true;
                return r;
            case FalhaBackend::Tipo::Queda:
                r.cortarAntes = true;
                return r;
            case FalhaBackend::Tipo::QuedaNoCorpo:
                // The text stops inside a string value, so the part that arrives cannot parse as
                // complete JSON.
                r = RespostaFalsa::json(R"({"serverUrl":"http://)");
                r.fim = RespostaFalsa::Fim::Cortar;
                return r;
            case FalhaBackend::Tipo::Lixo:
                return RespostaFalsa::json("<html><body>502 Bad Gateway</body></html>");
            case FalhaBackend::Tipo::Status:
                return f.corpo.isEmpty() ? RespostaFalsa::vazia(f.status) : RespostaFalsa::json(f.corpo, f.status);
            }
        }
        return tratar(p);
    });
}

// An item path counts for its collection: "profiles" finds "profiles/p1" but not "profilesx",
// because the slash is part of the prefix test.
QList<PedidoRecebido> BackendFalso::pedidosPara(const QString& ponto, const QByteArray& metodo) const
{
    QList<PedidoRecebido> achados;
    for (const auto& p : m_servidor.pedidos()) {
        if (!metodo.isEmpty() && p.metodo != metodo)
            continue;
        const QString relativo = p.caminho.startsWith(kRaiz) ? p.caminho.mid(kRaiz.size()) : QString();
        if (relativo == ponto || relativo.startsWith(ponto + QLatin1Char('/')))
            achados.append(p);
    }
    return achados;
}

void BackendFalso::falhar(const QString& ponto, FalhaBackend falha, const QByteArray& metodo)
{
    m_falhas.append({ponto, metodo, std::move(falha)});
}

// Earlier tokens stay valid, so several sessions can be open at once until the tokens are revoked.
QString BackendFalso::emitirToken()
{
    const QString token = QStringLiteral("tok-") + hexAleatorio(16);
    m_tokens.insert(token);
    return token;
}

void BackendFalso::confirmarAtivacao(const QString& codigo)
{
    // The check matters because operator[] would insert an entry for an unknown code and make it a
    // real activation. An unknown code is ignored instead.
    if (m_ativacoes.contains(codigo))
        m_ativacoes[codigo].estado = EstadoAtivacao::Confirmada;
}

// Works from any state, but a token already handed out for the code stays in the accepted set.
void BackendFalso::expirarAtivacao(const QString& codigo)
{
    if (m_ativacoes.contains(codigo))
        m_ativacoes[codigo].estado = EstadoAtivacao::Expirada;
}

// Rebuilt from the recorded requests, so clearing those empties it too. A body that is not a JSON
// object appears as an empty object, even though the endpoint answers it with 400.
QList<QJsonObject> BackendFalso::relatorios() const
{
    QList<QJsonObject> corpos;
    for (const auto& p : pedidosPara(QStringLiteral("erros"), "POST"))
        corpos.append(QJsonDocument::fromJson(p.corpo).object());
    return corpos;
}

// Replaces the account data without a reset: tokens, faults, pending codes and the poll interval
// keep their values.
void BackendFalso::modoDemo(const QString& servidorMidia)
{
    m_servidorMidia = servidorMidia;
    m_conta = {{QStringLiteral("usuario"), QStringLiteral("Conta de demonstração")},
               {QStringLiteral("email"), QStringLiteral("demo@telvio.local")},
               {QStringLiteral("membroDesde"), QStringLiteral("2022-09-15T10:30:00-03:00")}};
    m_perfis = {PerfilFalso{QStringLiteral("p1"), QStringLiteral("Ana"), 0, true, QStringLiteral("jf-user-1"),
                            QStringLiteral("jf-token-1")},
                PerfilFalso{QStringLiteral("p2"), QStringLiteral("Kids"), 3, false, QStringLiteral("jf-user-2"),
                            QStringLiteral("jf-token-2")}};
    m_aviso = QJsonObject{{QStringLiteral("mensagem"), QStringLiteral("Você está usando o serviço de demonstração.")},
                          {QStringLiteral("nivel"), QStringLiteral("info")}};
    // In milliseconds. With the default interval of 3 seconds, a poll at 3000 still gets "pending"
    // and the one at 6000 gets the token.
    m_confirmacaoAutomaticaMs = 4000;
}

// The scheme must match exactly, including case and the space; the 7 skipped below is the length
// of "Bearer ".
bool BackendFalso::autorizado(const PedidoRecebido& pedido) const
{
    const QByteArray valor = pedido.cabecalho("authorization");
    if (!valor.startsWith("Bearer "))
        return false;
    return m_tokens.contains(QString::fromUtf8(valor.mid(7)));
}

// The pointer leads into the profile list and holds until that list is changed.
const PerfilFalso* BackendFalso::perfilDaSessao(const QString& perfil) const
{
    // No profile, or the literal the client keeps for single-profile
    // accounts, means the main one.
    if (perfil.isEmpty() || perfil == QLatin1String("principal")) {
        for (const auto& p : m_perfis) {
            if (p.principal)
                return &p;
        }
        // A list set by a test may have no main profile; the first one then stands in, and null is
        // left for an empty list.
        return m_perfis.isEmpty() ? nullptr : &m_perfis.front();
    }
    for (const auto& p : m_perfis) {
        if (p.id == perfil)
            return &p;
    }
    return nullptr;
}

// Gives a writable pointer into the list, so a caller's edit changes the stored profile. Adding or
// removing profiles can invalidate it.
PerfilFalso* BackendFalso::perfilPorId(const QString& id)
{
    for (auto& p : m_perfis) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// The counter keeps ids distinct, since the random part has a fixed four digits. With the counter
// at 0, prefix "p" gives something like "p1a3f0".
QString BackendFalso::novoId(const QString& prefixo)
{
    return prefixo + QString::number(++m_sequencia) + hexAleatorio(2);
}

RespostaFalsa BackendFalso::loginStart(const PedidoRecebido& p)
{
    const auto corpo = corpoObjeto(p);
    const QString email = corpo ? corpo->value(QLatin1String("email")).toString().trimmed().toLower() : QString();
    if (!email.contains(QLatin1Char('@')))
        return erro(400, QStringLiteral("e-mail inválido"));
    if (m_emailIndisponivel)
        return erro(503, QStringLiteral("e-mail indisponível"));
    // The random part runs from 0 to 899999, so the code runs from 100000 to 999999 and has six
    // digits without padding.
    const QString codigo = QString::number(100000 + QRandomGenerator::global()->bounded(900000));
    // A new request replaces the address's earlier code. It is stored before the callback runs, so
    // the callback can already look it up.
    m_codigosEmail.insert(email, codigo);
    if (m_aoEnviarCodigo)
        m_aoEnviarCodigo(email, codigo);
    return respostaJson({{QStringLiteral("ok"), true}});
}

RespostaFalsa BackendFalso::loginVerify(const PedidoRecebido& p)
{
    const auto corpo = corpoObjeto(p);
    if (!corpo)
        return erro(400, QStringLiteral("corpo inválido"));
    const QString email = corpo->value(QLatin1String("email")).toString().trimmed().toLower();
    const QString codigo = corpo->value(QLatin1String("code")).toString();
    // An address with no pending code looks up as an empty string, so without the first test an
    // empty code would match it. A wrong code leaves the pending one in place.
    if (codigo.isEmpty() || m_codigosEmail.value(email) != codigo)
        return erro(401, QStringLiteral("código inválido"));
    // Each code works once; a repeat of the same request gets 401.
    m_codigosEmail.remove(email);
    return respostaJson({{QStringLiteral("token"), emitirToken()}});
}

RespostaFalsa BackendFalso::deviceStart(const PedidoRecebido&)
{
    // Leaves out I, O, 0 and 1, which are easily confused when read from a screen.
    static const char letras[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString codigo;
    for (int i = 0; i < 8; ++i) {
        if (i == 4)
            codigo += QLatin1Char('-');
        // sizeof counts the terminating null, so 33 - 1 = 32 keeps the index on real characters.
        // The hyphen goes in before the fifth, as in "ABCD-2345".
        codigo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof(letras) - 1))]);
    }
    // The creation time comes from the same clock that the poll handler reads, which makes the
    // automatic confirmation delay comparable.
    m_ativacoes.insert(codigo, Ativacao{EstadoAtivacao::Pendente, relogio().agoraMs(), {}});
    m_ultimoCodigo = codigo;
    QJsonObject resposta{{QStringLiteral("code"), codigo}};
    if (!m_intervaloPoll.isUndefined())
        resposta.insert(QStringLiteral("pollIntervalSec"), m_intervaloPoll);
    return respostaJson(resposta);
}

RespostaFalsa BackendFalso::devicePoll(const PedidoRecebido& p)
{
    const QString codigo = p.parametro(QStringLiteral("code"));
    if (!m_ativacoes.contains(codigo))
        return erro(404, QStringLiteral("código desconhecido"));
    // The reference stays valid through the handler because issuing a token touches the token set,
    // not this hash.
    Ativacao& ativacao = m_ativacoes[codigo];
    // No timer is involved: the delay is checked when a poll arrives. Limiting it to pending codes
    // keeps an expired one from being confirmed by age.
    if (ativacao.estado == EstadoAtivacao::Pendente && m_confirmacaoAutomaticaMs >= 0
        && relogio().agoraMs() - ativacao.criadaEm >= m_confirmacaoAutomaticaMs)
        ativacao.estado = EstadoAtivacao::Confirmada;
    switch (ativacao.estado) {
    case EstadoAtivacao::Pendente:
        return respostaJson({{QStringLiteral("status"), QStringLiteral("pending")}});
    case EstadoAtivacao::Expirada:
        return respostaJson({{QStringLiteral("status"), QStringLiteral("expired")}});
    case EstadoAtivacao::Confirmada:
        break;
    }
    // The token is made on the first confirmed poll and kept, so a client that lost the reply gets
    // the same one by polling again.
    if (ativacao.token.isEmpty())
        ativacao.token = emitirToken();
    return respostaJson({{QStringLiteral("status"), QStringLiteral("ok")}, {QStringLiteral("token"), ativacao.token}});
}

// The token is checked before the profile, so a bad token gives 401 even when the profile is
// unknown too. The reply names the profile actually chosen, which tells a client that sent none
// which one it got.
RespostaFalsa BackendFalso::media(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    const PerfilFalso* perfil = perfilDaSessao(p.parametro(QStringLiteral("perfil")));
    if (!perfil)
        return erro(404, QStringLiteral("perfil inexistente"));
    return respostaJson({{QStringLiteral("serverUrl"), m_servidorMidia},
                         {QStringLiteral("userId"), perfil->usuarioMidia},
                         {QStringLiteral("accessToken"), perfil->tokenMidia},
                         {QStringLiteral("perfil"), perfil->id}});
}

RespostaFalsa BackendFalso::account(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    return respostaJson(m_conta);
}

RespostaFalsa BackendFalso::aviso(const PedidoRecebido&)
{
    // Needs no token. Without a notice the reply is an empty object, with the key absent rather
    // than null.
    if (!m_aviso)
        return respostaJson({});
    return respostaJson({{QStringLiteral("aviso"), *m_aviso}});
}

RespostaFalsa BackendFalso::webLink(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    const auto corpo = corpoObjeto(p);
    const QString destino = corpo ? corpo->value(QLatin1String("destino")).toString() : QString();
    if (destino.isEmpty())
        return erro(400, QStringLiteral("destino ausente"));
    QUrl endereco(QStringLiteral("https://telvio.com.br/"));
    // The slash is added here, so `destino` is expected without one: "conta" becomes the path
    // "/conta". The random query value is not stored.
    endereco.setPath(QLatin1Char('/') + destino);
    endereco.setQuery(QStringLiteral("entrada=") + hexAleatorio(8));
    return respostaJson({{QStringLiteral("url"), endereco.toString()}});
}

// Needs no token and stores nothing itself, since the reports are read back from the recorded
// requests.
RespostaFalsa BackendFalso::erros(const PedidoRecebido& p)
{
    if (!corpoObjeto(p))
        return erro(400, QStringLiteral("corpo inválido"));
    return respostaJson({{QStringLiteral("ok"), true}});
}

RespostaFalsa BackendFalso::listarPerfis(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    QJsonArray lista;
    for (const auto& perfil : m_perfis)
        lista.append(perfilJson(perfil));
    return respostaJson({{QStringLiteral("perfis"), lista}});
}

RespostaFalsa BackendFalso::criarPerfil(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    const auto corpo = corpoObjeto(p);
    const QString nome = corpo ? corpo->value(QLatin1String("nome")).toString().trimmed() : QString();
    // The name test must come first: with no body the name is empty, and the short circuit keeps
    // `corpo` from being dereferenced. The avatar must be a JSON number; the string "3" gets 400.
    if (nome.isEmpty() || !corpo->value(QLatin1String("avatar")).isDouble())
        return erro(400, QStringLiteral("perfil inválido"));
    // With five profiles already present, a sixth is refused.
    if (m_perfis.size() >= 5)
        return erro(409, QStringLiteral("limite de perfis"));
    const QString id = novoId(QStringLiteral("p"));
    // The media user and token are derived from the id, so a test can predict them from the reply.
    // A profile made here is not the main one.
    PerfilFalso novo{id, nome, corpo->value(QLatin1String("avatar")).toInt(), false,
                     QStringLiteral("jf-user-") + id, QStringLiteral("jf-token-") + id};
    m_perfis.append(novo);
    return respostaJson({{QStringLiteral("perfil"), perfilJson(novo)}}, 201);
}

// A malformed path and an unknown id both give null, so callers answer 404 for either.
PerfilFalso* BackendFalso::perfilDoCaminho(const PedidoRecebido& p)
{
    const auto id = idDoPerfilNoCaminho(p);
    return id ? perfilPorId(*id) : nullptr;
}

RespostaFalsa BackendFalso::renomearPerfil(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    PerfilFalso* perfil = perfilDoCaminho(p);
    if (!perfil)
        return erro(404, QStringLiteral("perfil inexistente"));
    const auto corpo = corpoObjeto(p);
    const QString nome = corpo ? corpo->value(QLatin1String("nome")).toString().trimmed() : QString();
    if (nome.isEmpty())
        return erro(400, QStringLiteral("nome ausente"));
    // Writes through the pointer into the stored list, so later listings show the new name. Other
    // fields in the body, such as an avatar, are ignored.
    perfil->nome = nome;
    return respostaJson({{QStringLiteral("perfil"), perfilJson(*perfil)}});
}

RespostaFalsa BackendFalso::removerPerfil(const PedidoRecebido& p)
{
    if (!autorizado(p))
        return erro(401, QStringLiteral("token inválido"));
    PerfilFalso* perfil = perfilDoCaminho(p);
    if (!perfil)
        return erro(404, QStringLiteral("perfil inexistente"));
    // Keeps the main profile in place for sessions that name no profile.
    if (perfil->principal)
        return erro(409, QStringLiteral("o perfil principal não pode ser removido"));
    // Copied because `perfil` points into the list being changed; comparing against its own id
    // during the removal would read an element that may have been moved or destroyed.
    const QString id = perfil->id;
    m_perfis.removeIf([&](const PerfilFalso& existente) { return existente.id == id; });
    return respostaJson({{QStringLiteral("ok"), true}});
}

} // namespace telvio::fakes
