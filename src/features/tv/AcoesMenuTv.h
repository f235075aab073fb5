#pragma once

#include "core/media/JfItem.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <qqmlregistration.h>

namespace telvio {

class Navegacao;

// What the TV side menu can ask of the home that filled it: one field per
// entry, and the home's page, over which the choices open once every page
// above it has closed. The home owns it, so it goes with its home and a
// `QPointer` to it turns null.
class AcoesMenuTv : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home")
public:
    struct Campos {
        std::function<void()> abrirBusca;
        std::function<void()> abrirMinhaLista;
        std::function<void(const JfItem&)> abrirBiblioteca;
        std::function<void()> abrirDownloads;
        std::function<void()> abrirConta;
        std::function<void()> abrirConfiguracoes;
        std::function<void()> trocarPerfil;
        std::function<void()> gerenciarPerfis;
        std::function<void()> sair;
        // The home's own page; null while it lies on none.
        std::function<Navegacao*()> navegacao;
    };

    explicit AcoesMenuTv(Campos campos, QObject* parent = nullptr);

    // Runs the field named `campo`; `argumento` is the library of
    // "abrirBiblioteca" and the libraries (as the menu lists them) of
    // "escolherBiblioteca", the chooser behind "Mais…". False for a name
    // that is no field.
    Q_INVOKABLE bool rodar(const QString& campo, const QVariant& argumento = {});

    Navegacao* navegacao() const;
    // Closes every page above the home's.
    void voltarAoInicio() const;

private:
    Campos m_campos;
};

} // namespace telvio
