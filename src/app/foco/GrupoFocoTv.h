#pragma once

#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// The TV traversal around the page stack: the arrows move the focus to the
// nearest control in their direction within the current page; held arrows
// keep moving. Keys reach it only when the focused control did not use them;
// a text field keeps its arrows. With the focus lost (only a scope has it,
// or a control that is hidden or disabled) the key is left to the rescue.
class GrupoFocoTv : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // true: moves go through the smooth scroll and flag `rolagemPorFoco`.
    Q_PROPERTY(bool rolagemSuave READ rolagemSuave WRITE definirRolagemSuave NOTIFY rolagemSuaveMudou)
public:
    explicit GrupoFocoTv(QQuickItem* parent = nullptr);

    bool rolagemSuave() const { return m_rolagemSuave; }
    void definirRolagemSuave(bool sim);

signals:
    void rolagemSuaveMudou();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool m_rolagemSuave = true;
};

} // namespace telvio
