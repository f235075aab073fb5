#include "motor/VideoMpv.h"

#include "motor/MotorMpv.h"

#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGSimpleTextureNode>
#include <cmath>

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
        auto* video = static_cast<VideoMpv*>(item);
        m_proximo = video->m_nucleo;
        video->m_renderizador = this;
    }

    // Called before the scene's pass, so that a new core's context exists
    // before the pass draws with it.
    void render() override
    {
        if (m_proximo != m_nucleo) {
            liberar();
            m_nucleo = m_proximo;
            if (m_nucleo)
                criar();
        }
        if (m_direto)
            return;
        QOpenGLFramebufferObject* fbo = framebufferObject();
        if (!m_contexto) {
            QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        desenhar(static_cast<int>(fbo->handle()), fbo->size(), false);
    }

    bool temContexto() const { return m_contexto != nullptr; }
    // Whether this frame's picture goes straight into the scene's target
    // (`desenharNaCena`) in place of the framebuffer.
    void definirDireto(bool direto) { m_direto = direto; }

    // Inside the scene's pass: the target bound now is the window's (or a
    // grab's), of `tamanho` pixels, all of it the item's.
    void desenharNaCena(QSize tamanho)
    {
        QOpenGLContext* contexto = QOpenGLContext::currentContext();
        QOpenGLFunctions* gl = contexto->functions();
        if (!m_contexto) {
            gl->glDisable(GL_SCISSOR_TEST);
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        GLint alvo = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &alvo);
        // A window's rows run bottom-up, a framebuffer's as the scene draws them.
        desenhar(alvo, tamanho, GLuint(alvo) == contexto->defaultFramebufferObject());
    }

private:
    void desenhar(int fbo, QSize tamanho, bool inverter)
    {
        const FuncoesMpv& f = m_nucleo->f();
        const uint64_t mudancas = f.render_context_update(m_contexto);
        mpv_opengl_fbo alvo{fbo, tamanho.width(), tamanho.height(), 0};
        int virar = inverter ? 1 : 0;
        mpv_render_param parametros[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &alvo},
            {MPV_RENDER_PARAM_FLIP_Y, &virar},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        f.render_context_render(m_contexto, parametros);
        QQuickOpenGLUtils::resetOpenGLState();
        if ((mudancas & MPV_RENDER_UPDATE_FRAME) && !m_quadroAvisado) {
            m_quadroAvisado = true;
            avisar([nucleo = m_nucleo.get()](VideoMpv* v) { v->quadroDesenhado(nucleo); });
        }
    }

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
    bool m_direto = false;
};

namespace {

bool perto(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 0.002 && std::abs(a.y() - b.y()) < 0.002;
}

// The picture in the scene's own pass, where the item stands in the stacking
// order: what lies beneath is covered (the item covers the whole target), what
// lies above is drawn over it afterwards. Not depth-aware, so the scene draws
// every item in order instead of its opaque ones first.
class NoNaCena : public QSGRenderNode {
public:
    explicit NoNaCena(RenderizadorMpv* renderizador) : m_renderizador(renderizador) {}

    void definir(const QRectF& retangulo, QSize alvo)
    {
        m_retangulo = retangulo;
        m_alvo = alvo;
    }

    void render(const RenderState*) override { m_renderizador->desenharNaCena(m_alvo); }
    StateFlags changedStates() const override
    {
        return DepthState | StencilState | ScissorState | ColorState | BlendState | CullState | ViewportState
               | RenderTargetState;
    }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return m_retangulo; }

private:
    RenderizadorMpv* m_renderizador;   // owned by the framebuffer node this one hangs from
    QRectF m_retangulo;
    QSize m_alvo;   // in pixels
};

// The item covers its whole window with nothing between them that changes
// how it shows: no transform but a translation to the origin, no opacity, no
// clip, no layer drawing it elsewhere.
bool cobreAJanela(const QQuickItem& item)
{
    const QQuickWindow* janela = item.window();
    if (!janela)
        return false;
    const QRectF tudo(QPointF(0, 0), QSizeF(janela->size()));
    const qreal l = item.width();
    const qreal a = item.height();
    if (!perto(item.mapToScene(QPointF(0, 0)), tudo.topLeft()) || !perto(item.mapToScene(QPointF(l, 0)), tudo.topRight())
        || !perto(item.mapToScene(QPointF(0, a)), tudo.bottomLeft())
        || !perto(item.mapToScene(QPointF(l, a)), tudo.bottomRight()))
        return false;
    for (const QQuickItem* i = &item; i; i = i->parentItem()) {
        if (i->opacity() < 1 || i->clip())
            return false;
        // An ancestor with a layer draws into a texture of its own (so does
        // any ancestor that provides a texture, such as a picture: rare, and
        // the framebuffer is right there too).
        if (i != &item && i->isTextureProvider())
            return false;
    }
    return true;
}

} // namespace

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

QSGNode* VideoMpv::updatePaintNode(QSGNode* velho, UpdatePaintNodeData* dados)
{
    m_renderizador = nullptr;
    auto* no = static_cast<QSGSimpleTextureNode*>(QQuickFramebufferObject::updatePaintNode(velho, dados));
    if (!no || !m_renderizador)
        return no;
    auto* naCena = static_cast<NoNaCena*>(no->firstChild());
    const bool direto = m_renderizador->temContexto() && cobreAJanela(*this);
    m_renderizador->definirDireto(direto);
    if (direto != m_naCena) {
        // The UI thread waits for this synchronisation: it hears of it afterwards.
        QMetaObject::invokeMethod(m_avisos.get(), [avisos = m_avisos.get(), direto] {
            if (avisos->item)
                avisos->item->definirNaJanela(direto);
        }, Qt::QueuedConnection);
    }
    m_naCena = direto;
    if (!direto) {
        delete naCena;
        return no;
    }
    if (!naCena) {
        naCena = new NoNaCena(m_renderizador);
        no->appendChildNode(naCena);
    }
    naCena->definir(boundingRect(), (QSizeF(window()->size()) * window()->effectiveDevicePixelRatio()).toSize());
    // The framebuffer's own picture would be a stale one: nothing of it shows.
    no->setRect(QRectF());
    return no;
}

void VideoMpv::itemChange(ItemChange mudanca, const ItemChangeData& valor)
{
    QQuickFramebufferObject::itemChange(mudanca, valor);
    if (mudanca != ItemSceneChange)
        return;
    disconnect(m_sincronia);
    if (!valor.window)
        return;
    // An ancestor that moves, scales, fades or clips changes nothing of this
    // item, so nothing asks it to draw again: checked before every frame's
    // synchronisation (the UI thread waits then), so that such a frame
    // already draws through the framebuffer.
    m_sincronia = connect(valor.window, &QQuickWindow::beforeSynchronizing, this, [this] {
        if (m_naCena && !cobreAJanela(*this))
            update();
    }, Qt::DirectConnection);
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

void VideoMpv::definirNaJanela(bool naJanela)
{
    if (naJanela == m_naJanela)
        return;
    m_naJanela = naJanela;
    emit naJanelaMudou();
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
