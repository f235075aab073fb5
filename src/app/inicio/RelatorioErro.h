#pragma once

#include <QString>
#include <functional>

class QQmlEngine;

namespace telvio {

// Where the program's uncaught errors go: the backend's error report, without
// a screen name.
void enviarRelatorioErro(const QString& erro, const QString& pilha);

// Replaces where the reports go; empty restores the default. For tests.
using DestinoRelatorio = std::function<void(const QString& erro, const QString& pilha)>;
void definirDestinoRelatorios(DestinoRelatorio destino);

// Every message of the views is printed by the engine as usual; its errors
// (components that fail to build, thrown JavaScript errors) are then reported.
// Uncaught errors of asynchronous work are reported and the program goes on.
void instalarGanchosDeErro(QQmlEngine& engine);

} // namespace telvio
