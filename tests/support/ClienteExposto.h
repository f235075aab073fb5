#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "support/Concluir.h"

#include <memory>

namespace telvio::testes {

// The client with its transport opened up, so tests can call it directly.
class ClienteExposto : public JellyfinClient {
public:
    using JellyfinClient::JellyfinClient;
    using JellyfinClient::cached;
    using JellyfinClient::chaveCache;
    using JellyfinClient::enviarLote;
    using JellyfinClient::escrever;
    using JellyfinClient::getDireto;
    using JellyfinClient::getJson;
    using JellyfinClient::getJsonCache;
    using JellyfinClient::getRaw;
    using JellyfinClient::headers;
    using JellyfinClient::post;
    using JellyfinClient::renovarSessao;
};

// A task left running while the test goes on; its outcome is read later.
template <typename T>
using EmCurso = std::shared_ptr<detail::Desfecho<T>>;

template <typename T>
EmCurso<T> deixarCorrer(QCoro::Task<T> tarefa)
{
    auto desfecho = std::make_shared<detail::Desfecho<T>>();
    detail::acompanhar(std::move(tarefa), desfecho);
    return desfecho;
}

} // namespace telvio::testes
