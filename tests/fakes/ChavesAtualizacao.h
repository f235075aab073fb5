#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace telvio::fakes {

// An Ed25519 pair made at run time, standing for the service's signing key.
// While `instalar` is in force the program verifies the update feed with it.
class ChavesAtualizacao {
public:
    ChavesAtualizacao();
    // The pair of an Ed25519 private key in PEM, as `openssl genpkey
    // -algorithm ed25519` writes it; none when the file holds no such key.
    static std::optional<ChavesAtualizacao> dePem(const QString& arquivo);
    ~ChavesAtualizacao();
    ChavesAtualizacao(const ChavesAtualizacao&) = default;
    ChavesAtualizacao& operator=(const ChavesAtualizacao&) = default;

    QByteArray publica() const { return m_publica; }
    QString publicaBase64() const;
    // Base64 of the signature of the UTF-8 bytes of `mensagem`.
    QString assinar(const QString& mensagem) const;

    void instalar() const;
    static void desinstalar();

    // `campos` with "assinatura" over its signed text and, when a minimum is
    // given, "versaoMinima" with "assinaturaMinima".
    QJsonObject feed(QJsonObject campos, const std::optional<QString>& minima = std::nullopt) const;

private:
    struct SemChaves {};
    explicit ChavesAtualizacao(SemChaves) {}
    void gerar();
    QByteArray m_publica;
    QByteArray m_secreta;
};

} // namespace telvio::fakes
