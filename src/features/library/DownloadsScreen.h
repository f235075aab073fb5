#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "features/library/ModeloDownloads.h"

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;
struct DownloadEntry;

// What the download manager holds: running downloads to cancel, finished
// ones to play offline or delete.
struct DownloadsScreen {
    // The home's client; none when the home has no connection.
    std::shared_ptr<JellyfinClient> client;

    static constexpr QStringView nomeTela = u"downloadsScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// Follows the shared manager: each change it announces rebuilds the rows.
class DownloadsScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::ModeloDownloads* modelo READ modelo CONSTANT)
    Q_PROPERTY(bool vazio READ vazio NOTIFY mudou)
    Q_PROPERTY(bool baixando READ baixando NOTIFY mudou)
    Q_PROPERTY(QString resumo READ resumo NOTIFY mudou)
public:
    explicit DownloadsScreenState(QObject* parent = nullptr);

    void iniciar(DownloadsScreen argumentos);

    ModeloDownloads* modelo() const { return m_modelo; }
    bool vazio() const { return m_modelo->rowCount() == 0; }
    bool baixando() const;
    QString resumo() const;

    Q_INVOKABLE void cancelar(const QString& itemId);
    // Asks first; deletes only on "EXCLUIR".
    Q_INVOKABLE void excluir(const QString& itemId);
    // The player on the local file, with the home's client or one that needs none.
    Q_INVOKABLE void tocar(const QString& itemId);

signals:
    void mudou();

private:
    void atualizar();
    QCoro::Task<void> confirmarExclusao(DownloadEntry entrada);

    DownloadsScreen m_args;
    ModeloDownloads* m_modelo;
};

} // namespace telvio
