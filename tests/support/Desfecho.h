#pragma once

#include "core/backend/Erros.h"
#include "core/media/LeituraJson.h"
#include "core/net/Http.h"
#include "support/Concluir.h"

#include <QString>
#include <functional>
#include <memory>

namespace telvio::testes {

// How a backend call ended, as one comparable text: "ok", "telvio:<message>",
// "expirada:<message>" (the expired sign-in, told by its kind), "perfil" (profile gone), "tempo" (time limit), "rede" (connection),
// "formato" (reply not the expected JSON), "tipo" (a JSON field of the wrong
// type), "invalido" (a record that could not be built) or "outro:<what>".
inline QString classificar(std::exception_ptr erro)
{
    if (!erro)
        return QStringLiteral("ok");
    try {
        std::rethrow_exception(erro);
    } catch (const TelvioApiException& e) {
        return (e.tipo() == TipoFalha::sessaoExpirada ? QStringLiteral("expirada:") : QStringLiteral("telvio:"))
            + e.message;
    } catch (const PerfilInexistenteException&) {
        return QStringLiteral("perfil");
    } catch (const net::TempoEsgotado&) {
        return QStringLiteral("tempo");
    } catch (const net::ErroRede&) {
        return QStringLiteral("rede");
    } catch (const net::ErroFormato&) {
        return QStringLiteral("formato");
    } catch (const json::ErroTipo&) {
        return QStringLiteral("tipo");
    } catch (const std::invalid_argument&) {
        return QStringLiteral("invalido");
    } catch (const std::exception& e) {
        return QStringLiteral("outro:") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("outro");
    }
}

// What a screen would show for the failure: the Telvio error's own message;
// any other failure as its kind in angle brackets ("<rede>", "<tipo>"), and
// "<sem erro>" when there was none.
inline QString mensagemDe(std::exception_ptr erro)
{
    if (!erro)
        return QStringLiteral("<sem erro>");
    const QString tipo = classificar(erro);
    for (const QLatin1String telvio : {QLatin1String("telvio:"), QLatin1String("expirada:")}) {
        if (tipo.startsWith(telvio))
            return tipo.mid(telvio.size());
    }
    return QLatin1Char('<') + tipo + QLatin1Char('>');
}

// The same for what `f` throws.
inline QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (...) {
        return mensagemDe(std::current_exception());
    }
    return mensagemDe(std::exception_ptr());
}

template <typename T>
QString desfecho(QCoro::Task<T> tarefa)
{
    try {
        if constexpr (std::is_void_v<T>)
            concluir(std::move(tarefa));
        else
            (void)concluir(std::move(tarefa));
        return QStringLiteral("ok");
    } catch (...) {
        return classificar(std::current_exception());
    }
}

// A task followed without running the event loop: for tests that move a
// manual clock and look at whether it has ended yet.
template <typename T>
std::shared_ptr<detail::Desfecho<T>> acompanhar(QCoro::Task<T> tarefa)
{
    auto d = std::make_shared<detail::Desfecho<T>>();
    detail::acompanhar(std::move(tarefa), d);
    return d;
}

} // namespace telvio::testes
