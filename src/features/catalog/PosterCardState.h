#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace telvio {

// What a poster card shows of its title and where it leads. `client` is a
// std::shared_ptr<JellyfinClient> and `item` a JfItem, both in QVariants as
// the keyed model's `item` role hands them. Its view hands it the card's
// page's way to the stack (`navegacao: Pagina.navegacao`).
class PosterCardState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant client READ client WRITE definirClient NOTIFY mudou)
    Q_PROPERTY(QVariant item READ item WRITE definirItem NOTIFY mudou)
    Q_PROPERTY(QString titulo READ titulo NOTIFY mudou)
    Q_PROPERTY(QString segundaLinha READ segundaLinha NOTIFY mudou)
    Q_PROPERTY(QString idAlvo READ idAlvo NOTIFY mudou)
    Q_PROPERTY(bool tem4k READ tem4k NOTIFY mudou)
    Q_PROPERTY(bool assistido READ assistido NOTIFY mudou)
    // 0 to 1; below 0 when no progress bar is drawn.
    Q_PROPERTY(double progresso READ progresso NOTIFY mudou)
    Q_PROPERTY(QString enderecoImagem READ enderecoImagem NOTIFY mudou)

public:
    static constexpr int alturaMaximaImagem = 400;

    explicit PosterCardState(QObject* parent = nullptr);

    QVariant client() const { return QVariant::fromValue(m_client); }
    void definirClient(const QVariant& client);
    QVariant item() const { return QVariant::fromValue(m_item); }
    void definirItem(const QVariant& item);

    QString titulo() const;
    QString segundaLinha() const;
    QString idAlvo() const;
    bool tem4k() const { return m_item.tem4k(); }
    bool assistido() const { return m_item.played; }
    double progresso() const;
    QString enderecoImagem() const;

    // Pushes the details page of the title; its result is not awaited.
    Q_INVOKABLE void abrirDetalhes();
    // Asks for the item's context menu.
    Q_INVOKABLE void abrirMenu();

signals:
    void mudou();
    // The context menu of this card's item was asked for (hold, long press, right click).
    void menuPedido();

private:
    std::shared_ptr<JellyfinClient> m_client;
    JfItem m_item;
};

} // namespace telvio
