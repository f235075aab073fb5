/*
 * Picks one test out of those linked into a program and runs it. registrarPrincipal fills a table
 * from name to function during static initialisation; executarPrograma, called after that, looks
 * up its first argument there.
 */
#include "support/ProgramaDeTestes.h"

#include <QFileInfo>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace telvio::testes {

namespace {

// Built on first use: registrations run during static initialisation, in any order.
std::map<std::string, Principal>& programas()
{
    static std::map<std::string, Principal> registrados;
    return registrados;
}

} // namespace

bool registrarPrincipal(const char* arquivo, Principal principal)
{
    const std::string nome = QFileInfo(QString::fromUtf8(arquivo)).completeBaseName().toStdString();
    // emplace keeps the first entry when the name is taken, so the later test stays unregistered.
    const bool novo = programas().emplace(nome, principal).second;
    if (!novo)
        std::fprintf(stderr, "two tests are named %s\n", nome.c_str());
    return novo;
}

int executarPrograma(int argc, char** argv)
{
    const auto escolhido = argc >= 2 ? programas().find(argv[1]) : programas().end();
    if (escolhido == programas().end()) {
        std::fprintf(stderr, "usage: %s <test> [QtTest options]\ntests:", argc > 0 ? argv[0] : "testes");
        for (const auto& [nome, principal] : programas())
            std::fprintf(stderr, " %s", nome.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // QtTest sees the program's name and the options after the test's name.
    std::vector<char*> argumentos{argv[0]};
    // A match implies argc >= 2, so argv + 2 stays within the array. {prog, tst_x, -v2} becomes
    // {prog, -v2} with a count of 2, which leaves out the closing null.
    argumentos.insert(argumentos.end(), argv + 2, argv + argc);
    const int quantos = int(argumentos.size());
    argumentos.push_back(nullptr);
    return escolhido->second(quantos, argumentos.data());
}

} // namespace telvio::testes
