#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The details page of a movie or series: what its caller gives it. For now
// a marked stand-in that shows the title and a way back.
struct DetailsScreen {
    std::shared_ptr<JellyfinClient> client;
    QString itemId;
    // Shown while the page loads; none when the caller has only the id.
    std::optional<JfItem> item;
    QList<JfItem> versions;
    // Start playing as soon as the page is ready.
    bool tocar = false;

    static constexpr QStringView nomeTela = u"detailsScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

class DetailsScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titulo READ titulo NOTIFY mudou)
    Q_PROPERTY(QString itemId READ itemId NOTIFY mudou)
public:
    using EstadoTela::EstadoTela;

    void iniciar(DetailsScreen argumentos);

    QString titulo() const;
    QString itemId() const { return m_args.itemId; }
    const DetailsScreen& argumentos() const { return m_args; }

signals:
    void mudou();

private:
    DetailsScreen m_args;
};

} // namespace telvio
