#pragma once

#include "app/imagens/ProvedorImagensRede.h"

#include <QObject>
#include <qqmlregistration.h>

namespace telvio {

class ImagensRedeQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ImagensRede)
    QML_SINGLETON
public:
    using QObject::QObject;
    // The Image source for a network image address; empty for an empty address.
    Q_INVOKABLE QString fonte(const QString& endereco) const { return ProvedorImagensRede::fonte(endereco); }
};

} // namespace telvio
