#pragma once

#include <QPointer>
#include <QQuickWindow>

namespace telvio {

// The window whose events an item hears before any control does: it follows
// the window the item moves to and stops hearing the one it leaves, and the
// last one when it goes.
class FiltroDeJanela {
public:
    explicit FiltroDeJanela(QObject* ouvinte) : m_ouvinte(ouvinte) {}
    ~FiltroDeJanela() { seguir(nullptr); }
    FiltroDeJanela(const FiltroDeJanela&) = delete;
    FiltroDeJanela& operator=(const FiltroDeJanela&) = delete;

    void seguir(QQuickWindow* janela)
    {
        if (m_janela == janela)
            return;
        if (m_janela)
            m_janela->removeEventFilter(m_ouvinte);
        m_janela = janela;
        if (m_janela)
            m_janela->installEventFilter(m_ouvinte);
    }
    QQuickWindow* janela() const { return m_janela; }

private:
    QObject* m_ouvinte;
    QPointer<QQuickWindow> m_janela;
};

} // namespace telvio
