#pragma once

#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// Wraps a TV row. When a coded move (an arrow of the TV traversal, which
// flags `rolagemPorFoco`) brings the focus into the row, the row goes back to
// its start and its leftmost control takes the focus. A click, or a focus
// given by code without the flag, stays where it landed; moves within the
// row change nothing.
//
// The wrapper is a focus scope, so traversal passes through it to the
// controls inside. A ListView row needs `keyNavigationEnabled: false` (else
// it takes Left and Right itself) and a `cacheBuffer` wide enough that the
// card past the edge exists for the traversal to find.
class EntraPeloInicio : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dentro READ dentro NOTIFY dentroMudou)
public:
    explicit EntraPeloInicio(QQuickItem* parent = nullptr);

    // The focus is somewhere inside the row.
    bool dentro() const { return m_dentro; }

signals:
    void dentroMudou();

protected:
    void itemChange(ItemChange mudanca, const ItemChangeData& dado) override;

private:
    void entrou();
    void focarMaisAEsquerda();

    bool m_dentro = false;
};

} // namespace telvio
