#pragma once

class QGuiApplication;

namespace telvio {

// Identity of the program in the host (names the application-data folder).
void definirIdentidade();

// Runs the program in an application object that already exists; returns the exit code.
int executarAplicacao(QGuiApplication& app);

} // namespace telvio
