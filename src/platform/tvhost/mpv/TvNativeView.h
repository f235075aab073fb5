#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace telvio {

class VideoMpv;

// A native player view of the TV host embedded in the window. Once the item
// is complete it takes a view id, its player and its channel
// "telvio/exo_<id>", and then says `created`. Destroying the item stops and
// destroys its player. The item never takes the focus and takes no input: the
// remote's keys stay with the screen around it.
class TvNativeView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString viewType READ viewType WRITE definirViewType NOTIFY viewTypeChanged)
    Q_PROPERTY(QVariantMap creationParams READ creationParams WRITE definirCreationParams NOTIFY creationParamsChanged)
    Q_PROPERTY(QString embedding READ embedding WRITE definirEmbedding NOTIFY embeddingChanged)
    Q_PROPERTY(int viewId READ viewId NOTIFY created)
    // The picture goes straight into the window and fills all of it: what
    // lies beneath the view does not show.
    Q_PROPERTY(bool naJanela READ naJanela NOTIFY naJanelaMudou)

public:
    explicit TvNativeView(QQuickItem* parent = nullptr);
    ~TvNativeView() override;

    QString viewType() const { return m_viewType; }
    void definirViewType(const QString& tipo);
    QVariantMap creationParams() const { return m_creationParams; }
    void definirCreationParams(const QVariantMap& parametros);
    QString embedding() const { return m_embedding; }
    void definirEmbedding(const QString& embedding);
    // -1 until the view exists.
    int viewId() const { return m_viewId; }
    bool naJanela() const;

signals:
    void viewTypeChanged();
    void creationParamsChanged();
    void embeddingChanged();
    void created(int viewId);
    void naJanelaMudou();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& nova, const QRectF& antiga) override;

private:
    QString m_viewType;
    QVariantMap m_creationParams;
    QString m_embedding = QStringLiteral("hybrid");
    int m_viewId = -1;
    QPointer<VideoMpv> m_video;
};

} // namespace telvio
