#pragma once

#include "app/navegacao/EstadoTela.h"

#include <QString>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// Sign-in by a code sent to the account's e-mail address: no arguments.
struct LoginScreen {
    static constexpr QStringView nomeTela = u"loginScreen";

    QQuickItem* criar(const Navegacao& de) const;
};

// Two steps: the address (the backend mails a 6-character code), then the
// code (the backend hands the sign-in token, and the home screen takes this
// route's place). One request at a time: while one runs, neither a button
// nor a submitted field starts another.
class LoginScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE definirEmail NOTIFY mudou)
    Q_PROPERTY(QString codigo READ codigo WRITE definirCodigo NOTIFY mudou)
    Q_PROPERTY(Etapa etapa READ etapa NOTIFY mudou)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    // The address as it was sent: no surrounding white space.
    Q_PROPERTY(QString emailLimpo READ emailLimpo NOTIFY mudou)
public:
    enum class Etapa { Email, Codigo };
    Q_ENUM(Etapa)

    using EstadoTela::EstadoTela;

    void iniciar(const LoginScreen&) {}

    QString email() const { return m_email; }
    void definirEmail(const QString& email);
    QString codigo() const { return m_codigo; }
    void definirCodigo(const QString& codigo);
    Etapa etapa() const { return m_etapa; }
    bool ocupado() const { return m_ocupado; }
    QString erro() const { return m_erro; }
    QString emailLimpo() const { return m_email.trimmed(); }

    Q_INVOKABLE void pedirCodigo();
    Q_INVOKABLE void confirmarCodigo();
    Q_INVOKABLE void voltarAoEmail();
    Q_INVOKABLE void usarAtivacao();
    // What back does in the code step: the address step again, unless a request runs.
    Q_INVOKABLE void voltar();

signals:
    void mudou();

private:
    QCoro::Task<void> enviarEmail(QString email);
    QCoro::Task<void> verificar(QString email, QString codigo);
    // Marks the screen busy while `pedido` runs and keeps the text of its
    // failure; completes with whether it succeeded. The caller emits the change.
    QCoro::Task<bool> ocupadoCom(QCoro::Task<void> pedido);

    QString m_email;
    QString m_codigo;
    Etapa m_etapa = Etapa::Email;
    bool m_ocupado = false;
    QString m_erro;
};

} // namespace telvio
