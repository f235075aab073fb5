#pragma once

// Each test folder is one program that holds all its test classes: linking
// one program per folder instead of one per test is most of what the
// sanitized test build would otherwise spend linking. The test to run is the
// program's first argument, its source's name ("tst_catalogo"); the arguments
// after it go to QtTest. A source ends with TELVIO_TESTE in place of QtTest's
// QTEST_MAIN.

// Every test source includes this first: the table types it declares come
// before any use, whichever source of a batch uses them first.
#include "support/MetatiposDeTeste.h"
#include "support/TerminarPendentes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

namespace telvio::testes {

using Principal = int (*)(int argc, char** argv);

// Records `principal` under the base name of the source file `arquivo`.
bool registrarPrincipal(const char* arquivo, Principal principal);
// Runs the test named by argv[1], or lists the tests when there is none such.
int executarPrograma(int argc, char** argv);

// How a test program's windows draw. `basico` draws on the GUI thread
// (QSG_RENDER_LOOP=basic), for tests whose manual animation driver must
// also drive what the scene graph animates; it is set before the application starts.
enum class Laco { padrao, basico };

// What QtTest's own main does: the application object (if any), then the test;
// then what the cases left running ends before the leak check at exit.
template <typename Aplicacao, typename Teste, Laco laco = Laco::padrao>
int executarTeste(int argc, char** argv)
{
    if constexpr (laco == Laco::basico)
        qputenv("QSG_RENDER_LOOP", "basic");
    if constexpr (std::is_void_v<Aplicacao>) {
        Teste teste;
        return QTest::qExec(&teste, argc, argv);
    } else {
        Aplicacao aplicacao(argc, argv);
        aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
        int resultado = 0;
        {
            Teste teste;
            resultado = QTest::qExec(&teste, argc, argv);
            // While the test's fake servers still answer.
            terminarPendentes();
        }
        // What the test's own end (its windows, its page stacks) has ended.
        terminarPendentes();
        return resultado;
    }
}

} // namespace telvio::testes

// TELVIO_TESTE(QGuiApplication, TstX), TELVIO_TESTE(QCoreApplication, TstX), or
// TELVIO_TESTE(void, TstX) for a test that makes no application object;
// TELVIO_TESTE(QGuiApplication, TstX, Laco::basico) for windows drawn on the GUI thread.
#define TELVIO_TESTE(Aplicacao, Teste, ...)                                                               \
    namespace {                                                                                          \
    const bool teste##Teste##Registrado = ::telvio::testes::registrarPrincipal(                          \
        __FILE__, &::telvio::testes::executarTeste<Aplicacao, Teste __VA_OPT__(, ::telvio::testes::__VA_ARGS__)>); \
    }
