#pragma once

#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

namespace telvio {

// How the sign-in screens open a web page in the user's browser: the host's
// browser, unless a test put another opener in its place (empty: back to the
// host's). True when the page opened.
using AberturaSite = std::function<QCoro::Task<bool>(QString)>;
void definirAberturaSite(AberturaSite abertura);
QCoro::Task<bool> abrirSite(QString endereco);

} // namespace telvio
