#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/updater/UpdateInfo.h"

#include <QQmlParserStatus>
#include <QQuickItem>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace telvio {

// What the first page shows: the loading logo until the stored sign-in token
// is read, then the activation screen (no token) or the home screen; in
// place of all of them the update screen for an offer the gate accepts. A
// required offer is accepted whenever it arrives, an optional one only within
// 4 s of the gate's start (monotonic clock). Answers that arrive after the
// gate is gone are dropped. A required offer brings the update screen to the
// top by closing the pages above the gate.
class StartGateState : public EstadoTela, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Tela tela READ tela NOTIFY mudou)
    Q_PROPERTY(bool tokenLido READ tokenLido NOTIFY mudou)
    Q_PROPERTY(bool pulou READ pulou NOTIFY mudou)
    Q_PROPERTY(QVariantMap atualizacao READ atualizacao NOTIFY mudou)
public:
    enum class Tela { Logo, Ativar, Home, Atualizacao };
    Q_ENUM(Tela)

    static constexpr qint64 janelaOpcionalMs = 4000;

    explicit StartGateState(QObject* parent = nullptr);
    ~StartGateState() override;

    Tela tela() const;
    bool tokenLido() const { return m_tokenLido; }
    bool temToken() const { return m_token.has_value(); }
    bool pulou() const { return m_pulou; }
    QVariantMap atualizacao() const;
    const std::optional<UpdateInfo>& update() const { return m_update; }

    // Starts the token read and the update check; once.
    Q_INVOKABLE void iniciar();
    // The update screen's skip.
    Q_INVOKABLE void pular();
    // Starts the screen the view has just made its content (the update
    // screen with the accepted offer, the activation or the home) as that
    // screen's opener would; the logo has nothing to start.
    Q_INVOKABLE void iniciarConteudo(QQuickItem* conteudo);

    void classBegin() override {}
    void componentComplete() override { iniciar(); }

signals:
    void mudou();

private:
    void anunciar();
    QCoro::Task<void> lerToken();
    QCoro::Task<void> verificarAtualizacao();

    bool m_iniciado = false;
    bool m_tokenLido = false;
    std::optional<QString> m_token;
    std::optional<UpdateInfo> m_update;
    bool m_pulou = false;
    qint64 m_inicio = 0;
};

} // namespace telvio
