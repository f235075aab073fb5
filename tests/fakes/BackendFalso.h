#pragma once

#include "fakes/ServidorFalso.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace telvio::fakes {

// One profile of the fake account, with the media-server user and token the
// backend hands out for it.
struct PerfilFalso {
    QString id;
    QString nome;
    int avatar = 0;
    bool principal = false;
    QString usuarioMidia;
    QString tokenMidia;
};

// A fault a test can put on an endpoint instead of its normal answer.
struct FalhaBackend {
    enum class Tipo {
        Atraso,         // the normal answer, later (real time; for the demo and manual runs)
        Silencio,       // never answers
        Queda,          // closes the connection without answering
        QuedaNoCorpo,   // starts a 200 and closes the connection mid-body
        Lixo,           // 200 with a body that is not JSON
        Status,         // the given status and body
    };
    Tipo tipo = Tipo::Silencio;
    int atrasoMs = 0;
    int status = 200;
    QByteArray corpo;

    static FalhaBackend atraso(int ms) { return {Tipo::Atraso, ms, 200, {}}; }
    static FalhaBackend silencio() { return {Tipo::Silencio, 0, 200, {}}; }
    static FalhaBackend queda() { return {Tipo::Queda, 0, 200, {}}; }
    static FalhaBackend quedaNoCorpo() { return {Tipo::QuedaNoCorpo, 0, 200, {}}; }
    static FalhaBackend lixo() { return {Tipo::Lixo, 0, 200, {}}; }
    static FalhaBackend comStatus(int status, QByteArray corpo = {}) { return {Tipo::Status, 0, status, std::move(corpo)}; }
};

// The service backend under "/api/app/", as a faithful fake: one account with
// its profiles, e-mail codes, device activation, media sessions, the account
// data, the notice, web links and error reports. It answers with the statuses
// and bodies the client expects, records every request, and takes a fault per
// endpoint. Endpoints are named by their path under "/api/app/" ("login/start",
// "device/poll", "media", "profiles"...); "profiles" also covers "profiles/<id>".
class BackendFalso : public QObject {
    Q_OBJECT
public:
    explicit BackendFalso(QObject* parent = nullptr);

    bool iniciar(quint16 porta = 0);
    // Back to the starting account (one main profile, no notice, no tokens),
    // without faults or recorded requests.
    void redefinir();
    QUrl url() const { return m_servidor.url(); }
    ServidorFalso& servidor() { return m_servidor; }

    // Requests received, all or for one endpoint (any method unless given).
    QList<PedidoRecebido> pedidos() const { return m_servidor.pedidos(); }
    QList<PedidoRecebido> pedidosPara(const QString& ponto, const QByteArray& metodo = {}) const;
    void limparPedidos() { m_servidor.limparPedidos(); }

    // Faults, per endpoint and optionally per method; they stay until cleared.
    void falhar(const QString& ponto, FalhaBackend falha, const QByteArray& metodo = {});
    void limparFalhas() { m_falhas.clear(); }

    // Sign-in tokens the fake accepts.
    QString emitirToken();
    void aceitarToken(const QString& token) { m_tokens.insert(token); }
    void revogarTokens() { m_tokens.clear(); }

    // E-mail sign-in.
    void definirEmailIndisponivel(bool indisponivel) { m_emailIndisponivel = indisponivel; }
    // The code "sent" to that address, empty when none is pending.
    QString codigoEmail(const QString& email) const { return m_codigosEmail.value(email.trimmed().toLower()); }
    // Told of every code "sent", with its address (the demo prints them).
    void aoEnviarCodigo(std::function<void(const QString& email, const QString& codigo)> aviso)
    {
        m_aoEnviarCodigo = std::move(aviso);
    }

    // Device activation. The interval is sent as given; an undefined value leaves the key out.
    void definirIntervaloPoll(const QJsonValue& intervalo) { m_intervaloPoll = intervalo; }
    QString ultimoCodigoAtivacao() const { return m_ultimoCodigo; }
    void confirmarAtivacao(const QString& codigo);
    void expirarAtivacao(const QString& codigo);
    // Codes confirm by themselves once this long has passed on the process
    // clock since they were handed out; negative: never.
    void confirmarAutomaticamente(int ms) { m_confirmacaoAutomaticaMs = ms; }

    // The account.
    void definirConta(const QJsonObject& conta) { m_conta = conta; }
    void definirPerfis(QList<PerfilFalso> perfis) { m_perfis = std::move(perfis); }
    const QList<PerfilFalso>& perfis() const { return m_perfis; }
    // The media server address every session names.
    void definirServidorMidia(const QString& url) { m_servidorMidia = url; }
    // The object under "aviso", or none for a reply without it.
    void definirAviso(std::optional<QJsonObject> aviso) { m_aviso = std::move(aviso); }

    // Bodies of the error reports received, in order.
    QList<QJsonObject> relatorios() const;

    // The demo account: two profiles, an info notice, and activation codes
    // confirmed a few seconds after they are handed out.
    void modoDemo(const QString& servidorMidia);

private:
    enum class EstadoAtivacao { Pendente, Confirmada, Expirada };
    struct Ativacao {
        EstadoAtivacao estado = EstadoAtivacao::Pendente;
        qint64 criadaEm = 0;
        QString token;
    };
    struct FalhaRegistrada {
        QString ponto;
        QByteArray metodo;
        FalhaBackend falha;
    };

    void rota(const QByteArray& metodo, const QString& ponto, const QString& padrao,
              std::function<RespostaFalsa(const PedidoRecebido&)> tratar);
    bool autorizado(const PedidoRecebido& pedido) const;
    const PerfilFalso* perfilDaSessao(const QString& perfil) const;
    PerfilFalso* perfilPorId(const QString& id);
    // The profile named by the request's path ("/profiles/<id>"), or none.
    PerfilFalso* perfilDoCaminho(const PedidoRecebido& p);
    QString novoId(const QString& prefixo);

    RespostaFalsa loginStart(const PedidoRecebido& p);
    RespostaFalsa loginVerify(const PedidoRecebido& p);
    RespostaFalsa deviceStart(const PedidoRecebido& p);
    RespostaFalsa devicePoll(const PedidoRecebido& p);
    RespostaFalsa media(const PedidoRecebido& p);
    RespostaFalsa account(const PedidoRecebido& p);
    RespostaFalsa aviso(const PedidoRecebido& p);
    RespostaFalsa webLink(const PedidoRecebido& p);
    RespostaFalsa erros(const PedidoRecebido& p);
    RespostaFalsa listarPerfis(const PedidoRecebido& p);
    RespostaFalsa criarPerfil(const PedidoRecebido& p);
    RespostaFalsa renomearPerfil(const PedidoRecebido& p);
    RespostaFalsa removerPerfil(const PedidoRecebido& p);

    ServidorFalso m_servidor;
    QList<FalhaRegistrada> m_falhas;
    QSet<QString> m_tokens;
    bool m_emailIndisponivel = false;
    QHash<QString, QString> m_codigosEmail;
    std::function<void(const QString&, const QString&)> m_aoEnviarCodigo;
    QHash<QString, Ativacao> m_ativacoes;
    QString m_ultimoCodigo;
    QJsonValue m_intervaloPoll = 3;
    int m_confirmacaoAutomaticaMs = -1;
    QJsonObject m_conta;
    QList<PerfilFalso> m_perfis;
    QString m_servidorMidia;
    std::optional<QJsonObject> m_aviso;
    int m_sequencia = 0;
};

} // namespace telvio::fakes
