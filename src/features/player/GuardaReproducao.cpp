/*
 * Keeps a display-awake object for as long as the video plays, and calls the pause callback when
 * the application is hidden or suspended during playback.
 */
#include "features/player/GuardaReproducao.h"

#include <QGuiApplication>

namespace telvio {

GuardaReproducao::GuardaReproducao(std::function<void()> pausar, QObject* parent)
    : QObject(parent), m_pausar(std::move(pausar))
{
    // Under an application object without a GUI there is no state signal to follow.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &GuardaReproducao::aoMudarEstado);
}

GuardaReproducao::~GuardaReproducao() = default;

void GuardaReproducao::definirTocando(bool tocando)
{
    m_tocando = tocando;
    // A repeated `true` keeps the object already held.
    if (tocando && !m_tela)
        m_tela = std::make_unique<host::TelaAcesa>();
    else if (!tocando)
        m_tela.reset();
}

void GuardaReproducao::aoMudarEstado(Qt::ApplicationState estado)
{
    const bool emSegundoPlano = estado == Qt::ApplicationHidden || estado == Qt::ApplicationSuspended;
    if (emSegundoPlano && m_tocando && m_pausar)
        m_pausar();
}

} // namespace telvio
