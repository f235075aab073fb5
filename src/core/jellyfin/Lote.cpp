// The batch exchange: many catalogue reads in one POST to "/telvio/lote",
// answered one JSON line per request as the server has each answer.
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Erros.h"
#include "core/jellyfin/ClienteInterno.h"
#include "core/jellyfin/DecodificarJson.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

namespace telvio::detail {
namespace {

class LoteFalhou : public Falha {
public:
    explicit LoteFalhou(const char* motivo) : Falha(TipoFalha::formato, motivo) {}
};

QByteArray corpoDoLote(const QList<PedidoLote>& pedidos)
{
    QJsonArray lista;
    for (const PedidoLote& p : pedidos) {
        QJsonObject item{{QStringLiteral("id"), p.id}, {QStringLiteral("path"), p.path}};
        if (!p.query.isEmpty()) {
            QJsonObject query;
            for (const auto& [nome, valor] : p.query)
                query.insert(nome, valor);
            item.insert(QStringLiteral("query"), query);
        }
        lista.append(item);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("pedidos"), lista}}).toJson(QJsonDocument::Compact);
}

// What one exchange has learnt so far.
struct Andamento {
    QHash<QString, PedidoLote> esperando;
    QSet<QString> com401;
    bool algumaLinhaCasada = false;
};

QCoro::Task<void> tratarLinha(QString linha, Andamento& andamento)
{
    if (linha.isEmpty())
        co_return;
    const QJsonValue valor = co_await decodificarJson(std::move(linha));
    const QJsonObject objeto = valor.toObject();
    const QJsonValue id = objeto.value(QStringLiteral("id"));
    const QJsonValue status = objeto.value(QStringLiteral("status"));
    if (!valor.isObject() || !id.isString() || !status.isDouble())
        throw LoteFalhou("a reply line is not an answer");

    auto achado = andamento.esperando.find(id.toString());
    if (achado == andamento.esperando.end())
        co_return;   // unknown or already answered
    PedidoLote pedido = std::move(achado.value());
    andamento.esperando.erase(achado);
    andamento.algumaLinhaCasada = true;

    const int codigo = status.toInt();
    if (codigo == 401) {
        // Read again directly once the session has been renewed.
        andamento.com401.insert(pedido.id);
        andamento.esperando.insert(pedido.id, std::move(pedido));
        co_return;
    }
    if (codigo == 200 && objeto.contains(QStringLiteral("body"))) {
        pedido.completer.cumprir(objeto.value(QStringLiteral("body")));
        co_return;
    }
    pedido.completer.falhar(std::make_exception_ptr(TelvioApiException(mensagemCatalogo(codigo))));
}

// Reads the reply line by line as it streams; a carriage return, a line feed
// or both end a line. The exchange fails when no further line has come for the
// idle limit: bytes that never make a line (a server trickling one line for
// ever) do not keep it alive.
QCoro::Task<void> lerResposta(net::RespostaEmFluxo& fluxo, Andamento& andamento)
{
    bool semLinha = false;
    const std::unique_ptr<Alarme> alarme = relogio().criarAlarme();
    QObject::connect(alarme.get(), &Alarme::disparou, alarme.get(), [&fluxo, &semLinha] {
        semLinha = true;
        fluxo.abortar();
    });
    alarme->iniciar(JellyfinClient::limiteOciosoLote, false);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString pendente;
    qsizetype varrido = 0;   // the part of `pendente` known to hold no line end
    for (;;) {
        std::optional<QByteArray> pedaco;
        try {
            pedaco = co_await fluxo.proximoPedaco();
        } catch (const net::ErroRede&) {
            if (semLinha)
                throw net::TempoEsgotado();
            throw;
        }
        if (pedaco)
            pendente += utf8(*pedaco);
        qsizetype inicio = 0;
        for (qsizetype i = varrido; i < pendente.size(); ++i) {
            const QChar c = pendente.at(i);
            if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                continue;
            co_await tratarLinha(pendente.mid(inicio, i - inicio), andamento);
            inicio = i + 1;
            alarme->iniciar(JellyfinClient::limiteOciosoLote, false);
        }
        pendente.remove(0, inicio);
        varrido = pendente.size();
        // Each line is one reply: it is held whole until its end arrives.
        if (pendente.size() > net::kLimiteJson)
            throw net::ErroFormato("a batch reply line is larger than a reply may be");
        if (!pedaco) {
            co_await tratarLinha(pendente, andamento);
            co_return;
        }
    }
}

QCoro::Task<void> trocar(const Estado& estado, const QList<PedidoLote>& pedidos, Andamento& andamento)
{
    net::Pedido pedido;
    pedido.metodo = "POST";
    pedido.url = QUrl(estado->session.serverUrl + QStringLiteral("/telvio/lote"));
    pedido.cabecalhos = cabecalhos(estado->session);
    pedido.cabecalhos.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    pedido.corpo = corpoDoLote(pedidos);
    pedido.limite = JellyfinClient::limiteCabecalhosLote;
    std::unique_ptr<net::RespostaEmFluxo> fluxo =
        co_await net::abrirFluxo(std::move(pedido), std::chrono::milliseconds{0});   // idle counted in lines
    if (fluxo->status() != 200) {
        try {
            co_await fluxo->lerTudo();
        } catch (...) {
        }
        throw LoteFalhou("the batch endpoint refused the exchange");
    }
    co_await lerResposta(*fluxo, andamento);
}

QCoro::Task<void> lerDiretoPara(Estado estado, PedidoLote pedido, bool renovar)
{
    try {
        QJsonValue valor = co_await getDireto(std::move(estado), pedido.path, pedido.query, pedido.timeout, renovar);
        pedido.completer.cumprir(std::move(valor));
    } catch (...) {
        pedido.completer.falhar(std::current_exception());
    }
}

} // namespace

void enviarLote(const Estado& estado)
{
    if (estado->timerLote) {
        // The timer may be the one firing right now: let it go later.
        estado->timerLote->parar();
        estado->timerLote.release()->deleteLater();
    }
    if (estado->filaLote.isEmpty())
        return;
    QList<PedidoLote> pedidos = std::move(estado->filaLote);
    estado->filaLote.clear();
    semEsperar(despacharLote(estado, std::move(pedidos)));
}

QCoro::Task<void> despacharLote(Estado estado, QList<PedidoLote> pedidos)
{
    Andamento andamento;
    for (const PedidoLote& p : pedidos)
        andamento.esperando.insert(p.id, p);

    try {
        co_await trocar(estado, pedidos, andamento);
    } catch (const ObjetoEncerrado&) {
        // The clock the exchange was timed on has gone: its readers end the
        // same way, and nothing is asked again on their behalf.
        for (PedidoLote& p : andamento.esperando)
            p.completer.falhar(std::current_exception());
        co_return;
    } catch (...) {
        // An endpoint that cannot even start answering is not tried again for a while.
        if (!andamento.algumaLinhaCasada)
            desligarLote();
    }

    bool renovou = false;
    std::exception_ptr saiu;
    if (!andamento.com401.isEmpty()) {
        renovou = true;
        try {
            co_await renovarSessao(estado);
        } catch (...) {
            // The backend signed the user out.
            saiu = std::current_exception();
        }
    }

    for (const PedidoLote& p : pedidos) {
        auto achado = andamento.esperando.find(p.id);
        if (achado == andamento.esperando.end())
            continue;
        if (saiu && andamento.com401.contains(p.id))
            achado->completer.falhar(saiu);
        else
            semEsperar(lerDiretoPara(estado, achado.value(), !renovou));
    }
}

} // namespace telvio::detail
