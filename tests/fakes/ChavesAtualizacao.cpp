/*
 * Makes or loads an Ed25519 key pair with libsodium and signs update feeds with it. Both ways of
 * getting a pair run sodium_init and size the two buffers before libsodium writes into them. After
 * that assinar signs single texts, feed uses it to add signatures to a JSON object, and instalar
 * puts the public half in force for the program until desinstalar takes it out.
 */
#include "fakes/ChavesAtualizacao.h"

#include "core/updater/ChaveAtualizacao.h"
#include "core/updater/Updater.h"

#include <QFile>

#include <sodium.h>

namespace telvio::fakes {

ChavesAtualizacao::ChavesAtualizacao()
{
    gerar();
}

std::optional<ChavesAtualizacao> ChavesAtualizacao::dePem(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || sodium_init() < 0)
        return std::nullopt;
    QByteArray base64;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (!linha.startsWith("-----"))
            base64 += linha.trimmed();
    }
    // PKCS#8 of an Ed25519 key: a fixed 16-byte prefix, then the 32-byte seed.
    const QByteArray der = QByteArray::fromBase64(base64);
    // The exact length guarantees that the 32 bytes read from offset 16 further down lie inside
    // der. A file whose text decodes to anything else gives nullopt.
    if (der.size() != 48 || !der.startsWith(QByteArray::fromHex("302e020100300506032b657004220420")))
        return std::nullopt;
    // The tag constructor skips gerar, which would make a random pair only to have it overwritten.
    ChavesAtualizacao chaves{SemChaves{}};
    chaves.m_publica.resize(crypto_sign_PUBLICKEYBYTES);
    chaves.m_secreta.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(chaves.m_publica.data()),
                             reinterpret_cast<unsigned char*>(chaves.m_secreta.data()),
                             reinterpret_cast<const unsigned char*>(der.constData() + 16));
    return chaves;
}

ChavesAtualizacao::~ChavesAtualizacao()
{
    sodium_memzero(m_secreta.data(), size_t(m_secreta.size()));
}

void ChavesAtualizacao::gerar()
{
    if (sodium_init() < 0)
        qFatal("libsodium did not start");
    m_publica.resize(crypto_sign_PUBLICKEYBYTES);
    m_secreta.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(m_publica.data()),
                        reinterpret_cast<unsigned char*>(m_secreta.data()));
}

QString ChavesAtualizacao::publicaBase64() const
{
    return QString::fromLatin1(m_publica.toBase64());
}

QString ChavesAtualizacao::assinar(const QString& mensagem) const
{
    const QByteArray bytes = mensagem.toUtf8();
    QByteArray assinatura(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char*>(assinatura.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()),
                         reinterpret_cast<const unsigned char*>(m_secreta.constData()));
    return QString::fromLatin1(assinatura.toBase64());
}

void ChavesAtualizacao::instalar() const
{
    ::telvio::detail::substituirChaveAtualizacao(m_publica);
}

void ChavesAtualizacao::desinstalar()
{
    ::telvio::detail::substituirChaveAtualizacao(std::nullopt);
}

QJsonObject ChavesAtualizacao::feed(QJsonObject campos, const std::optional<QString>& minima) const
{
    // The text to sign is taken from campos before the signature goes in. The minimum version is
    // added afterwards with a signature of its own, so the first signature is made without it.
    campos.insert(QStringLiteral("assinatura"), assinar(Updater::canonico(campos)));
    if (minima) {
        campos.insert(QStringLiteral("versaoMinima"), *minima);
        campos.insert(QStringLiteral("assinaturaMinima"), assinar(Updater::canonicoMinima(*minima)));
    }
    return campos;
}

} // namespace telvio::fakes
