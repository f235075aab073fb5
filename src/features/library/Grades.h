#pragma once

#include <QObject>
#include <qqmlregistration.h>

namespace telvio {

// The column counts and card widths of the grids of this area, for the views.
class Grades : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The library grid: the fewest columns of cells at most `maximo` wide.
    Q_INVOKABLE static int colunasBiblioteca(double largura, double maximo);
    // My list: 7 on TV; on the desktop by the window's width, 3 to 10.
    Q_INVOKABLE static int colunasMinhaLista(double janela, bool tv);
    // The search grids: columns and card width for the width they have.
    Q_INVOKABLE static int colunasBusca(double largura, bool tv);
    Q_INVOKABLE static double larguraBusca(double largura, bool tv);
};

} // namespace telvio
