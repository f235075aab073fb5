#pragma once

#include <memory>

namespace telvio::host {

// Keeps the display from dimming or sleeping while the object lives (a video
// is playing). Asking the host can fail (no screen saver service): then it
// does nothing.
class TelaAcesa {
public:
    TelaAcesa();
    ~TelaAcesa();
    TelaAcesa(const TelaAcesa&) = delete;
    TelaAcesa& operator=(const TelaAcesa&) = delete;

    struct Estado;

private:
    std::shared_ptr<Estado> m_estado;
};

} // namespace telvio::host
