#include "support/ProgramaDeTestes.h"

// Leak checking runs when the program exits, and by then Mesa's software
// driver has been unloaded with its display: whatever it never freed shows up
// with no library name, which no suppression can match, and blocks it still
// points to look lost. Nothing in the tests needs a library to go away, so
// none does.
extern "C" int dlclose(void*)
{
    return 0;
}

int main(int argc, char** argv)
{
    return telvio::testes::executarPrograma(argc, argv);
}
