/*
 * Supplies the update feed's public key and its two text tags from build-time macros. A key set
 * through `detail::substituirChaveAtualizacao` takes precedence; otherwise the build's Base64 text
 * is decoded once and kept.
 */
#include "core/updater/ChaveAtualizacao.h"

#include <sodium.h>

namespace telvio {
namespace {

std::optional<QByteArray>& substituta()
{
    static std::optional<QByteArray> chave;
    return chave;
}

QByteArray chaveDaCompilacao()
{
    static const QByteArray chave = [] {
        const QByteArray texto(TELVIO_UPDATE_PUBLIC_KEY);
        QByteArray bytes(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
        size_t tamanho = 0;
        // Text that is not Base64, or that decodes to any length but the key's, gives an empty key
        // instead of an error.
        const bool lida = !texto.isEmpty()
                          && sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), size_t(bytes.size()),
                                               texto.constData(), size_t(texto.size()), nullptr, &tamanho, nullptr,
                                               sodium_base64_VARIANT_ORIGINAL) == 0
                          && tamanho == crypto_sign_PUBLICKEYBYTES;
        return lida ? bytes : QByteArray();
    }();
    return chave;
}

} // namespace

QByteArray chavePublicaAtualizacao()
{
    // A replacement that is set but empty still counts, giving an empty key and not the build's.
    return substituta() ? *substituta() : chaveDaCompilacao();
}

QString tagFeedAtualizacao()
{
    return QStringLiteral(TELVIO_UPDATE_TAG_FEED);
}

QString tagMinimaAtualizacao()
{
    return QStringLiteral(TELVIO_UPDATE_TAG_MINIMA);
}

namespace detail {
void substituirChaveAtualizacao(std::optional<QByteArray> chave)
{
    substituta() = std::move(chave);
}
} // namespace detail

} // namespace telvio
