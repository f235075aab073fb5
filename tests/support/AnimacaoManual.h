#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

namespace telvio::testes {

// Animations advance only when the test says so. Install it before the
// animations under test start.
class AnimacaoManual : public QAnimationDriver {
public:
    void avancar(int ms)
    {
        // Animations that just started join the timer (and start it) in later turns of the loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        m_tempo += ms;
        advance();
    }
    qint64 elapsed() const override { return m_tempo; }

private:
    qint64 m_tempo = 0;
};

} // namespace telvio::testes
