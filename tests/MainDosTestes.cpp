#include "support/ProgramaDeTestes.h"

int main(int argc, char** argv)
{
    return telvio::testes::executarPrograma(argc, argv);
}
