// Error reports to the backend, with every credential masked first.
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/ChamadaApi.h"
#include "core/backend/RelatorioErros.h"
#include "core/backend/Segredos.h"

#include <QSet>

namespace telvio {

using namespace std::chrono_literals;
using backend::CampoJson;

namespace {

constexpr qsizetype kMaxMensagem = 500;
constexpr qsizetype kMaxPilha = 4000;
constexpr qsizetype kMaxTextosPorExecucao = 20;

QSet<QString>& errosEnviados()
{
    static QSet<QString> enviados;
    return enviados;
}

QCoro::Task<void> enviarRelatorio(QString mensagem, QString pilha, std::optional<QString> tela)
{
    const std::optional<QString> token = co_await TelvioApi::savedToken();

    auto p = backend::pedido("POST", QStringLiteral("erros"), 10s);
    p.cabecalhos.emplaceBack("Content-Type", "application/json");
    const QString dispositivo = co_await TelvioApi::deviceId();
    p.cabecalhos.emplaceBack("X-Telvio-Device", dispositivo.toUtf8());
    if (token)
        p.cabecalhos.emplaceBack("Authorization", backend::bearer(*token));

    QList<CampoJson> corpo{{QStringLiteral("mensagem"), mensagem}};
    const QString pilhaLimpa = TelvioApi::limparSegredos(pilha).left(kMaxPilha);
    if (!pilhaLimpa.isEmpty())
        corpo.emplaceBack(QStringLiteral("pilha"), pilhaLimpa);
    if (tela)
        corpo.emplaceBack(QStringLiteral("tela"), *tela);
    corpo.emplaceBack(QStringLiteral("versao"), globais().versaoApp);
    corpo.emplaceBack(QStringLiteral("plataforma"), globais().plataformaApp);
    p.corpo = backend::jsonOrdenado(corpo);

    // The answer is not looked at.
    co_await net::enviar(std::move(p));
}

} // namespace

QString TelvioApi::limparSegredos(const QString& texto)
{
    return mascararSegredos(texto);
}

QCoro::Task<void> TelvioApi::reportarErro(QString erro, QString pilha, std::optional<QString> tela)
{
    try {
        const QString mensagem = limparSegredos(erro).left(kMaxMensagem);
        auto& enviados = errosEnviados();
        // The text counts from here, before the first wait: a second report of
        // it started meanwhile, or after a failed send, is not sent.
        if (enviados.size() >= kMaxTextosPorExecucao || enviados.contains(mensagem))
            co_return;
        enviados.insert(mensagem);
        co_await enviarRelatorio(mensagem, std::move(pilha), std::move(tela));
    } catch (...) {
        // A report that fails is lost; it never reaches the caller.
    }
}

QCoro::Task<void> TelvioApi::reportarErro(std::exception_ptr erro, QString pilha, std::optional<QString> tela)
{
    QString texto;
    try {
        texto = textoDoErro(erro);
    } catch (...) {
        co_return;
    }
    co_await reportarErro(std::move(texto), std::move(pilha), std::move(tela));
}

QString textoDoErro(std::exception_ptr erro)
{
    if (!erro)
        return QStringLiteral("erro desconhecido");
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

void instalarRelatorioErros()
{
    // reportarErro swallows its own failures, so a report never brings a
    // second error back into this hook.
    definirGanchoErroAssincrono([](std::exception_ptr erro) { semEsperar(TelvioApi::reportarErro(erro)); });
}

namespace detail {

void esquecerErrosEnviados()
{
    errosEnviados().clear();
}

} // namespace detail

} // namespace telvio
