#pragma once

#include "core/media/JfItem.h"

#include <QVariant>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

class JellyfinClient;
class Navegacao;

// The screens the home's menus open above the home, by their registry
// names. Each completes when the opened page leaves (at once when the
// screen could not be built).
QCoro::Task<QVariant> abrirBuscaTela(Navegacao& de, std::shared_ptr<JellyfinClient> client);
QCoro::Task<QVariant> abrirMinhaListaTela(Navegacao& de, std::shared_ptr<JellyfinClient> client);
// A library or a collection (the rows' "Ver todos" too).
QCoro::Task<QVariant> abrirBibliotecaTela(Navegacao& de, std::shared_ptr<JellyfinClient> client, JfItem biblioteca);
// Without a client the downloads screen opens offline.
QCoro::Task<QVariant> abrirDownloadsTela(Navegacao& de, std::shared_ptr<JellyfinClient> client);
QCoro::Task<QVariant> abrirContaTela(Navegacao& de);

// The screens that take the home's place.
QCoro::Task<QVariant> substituirPorEscolhaDePerfil(Navegacao& de);
QCoro::Task<QVariant> substituirPorAtivacao(Navegacao& de);

} // namespace telvio
