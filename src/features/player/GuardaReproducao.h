#pragma once

#include "platform/TelaAcesa.h"

#include <QObject>
#include <functional>
#include <memory>

namespace telvio {

// What a playing video asks of the host: the display stays awake while the
// video plays, and the video pauses when the application goes to the
// background. Losing the focus is not the background: on X11 every click into
// another window makes the application inactive.
class GuardaReproducao : public QObject {
    Q_OBJECT
public:
    explicit GuardaReproducao(std::function<void()> pausar, QObject* parent = nullptr);
    ~GuardaReproducao() override;

    void definirTocando(bool tocando);
    void aoMudarEstado(Qt::ApplicationState estado);
    bool telaMantidaAcesa() const { return m_tela != nullptr; }

private:
    std::function<void()> m_pausar;
    bool m_tocando = false;
    std::unique_ptr<host::TelaAcesa> m_tela;
};

} // namespace telvio
