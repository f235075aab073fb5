#pragma once

#include "app/imagens/ProvedorImagensRede.h"

#include <QObject>
#include <cmath>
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
    // The same, decoded at exactly the size the Image asks for (`cortar`: its
    // centre cropped to it) with corners of `raio` pixels of that size.
    Q_INVOKABLE QString fonteArredondada(const QString& endereco, double raio, bool cortar) const
    {
        return ProvedorImagensRede::fonte(endereco, AcabamentoImagem{std::isfinite(raio) && raio > 0 ? raio : 0, cortar});
    }
};

} // namespace telvio
