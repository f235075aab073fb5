#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace telvio {

// The played fraction of an item, 0 to 1 (0 without a percentage).
double fracaoAssistida(const JfItem& item);
// The continue card's grey line: "T<s>:E<e>" for an episode and the time
// left ("faltam <n> min"), joined by " · "; empty when it has neither.
QString linhaContinuar(const JfItem& item);

// What a landscape continue-watching card shows and where it leads; its view
// hands it the card's page's way to the stack (`navegacao: Pagina.navegacao`).
class CartaoContinuarState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant client READ client WRITE definirClient NOTIFY mudou)
    Q_PROPERTY(QVariant item READ item WRITE definirItem NOTIFY mudou)
    Q_PROPERTY(QString titulo READ titulo NOTIFY mudou)
    Q_PROPERTY(QString detalhe READ detalhe NOTIFY mudou)
    Q_PROPERTY(double fracao READ fracao NOTIFY mudou)
    Q_PROPERTY(QString enderecoImagem READ enderecoImagem NOTIFY mudou)
public:
    using EstadoTela::EstadoTela;

    QVariant client() const { return QVariant::fromValue(m_client); }
    void definirClient(const QVariant& client);
    QVariant item() const { return QVariant::fromValue(m_item); }
    void definirItem(const QVariant& item);
    QString titulo() const;
    QString detalhe() const { return linhaContinuar(m_item); }
    double fracao() const { return fracaoAssistida(m_item); }
    QString enderecoImagem() const;

    // Opens the details of the title (an episode's series).
    Q_INVOKABLE void abrir();

signals:
    void mudou();

private:
    std::shared_ptr<JellyfinClient> m_client;
    JfItem m_item;
};

} // namespace telvio
