#include "app/inicio/RelatorioErro.h"

#include "core/async/SemEsperar.h"
#include "core/backend/RelatorioErros.h"
#include "core/backend/Segredos.h"
#include "core/backend/TelvioApi.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlError>
#include <QRegularExpression>
#include <QStringList>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcRelatorio, "telvio.relatorio")

DestinoRelatorio& destino()
{
    static DestinoRelatorio valor;
    return valor;
}

void relatarExcecao(std::exception_ptr erro)
{
    if (destino())
        destino()(textoDoErro(erro), {});
    else
        semEsperar(TelvioApi::reportarErro(erro));
}

bool ehErroDaView(const QQmlError& mensagem)
{
    // A thrown JavaScript error reads "TypeError: …", "ReferenceError: …" or
    // the name of any other Error type.
    static const QRegularExpression lancado(QStringLiteral("^[A-Za-z_$][\\w$]*Error: "));
    const QString texto = mensagem.description();
    if (lancado.match(texto).hasMatch())
        return true;
    // What the engine says about a live object (a binding loop, a value a
    // property refuses) or what a type says about itself ("QML Item: …") is a
    // warning. A component that failed to build, or any other thrown value,
    // comes with neither.
    if (mensagem.object() || texto.startsWith(QLatin1String("QML ")))
        return false;
    return !texto.startsWith(QLatin1String("Unable to assign")) && !texto.contains(QLatin1String("Binding loop detected"));
}

void imprimir(const QQmlError& mensagem)
{
    const QByteArray arquivo = mensagem.url().toString().toUtf8();
    const QMessageLogger registro(arquivo.constData(), mensagem.line(), nullptr);
    const QString texto = mascararSegredos(mensagem.toString());
    switch (mensagem.messageType()) {
    case QtDebugMsg:
        registro.debug().noquote() << texto;
        break;
    case QtInfoMsg:
        registro.info().noquote() << texto;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        // The engine never ends the program over a view's message.
        registro.critical().noquote() << texto;
        break;
    case QtWarningMsg:
        registro.warning().noquote() << texto;
        break;
    }
}

} // namespace

void enviarRelatorioErro(const QString& erro, const QString& pilha)
{
    if (destino()) {
        destino()(erro, pilha);
        return;
    }
    qCWarning(lcRelatorio).noquote() << "error:" << mascararSegredos(erro);
    semEsperar(TelvioApi::reportarErro(erro, pilha));
}

void definirDestinoRelatorios(DestinoRelatorio novo)
{
    destino() = std::move(novo);
}

void instalarGanchosDeErro(QQmlEngine& engine)
{
    // Every message still reaches the console as the engine would print it,
    // masked like the reports: a view's message can quote an address or a
    // value with a credential in it. Only its errors are reported, each
    // batch once, its locations as the stack.
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& mensagens) {
        QString erro;
        QStringList pilha;
        for (const QQmlError& e : mensagens) {
            imprimir(e);
            if (!ehErroDaView(e))
                continue;
            QString local = e.url().isValid() ? e.url().toString() : QStringLiteral("<desconhecido>");
            if (e.line() > 0)
                local += QLatin1Char(':') + QString::number(e.line());
            if (e.column() > 0)
                local += QLatin1Char(':') + QString::number(e.column());
            // A component that failed to build names each file on the way to
            // the cause; the first line is the report's text.
            if (erro.isEmpty())
                erro = e.description();
            else
                local += QStringLiteral(": ") + e.description();
            pilha.append(local);
        }
        if (!erro.isEmpty())
            enviarRelatorioErro(erro, pilha.join(QLatin1Char('\n')));
    });
    // reportarErro swallows its own failures, so a report never brings a
    // second error back into this hook.
    definirGanchoErroAssincrono(&relatarExcecao);
}

} // namespace telvio
