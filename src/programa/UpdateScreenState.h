#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/updater/UpdateInfo.h"

#include <QVariantMap>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// The update screen's arguments: the offer the start gate accepted. The gate
// shows it as its own content (its skip is the view's `pular` signal).
struct UpdateScreen {
    UpdateInfo info;

    static constexpr QStringView nomeTela = u"updateScreen";

    QQuickItem* criar(const Navegacao& de) const;
};

// Downloads and installs the offer as soon as the screen starts; a failed
// attempt shows why and offers a retry and, when allowed, a skip: at once
// for an optional update, from the second failed attempt on for a required
// one. A success ends the program, so there is no success state. Progress
// and failures that arrive after the screen is gone are dropped.
class UpdateScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap info READ info NOTIFY mudou)
    Q_PROPERTY(QString versao READ versao NOTIFY mudou)
    Q_PROPERTY(bool obrigatoria READ obrigatoria NOTIFY mudou)
    Q_PROPERTY(double progresso READ progresso NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool baixando READ baixando NOTIFY mudou)
    Q_PROPERTY(int tentativas READ tentativas NOTIFY mudou)
    Q_PROPERTY(bool podePular READ podePular NOTIFY mudou)
public:
    static inline const QString textoInvalida = QStringLiteral(
        "O arquivo baixado não passou na verificação de segurança e não foi instalado. Tente mais tarde.");
    static inline const QString textoFalha = QStringLiteral("Não foi possível baixar a atualização. Verifique sua internet.");

    explicit UpdateScreenState(QObject* parent = nullptr);
    ~UpdateScreenState() override;

    // The offer, and its first attempt; once.
    void iniciar(const UpdateScreen& tela);

    QVariantMap info() const { return m_info.paraQml(); }
    QString versao() const { return m_info.version; }
    bool obrigatoria() const { return m_info.obrigatoria; }
    double progresso() const { return m_progresso; }
    QString erro() const { return m_erro; }
    bool baixando() const { return m_baixando; }
    int tentativas() const { return m_tentativas; }
    bool podePular() const { return !m_baixando && (!m_info.obrigatoria || m_tentativas >= 2); }

    // A new attempt, unless one is running.
    Q_INVOKABLE void atualizar();
    // Goes on without the update, when allowed.
    Q_INVOKABLE void pular();

signals:
    void mudou();
    void pulou();

private:
    QCoro::Task<void> tentar();

    UpdateInfo m_info;
    double m_progresso = 0;
    QString m_erro;
    bool m_baixando = false;
    int m_tentativas = 0;
};

} // namespace telvio
