#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/backend/AccountInfo.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Alarme;
class Navegacao;

// The signed-in account: no arguments.
struct AccountScreen {
    static constexpr QStringView nomeTela = u"accountScreen";

    QQuickItem* criar(const Navegacao& de) const;
    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
};

// Day, month and year as "05/03/2021".
QString dataBr(const QDateTime& data);

// Opens the account's page on the service's web site from the page of `de`:
// a signed address the backend hands out, in the browser on the desktop, else
// (or when the browser does not start) as a QR code in a dialog. The address
// signs its holder in for a while: it is shown and handed on, never logged.
QCoro::Task<void> abrirNoPainel(Navegacao& de);

// The account data and the application's version; on the TV a QR code of the
// account's page, renewed every 540 s while the screen is open (the address
// is valid for 10 minutes). Signing out leaves device activation alone on
// the stack.
class AccountScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool carregando READ carregando NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool temConta READ temConta NOTIFY mudou)
    Q_PROPERTY(QString usuario READ usuario NOTIFY mudou)
    Q_PROPERTY(QString email READ email NOTIFY mudou)
    Q_PROPERTY(QString inicial READ inicial NOTIFY mudou)
    // dataBr of the customer-since date, empty when the account has none.
    Q_PROPERTY(QString membroDesde READ membroDesde NOTIFY mudou)
    Q_PROPERTY(QString versao READ versao NOTIFY mudou)
    Q_PROPERTY(QString linkQr READ linkQr NOTIFY mudou)
    Q_PROPERTY(bool qrFalhou READ qrFalhou NOTIFY mudou)
public:
    static constexpr std::chrono::seconds kRenovacaoQr{540};

    explicit AccountScreenState(QObject* parent = nullptr);
    ~AccountScreenState() override;

    void iniciar(const AccountScreen& = {});

    bool carregando() const { return m_carregando; }
    QString erro() const { return m_erro; }
    bool temConta() const { return m_conta.has_value(); }
    QString usuario() const { return m_conta ? m_conta->usuario : QString(); }
    QString email() const { return m_conta ? m_conta->email : QString(); }
    QString inicial() const;
    QString membroDesde() const;
    QString versao() const { return m_versao; }
    QString linkQr() const { return m_linkQr; }
    bool qrFalhou() const { return m_qrFalhou; }

    Q_INVOKABLE void carregar();
    Q_INVOKABLE void gerarQr();
    Q_INVOKABLE void sair();
    Q_INVOKABLE void abrirPainel();

signals:
    void mudou();

private:
    QCoro::Task<void> lerConta();
    QCoro::Task<void> renovarQr();
    QCoro::Task<void> encerrarSessao();

    bool m_iniciado = false;
    std::optional<AccountInfo> m_conta;
    QString m_erro;
    bool m_carregando = true;
    QString m_versao;
    QString m_linkQr;
    bool m_qrFalhou = false;
    std::unique_ptr<Alarme> m_alarme;
};

} // namespace telvio
