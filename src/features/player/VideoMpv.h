#pragma once

#include "features/player/NucleoMpv.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace telvio {

class MotorMpv;
class AvisosRender;

// Qt Quick draws the picture through libmpv's OpenGL render API only when its
// scene graph runs on OpenGL (Windows defaults to Direct3D). Start-up calls this
// before the first window exists.
void usarOpenGlNoQtQuick();

// The picture of a MotorMpv, drawn into the item fitted and letterboxed on black
// (libmpv keeps the aspect ratio inside the item's framebuffer). The render
// context lives on the render thread: it is created before the engine's first
// load and freed before the engine's core goes.
class VideoMpv : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::MotorMpv* motor READ motor WRITE definirMotor NOTIFY motorMudou)
    Q_PROPERTY(bool pronto READ pronto NOTIFY prontoMudou)

public:
    explicit VideoMpv(QQuickItem* parent = nullptr);
    ~VideoMpv() override;

    MotorMpv* motor() const { return m_motor; }
    void definirMotor(MotorMpv* motor);
    // The render context exists and the engine draws into it.
    bool pronto() const { return m_pronto; }

    Renderer* createRenderer() const override;

signals:
    void motorMudou();
    void prontoMudou();
    // The first picture of the engine's video reached the framebuffer.
    void primeiroQuadro();

private:
    friend class RenderizadorMpv;
    friend class AvisosRender;
    void contextoCriado(const NucleoMpv* nucleo, bool ok, const QString& motivo);
    void quadroDesenhado(const NucleoMpv* nucleo);
    void soltarNucleo();

    QPointer<MotorMpv> m_motor;
    std::shared_ptr<NucleoMpv> m_nucleo;     // read by the renderer while the UI thread waits
    std::shared_ptr<AvisosRender> m_avisos;
    bool m_pronto = false;
    bool m_quadroAvisado = false;
};

} // namespace telvio
