#include "app/inicio/Inicializacao.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    return telvio::executarAplicacao(app);
}
