#pragma once

#include <QObject>
#include <qqmlregistration.h>

namespace telvio {

// The root of Telas.qml, made with every engine's screen registry and so
// before any screen opens. It joins what the areas cannot join themselves:
// the sign-in screens lead to the home, which links them, so they get the
// home's opener from here.
class RaizTelas : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RaizTelas(QObject* parent = nullptr);
};

} // namespace telvio
