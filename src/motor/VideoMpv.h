#pragma once

#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace telvio {


class AvisosRender;
class RenderizadorMpv;

// Qt Quick draws the picture through libmpv's OpenGL render API only when its
// scene graph runs on OpenGL (Windows defaults to Direct3D). Start-up calls this
// before the first window exists.
void usarOpenGlNoQtQuick();

// The picture of a MotorMpv, drawn into the item fitted and letterboxed on black
// (libmpv keeps the aspect ratio inside the item's framebuffer). The render
// context lives on the render thread: it is created before the engine's first
// load and freed before the engine's core goes. While the item alone covers
// the whole window, untransformed, opaque and unclipped, libmpv draws straight
// into the window in the item's turn of the scene, and the framebuffer is left
// out: the software rasteriser then fills the picture's pixels once, not twice.
class VideoMpv : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(telvio::MotorMpv* motor READ motor WRITE definirMotor NOTIFY motorMudou)
    Q_PROPERTY(bool pronto READ pronto NOTIFY prontoMudou)
    // The picture went straight into the window at the last frame: it fills
    // all of it, letterbox included, so nothing beneath the item shows.
    Q_PROPERTY(bool naJanela READ naJanela NOTIFY naJanelaMudou)

public:
    explicit VideoMpv(QQuickItem* parent = nullptr);
    ~VideoMpv() override;

    MotorMpv* motor() const { return m_motor; }
    void definirMotor(MotorMpv* motor);
    // The render context exists and the engine draws into it.
    bool pronto() const { return m_pronto; }
    bool naJanela() const { return m_naJanela; }

    Renderer* createRenderer() const override;

signals:
    void motorMudou();
    void prontoMudou();
    void naJanelaMudou();
    // The first picture of the engine's video was drawn.
    void primeiroQuadro();

protected:
    QSGNode* updatePaintNode(QSGNode* no, UpdatePaintNodeData* dados) override;
    void itemChange(ItemChange mudanca, const ItemChangeData& valor) override;

private:
    friend class RenderizadorMpv;
    friend class AvisosRender;
    void contextoCriado(const NucleoMpv* nucleo, bool ok, const QString& motivo);
    void quadroDesenhado(const NucleoMpv* nucleo);
    void soltarNucleo();
    void definirNaJanela(bool naJanela);

    QPointer<MotorMpv> m_motor;
    std::shared_ptr<NucleoMpv> m_nucleo;     // read by the renderer while the UI thread waits
    std::shared_ptr<AvisosRender> m_avisos;
    bool m_pronto = false;
    bool m_quadroAvisado = false;
    // Render thread only, while the UI thread waits: the renderer names itself
    // here when it synchronises.
    RenderizadorMpv* m_renderizador = nullptr;
    // The picture went straight into the window at the last synchronisation.
    bool m_naCena = false;
    // What the UI thread was told of it, once the frame was synchronised.
    bool m_naJanela = false;
    QMetaObject::Connection m_sincronia;
};

} // namespace telvio
