#pragma once

#include "core/Globais.h"

#include <QObject>
#include <qqmlregistration.h>

namespace telvio {

// The run's process-wide values for the views. They are fixed before the
// root view exists; `rolagemPorFoco` is read when asked, during a focus change.
class GlobaisQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Globais)
    QML_SINGLETON
    Q_PROPERTY(bool ehTv READ ehTv CONSTANT)
    Q_PROPERTY(QString versaoApp READ versaoApp CONSTANT)
    Q_PROPERTY(QString plataformaApp READ plataformaApp CONSTANT)
    Q_PROPERTY(bool suporta4k READ suporta4k CONSTANT)
public:
    using QObject::QObject;
    bool ehTv() const { return globais().ehTv; }
    QString versaoApp() const { return globais().versaoApp; }
    QString plataformaApp() const { return globais().plataformaApp; }
    bool suporta4k() const { return globais().suporta4k; }
    Q_INVOKABLE bool rolagemPorFoco() const { return globais().rolagemPorFoco; }
};

} // namespace telvio
