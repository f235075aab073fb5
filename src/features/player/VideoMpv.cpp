#include "features/player/VideoMpv.h"

#include "features/player/MotorMpv.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/render_gl.h>

namespace telvio {

Q_LOGGING_CATEGORY(logVideo, "telvio.mpv.video")

void usarOpenGlNoQtQuick()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

// Lives on the UI thread. The render thread and libmpv's threads post to it;
// it reaches the item only while the item exists.
class AvisosRender : public QObject {
public:
    QPointer<VideoMpv> item;
};

namespace {

void* enderecoGl(void*, const char* nome)
{
    QOpenGLContext* contexto = QOpenGLContext::currentContext();
    return contexto ? reinterpret_cast<void*>(contexto->getProcAddress(nome)) : nullptr;
}

// Called by libmpv on its own threads when a new picture is ready.
void aoAtualizar(void* contexto)
{
    auto* avisos = static_cast<AvisosRender*>(contexto);
    QMetaObject::invokeMethod(avisos, [avisos] {
        if (avisos->item)
            avisos->item->update();
    }, Qt::QueuedConnection);
}

} // namespace

class RenderizadorMpv : public QQuickFramebufferObject::Renderer {
public:
    explicit RenderizadorMpv(std::shared_ptr<AvisosRender> avisos) : m_avisos(std::move(avisos)) {}

    ~RenderizadorMpv() override { liberar(); }

    void synchronize(QQuickFramebufferObject* item) override
    {
        m_proximo = static_cast<VideoMpv*>(item)->m_nucleo;
    }

    void render() override
    {
        if (m_proximo != m_nucleo) {
            liberar();
            m_nucleo = m_proximo;
            if (m_nucleo)
                criar();
        }
        QOpenGLFramebufferObject* fbo = framebufferObject();
        if (!m_contexto) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        const FuncoesMpv& f = m_nucleo->f();
        const uint64_t mudancas = f.render_context_update(m_contexto);
        mpv_opengl_fbo alvo{static_cast<int>(fbo->handle()), fbo->width(), fbo->height(), 0};
        int inverter = 0;
        mpv_render_param parametros[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &alvo},
            {MPV_RENDER_PARAM_FLIP_Y, &inverter},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        f.render_context_render(m_contexto, parametros);
        QQuickOpenGLUtils::resetOpenGLState();
        if ((mudancas & MPV_RENDER_UPDATE_FRAME) && !m_quadroAvisado) {
            m_quadroAvisado = true;
            avisar([nucleo = m_nucleo.get()](VideoMpv* v) { v->quadroDesenhado(nucleo); });
        }
    }

private:
    template <typename F>
    void avisar(F acao)
    {
        AvisosRender* avisos = m_avisos.get();
        QMetaObject::invokeMethod(avisos, [avisos, acao] {
            if (avisos->item)
                acao(avisos->item.data());
        }, Qt::QueuedConnection);
    }

    void criar()
    {
        const FuncoesMpv& f = m_nucleo->f();
        mpv_opengl_init_params gl{&enderecoGl, nullptr};
        int avancado = 0;
        mpv_render_param parametros[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_ADVANCED_CONTROL, &avancado},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const int r = f.render_context_create(&m_contexto, m_nucleo->handle(), parametros);
        QString motivo;
        if (r < 0) {
            m_contexto = nullptr;
            motivo = QString::fromUtf8(f.error_string(r));
        } else {
            f.render_context_set_update_callback(m_contexto, &aoAtualizar, m_avisos.get());
        }
        m_quadroAvisado = false;
        avisar([nucleo = m_nucleo.get(), ok = r >= 0, motivo](VideoMpv* v) { v->contextoCriado(nucleo, ok, motivo); });
    }

    // Runs with the scene graph's OpenGL context current, before this renderer
    // lets go of its share of the core.
    void liberar()
    {
        if (m_contexto) {
            const FuncoesMpv& f = m_nucleo->f();
            f.render_context_set_update_callback(m_contexto, nullptr, nullptr);
            f.render_context_free(m_contexto);
            m_contexto = nullptr;
        }
        m_nucleo.reset();
    }

    std::shared_ptr<AvisosRender> m_avisos;
    std::shared_ptr<NucleoMpv> m_nucleo;
    std::shared_ptr<NucleoMpv> m_proximo;
    mpv_render_context* m_contexto = nullptr;
    bool m_quadroAvisado = false;
};

VideoMpv::VideoMpv(QQuickItem* parent)
    : QQuickFramebufferObject(parent),
      m_avisos(new AvisosRender, [](AvisosRender* a) { a->deleteLater(); })
{
    m_avisos->item = this;
}

VideoMpv::~VideoMpv()
{
    if (m_motor)
        m_motor->superficieRemovida();
}

QQuickFramebufferObject::Renderer* VideoMpv::createRenderer() const
{
    return new RenderizadorMpv(m_avisos);
}

void VideoMpv::definirMotor(MotorMpv* motor)
{
    if (motor == m_motor)
        return;
    if (m_motor) {
        disconnect(m_motor, nullptr, this, nullptr);
        m_motor->superficieRemovida();
    }
    soltarNucleo();
    m_motor = motor;
    if (m_motor) {
        connect(m_motor, &MotorMpv::descartado, this, &VideoMpv::soltarNucleo);
        connect(m_motor, &QObject::destroyed, this, &VideoMpv::soltarNucleo);
        m_nucleo = m_motor->nucleo();
        if (m_nucleo)
            m_motor->superficieAnexada();
    }
    update();
    emit motorMudou();
}

void VideoMpv::soltarNucleo()
{
    m_nucleo.reset();
    m_quadroAvisado = false;
    if (m_pronto) {
        m_pronto = false;
        emit prontoMudou();
    }
    update();
}

void VideoMpv::contextoCriado(const NucleoMpv* nucleo, bool ok, const QString& motivo)
{
    if (nucleo != m_nucleo.get())
        return;
    if (!ok)
        qCWarning(logVideo).noquote() << "libmpv render context not created:" << motivo;
    if (m_motor)
        m_motor->superficiePronta(nucleo, ok, motivo);
    if (ok && !m_pronto) {
        m_pronto = true;
        emit prontoMudou();
    }
}

void VideoMpv::quadroDesenhado(const NucleoMpv* nucleo)
{
    if (nucleo != m_nucleo.get() || m_quadroAvisado)
        return;
    m_quadroAvisado = true;
    emit primeiroQuadro();
}

} // namespace telvio
