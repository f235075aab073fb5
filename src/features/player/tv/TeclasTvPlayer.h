#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("features/player/tv/TvPlayerScreenState.h")

namespace telvio {

class TvPlayerScreenState;

// The TV player's own focus node: while it holds the focus, the focus is on
// the video, and it takes the focus back when the state asks for the video.
// Every key the focused control leaves reaches it (the controls lie inside
// it) and goes to the state; what the state does not use goes on to the page
// and the TV's focus traversal.
class TeclasTvPlayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::TvPlayerScreenState* estado READ estado WRITE definirEstado NOTIFY estadoMudou)
public:
    explicit TeclasTvPlayer(QQuickItem* parent = nullptr);

    TvPlayerScreenState* estado() const { return m_estado; }
    void definirEstado(TvPlayerScreenState* estado);

signals:
    void estadoMudou();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;

private:
    bool noVideo() const;
    void entregar(QKeyEvent* evento);

    QPointer<TvPlayerScreenState> m_estado;
};

} // namespace telvio
