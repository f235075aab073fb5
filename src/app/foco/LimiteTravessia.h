#pragma once

#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// A focus scope the arrows never leave, as they never leave a page: a panel
// drawn over the page (a side menu and its submenu) keeps the traversal to
// its own controls, so a move past its last entry does not reach a control
// of the page underneath.
class LimiteTravessia : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit LimiteTravessia(QQuickItem* parent = nullptr);
};

namespace foco {
bool ehLimiteTravessia(const QQuickItem* item);
}

} // namespace telvio
