#pragma once

// libmpv's OpenGL render API as the playback floors drive it: with libmpv's
// defaults, into a bare Qt Quick window's own pass.

#include <QMetaObject>
#include <QOpenGLContext>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <cstdio>
#include <cstdlib>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace telvio::bench {

inline void* enderecoGl(void*, const char* nome)
{
    QOpenGLContext* contexto = QOpenGLContext::currentContext();
    return contexto ? reinterpret_cast<void*>(contexto->getProcAddress(nome)) : nullptr;
}

// Render thread, the window's context current: a render context for `mpv`
// that asks `janela` for a frame whenever libmpv has one. The program ends
// when libmpv cannot make one, as a floor without a picture measures nothing.
inline mpv_render_context* criarRenderMpv(mpv_handle* mpv, QQuickWindow* janela)
{
    mpv_opengl_init_params gl{&enderecoGl, nullptr};
    mpv_render_param parametros[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* render = nullptr;
    if (mpv_render_context_create(&render, mpv, parametros) < 0) {
        std::fprintf(stderr, "no libmpv render context\n");
        std::exit(1);
    }
    mpv_render_context_set_update_callback(render, [](void* p) {
        auto* alvo = static_cast<QQuickWindow*>(p);
        QMetaObject::invokeMethod(alvo, [alvo] { alvo->update(); }, Qt::QueuedConnection);
    }, janela);
    return render;
}

// Render thread, inside the window's pass: its own framebuffer is bound.
inline void desenharMpv(mpv_render_context* render, QQuickWindow* janela)
{
    janela->beginExternalCommands();
    mpv_render_context_update(render);
    const QSize tamanho = janela->size() * janela->effectiveDevicePixelRatio();
    mpv_opengl_fbo alvo{static_cast<int>(QOpenGLContext::currentContext()->defaultFramebufferObject()),
                        tamanho.width(), tamanho.height(), 0};
    int virar = 1;
    mpv_render_param parametros[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &alvo},
        {MPV_RENDER_PARAM_FLIP_Y, &virar},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(render, parametros);
    QQuickOpenGLUtils::resetOpenGLState();
    janela->endExternalCommands();
}

// A core that decodes and plays without sound, its pictures for a render context.
inline mpv_handle* criarNucleoMpv()
{
    mpv_handle* mpv = mpv_create();
    if (!mpv)
        return nullptr;
    mpv_set_option_string(mpv, "vo", "libmpv");
    mpv_set_option_string(mpv, "ao", "null");
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    return mpv;
}

} // namespace telvio::bench
