/*
 * Looks for a newer version in a signed JSON feed, downloads the installer it names and starts it.
 * `check` fetches the feed, verifies the signature over its canonical text and only then reads the
 * fields into an UpdateInfo. `downloadAndInstall` takes that offer, lets `baixar` stream the file
 * to disk while hashing it, and launches the installer only after the digest has matched. Failures
 * part ways: in `check` they end as no offer, while in the download they reach the caller as
 * exceptions.
 */
#include "core/updater/Updater.h"

#include "core/backend/EnderecoServico.h"
#include "core/net/Http.h"
#include "core/updater/ChaveAtualizacao.h"
#include "platform/Host.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>

#include <sodium.h>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcUpdater, "telvio.updater")

using namespace std::chrono_literals;

constexpr auto limiteFeed = 5s;
constexpr auto limiteCabecalho = 30s;
constexpr auto limiteOcioso = 60s;

std::function<void(int)>& encerramento()
{
    static std::function<void(int)> encerrar;
    return encerrar;
}

// A missing field and one of another type both read as empty and so give the same line in
// `canonico`; `check` therefore tests the types of the fields it uses.
QString textoDe(const QJsonValue& valor)
{
    return valor.isString() ? valor.toString() : QString();
}

QJsonObject objetoDe(const QJsonValue& valor)
{
    return valor.isObject() ? valor.toObject() : QJsonObject();
}

// Strict Base64 of exactly one Ed25519 signature: padding required, no
// whitespace, nothing after it.
std::optional<QByteArray> assinaturaDe(const QJsonValue& valor)
{
    if (!valor.isString())
        return std::nullopt;
    const QByteArray texto = valor.toString().toLatin1();
    if (valor.toString().size() != texto.size())
        return std::nullopt;
    QByteArray bytes(crypto_sign_BYTES, Qt::Uninitialized);
    size_t tamanho = 0;
    // With no end pointer given, sodium fails on leftover characters, and a longer value fails
    // because it does not fit the buffer. A shorter one decodes, so it takes the length test to
    // refuse it.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), size_t(bytes.size()), texto.constData(),
                          size_t(texto.size()), nullptr, &tamanho, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0
        || tamanho != crypto_sign_BYTES)
        return std::nullopt;
    return bytes;
}

bool verificar(const QByteArray& assinatura, const QString& mensagem)
{
    const QByteArray chave = chavePublicaAtualizacao();
    // A build without a key gives an empty array, which fails the size test, so nothing verifies.
    // sodium_init may be called repeatedly: it returns 1 when already done, and only a negative
    // result is a failure.
    if (chave.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    // The signature covers the UTF-8 bytes, so the signer has to encode the text the same way.
    const QByteArray bytes = mensagem.toUtf8();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(assinatura.constData()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       quint64(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(chave.constData()))
           == 0;
}

// A text value or absent; anything else makes the feed unusable.
bool textoOuAusente(const QJsonObject& feed, const QString& chave)
{
    const QJsonValue valor = feed.value(chave);
    return valor.isUndefined() || valor.isString();
}

// The first run of digits of one part of a version; 0 without one or when it
// does not fit. Taking only the first run keeps "0-rc2" a 0: gluing every
// digit would read 2 and offer a release candidate as newer.
qint64 numeroDaParte(const QString& parte)
{
    static const QRegularExpression digitos(QStringLiteral("[0-9]+"));
    const auto achado = digitos.match(parte);
    if (!achado.hasMatch())
        return 0;
    bool ok = false;
    const qint64 n = achado.captured().toLongLong(&ok);
    return ok ? n : 0;
}

QUrl enderecoFeed()
{
    // The leading slash makes the path absolute, so it replaces any path in the service address
    // instead of extending it.
    return enderecoServico().resolved(QUrl(QStringLiteral("/app-updates/version.json")));
}

[[noreturn]] void falharDownload(const std::string& mensagem)
{
    throw std::runtime_error(mensagem);
}

} // namespace

// Builds the exact text the signature covers. The order of the lines, their labels and the lack of
// a final line feed are a contract with the signer: changing any of them here alone makes
// correctly signed feeds fail.
QString Updater::canonico(const QJsonObject& feed)
{
    QStringList linhas{tagFeedAtualizacao(),
                       QStringLiteral("version=") + textoDe(feed.value(QStringLiteral("version"))),
                       QStringLiteral("url=") + textoDe(feed.value(QStringLiteral("url"))),
                       QStringLiteral("sha256=") + textoDe(feed.value(QStringLiteral("sha256"))),
                       QStringLiteral("apkVersion=") + textoDe(feed.value(QStringLiteral("apkVersion"))),
                       QStringLiteral("apkUrl=") + textoDe(feed.value(QStringLiteral("apkUrl"))),
                       QStringLiteral("apkSha256=") + textoDe(feed.value(QStringLiteral("apkSha256")))};
    const QJsonObject urls = objetoDe(feed.value(QStringLiteral("apkUrls")));
    const QJsonObject digests = objetoDe(feed.value(QStringLiteral("apkSha256s")));
    // A key found in either map gets a line, with the absent side left empty, so no text entry of
    // one map goes unsigned for lack of a partner. With the URL u under "b" and digests d under
    // "a" and e under "b", the lines are "apk[a]= d" and "apk[b]=u e".
    QStringList chaves = urls.keys() + digests.keys();
    // QString orders by UTF-16 code units, as the service does.
    std::sort(chaves.begin(), chaves.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    for (const QString& chave : chaves) {
        linhas.append(QStringLiteral("apk[") + chave + QStringLiteral("]=") + textoDe(urls.value(chave))
                      + QLatin1Char(' ') + textoDe(digests.value(chave)));
    }
    linhas.append(QStringLiteral("notes=") + textoDe(feed.value(QStringLiteral("notes"))));
    return linhas.join(QLatin1Char('\n'));
}

// The minimum version has a text and a signature of its own. `canonico` does not include it, so a
// feed that passes `feedAssinado` has proved nothing about its minimum.
QString Updater::canonicoMinima(const QString& versaoMinima)
{
    return tagMinimaAtualizacao() + QStringLiteral("\nversaoMinima=") + versaoMinima;
}

bool Updater::feedAssinado(const QJsonObject& feed)
{
    const auto assinatura = assinaturaDe(feed.value(QStringLiteral("assinatura")));
    return assinatura && verificar(*assinatura, canonico(feed));
}

// Absent, malformed and wrongly signed all give nullopt. For `check` that only means the offer is
// not mandatory; the offer itself stands.
std::optional<QString> Updater::versaoMinimaAssinada(const QJsonObject& feed)
{
    // Anchored to the whole text: "$" alone would let a final line feed in.
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+\\.[0-9]+\\.[0-9]+")));
    const QJsonValue versao = feed.value(QStringLiteral("versaoMinima"));
    if (!versao.isString() || !forma.match(versao.toString()).hasMatch())
        return std::nullopt;
    const auto assinatura = assinaturaDe(feed.value(QStringLiteral("assinaturaMinima")));
    if (!assinatura || !verificar(*assinatura, canonicoMinima(versao.toString())))
        return std::nullopt;
    return versao.toString();
}

bool Updater::urlPermitida(const QString& endereco)
{
    const QUrl url(endereco, QUrl::StrictMode);
    // A relative address is refused, not resolved against the service.
    if (!url.isValid() || url.isRelative())
        return false;
    const QUrl servico = enderecoServico();
    // Only https on the service's own host and port passes, with no user information before the
    // host. Both ports default to 443, so an address that spells out that port equals one that
    // leaves it off. The path is not restricted.
    return url.scheme() == QLatin1String("https") && !url.authority().contains(QLatin1Char('@'))
           && !url.host().isEmpty() && url.host() == servico.host() && url.port(443) == servico.port(443);
}

// Compares the first three parts as numbers, from left to right: "1.10.0" is newer than "1.9.3"
// because 10 exceeds 9. Missing parts count as 0, parts after the third are ignored, and equal
// versions are not newer, so "1.2.3-rc2" does not replace "1.2.3".
bool Updater::isNewer(const QString& candidata, const QString& referencia)
{
    const QStringList a = candidata.split(QLatin1Char('.'));
    const QStringList b = referencia.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < 3; ++i) {
        const qint64 x = i < a.size() ? numeroDaParte(a[i]) : 0;
        const qint64 y = i < b.size() ? numeroDaParte(b[i]) : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

QCoro::Task<std::optional<UpdateInfo>> Updater::check()
{
    // Nothing could verify without a key, so the request is not even sent.
    if (chavePublicaAtualizacao().isEmpty())
        co_return std::nullopt;
    try {
        const QString instalada = host::versaoAplicacao();
        net::Pedido pedido;
        pedido.url = enderecoFeed();
        pedido.limite = limiteFeed;
        const net::Resposta resposta = co_await net::enviar(std::move(pedido));
        if (resposta.status != 200) {
            qCInfo(lcUpdater) << "the update feed answered" << resposta.status;
            co_return std::nullopt;
        }
        QJsonParseError erro{};
        const QJsonDocument documento = QJsonDocument::fromJson(resposta.texto().toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError || !documento.isObject())
            co_return std::nullopt;
        const QJsonObject feed = documento.object();
        // Comes before any field is used. The signature covers the canonical text of the parsed
        // object, not the raw bytes, so spacing and key order in the JSON do not matter.
        if (!feedAssinado(feed)) {
            qCWarning(lcUpdater) << "the update feed's signature does not verify";
            co_return std::nullopt;
        }
        // Has to run even after the signature verified, since a number signs the same as an empty
        // text. Notes may be absent; the other three are required just below.
        for (const char* chave : {"version", "url", "sha256", "notes"}) {
            if (!textoOuAusente(feed, QLatin1String(chave)))
                co_return std::nullopt;
        }
        const QJsonValue version = feed.value(QStringLiteral("version"));
        const QJsonValue url = feed.value(QStringLiteral("url"));
        const QJsonValue sha256 = feed.value(QStringLiteral("sha256"));
        if (version.isUndefined() || url.isUndefined() || sha256.isUndefined())
            co_return std::nullopt;
        static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
        // Lowercased because `baixar` compares it as text with toHex, which writes lowercase. The
        // 64 digits are the 32 bytes of a SHA-256.
        const QString digest = sha256.toString().toLower();
        if (!urlPermitida(url.toString()) || !hex.match(digest).hasMatch())
            co_return std::nullopt;
        if (!isNewer(version.toString(), instalada))
            co_return std::nullopt;
        const auto minima = versaoMinimaAssinada(feed);
        UpdateInfo info;
        info.version = version.toString();
        info.url = url.toString();
        // With 1.4.0 installed, a signed minimum of 1.5.0 makes the update mandatory, while a
        // minimum of 1.4.0 does not.
        info.obrigatoria = minima && isNewer(*minima, instalada);
        info.sha256 = digest;
        const QJsonValue notes = feed.value(QStringLiteral("notes"));
        if (notes.isString())
            info.notes = notes.toString();
        co_return info;
    } catch (const std::exception& e) {
        // Whatever standard exception the request or the parsing throws ends here, so a caller
        // cannot tell a failed check from having no update.
        qCInfo(lcUpdater) << "no update offer:" << e.what();
    }
    co_return std::nullopt;
}

// Returns `destino` once the whole file is written and its digest matches; on any exception it
// removes the file and rethrows.
QCoro::Task<QString> Updater::baixar(UpdateInfo info, QString destino, std::function<void(double)> progresso)
{
    // A client of its own: a long download never holds the shared connections.
    const std::unique_ptr<QNetworkAccessManager> conexoes = net::novasConexoes();
    // Declared outside the try so that the catch can close it. `conexoes` also sits out here and
    // so outlives the stream that runs on it.
    QFile arquivo(destino);
    try {
        // Tested again although `check` did so, because an UpdateInfo can also be rebuilt from a
        // QVariantMap, which validates nothing.
        if (!urlPermitida(info.url))
            throw AtualizacaoInvalida();
        net::Pedido pedido;
        pedido.url = QUrl(info.url, QUrl::StrictMode);
        pedido.limite = limiteCabecalho;
        pedido.conexoes = conexoes.get();
        const std::unique_ptr<net::RespostaEmFluxo> fluxo = co_await net::abrirFluxo(std::move(pedido), limiteOcioso);
        if (fluxo->status() != 200)
            falharDownload("Download falhou (" + std::to_string(fluxo->status()) + ")");
        bool ok = false;
        // A missing, unreadable or negative length becomes 0, meaning unknown: no progress is
        // reported and the length check is skipped, which leaves the digest to decide.
        qint64 esperado = fluxo->cabecalho("Content-Length").trimmed().toLongLong(&ok);
        if (!ok || esperado < 0)
            esperado = 0;
        // Made anew, never opened through what stands at the name: a link
        // planted there would have the download written over its target.
        QFile::remove(destino);
        // NewOnly fails when the name exists, so a file that appears between the removal and this
        // call is an error and is not written to.
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            falharDownload("the installer file cannot be written: " + arquivo.errorString().toStdString());
        // Hashed as written: the file is never read back.
        QCryptographicHash digest(QCryptographicHash::Sha256);
        qint64 recebido = 0;
        for (;;) {
            // Starts empty in each round, so a network error swallowed below leaves it empty and
            // ends the loop just as the normal end of the stream does.
            std::optional<QByteArray> pedaco;
            try {
                pedaco = co_await fluxo->proximoPedaco();
            } catch (const net::TempoEsgotado&) {
                // A timeout is passed on even when the length is known; it must not be taken for a
                // short body.
                throw;
            } catch (const net::ErroRede&) {
                // A connection closed before the announced length is a short
                // body: the length check below names how much came.
                if (esperado == 0)
                    throw;
            }
            if (!pedaco)
                break;
            if (arquivo.write(*pedaco) != pedaco->size())
                falharDownload("the installer file cannot be written: " + arquivo.errorString().toStdString());
            digest.addData(*pedaco);
            recebido += pedaco->size();
            // Reported after the write, as a fraction: 5000000 of 20000000 bytes gives 0.25.
            if (esperado > 0 && progresso)
                progresso(double(recebido) / double(esperado));
        }
        // Written bytes may still sit in QFile's buffer, so a full disk can show up only here;
        // close returns nothing that could report it.
        if (!arquivo.flush())
            falharDownload("the installer file cannot be written: " + arquivo.errorString().toStdString());
        arquivo.close();
        // Comes before the digest check so that a cut-off download is reported with its byte
        // counts and not as an invalid update.
        if (esperado > 0 && recebido != esperado)
            falharDownload("Download incompleto (" + std::to_string(recebido) + " de " + std::to_string(esperado)
                           + " bytes)");
        if (QString::fromLatin1(digest.result().toHex()) != info.sha256)
            throw AtualizacaoInvalida();
        co_return destino;
    } catch (...) {
        // No partial or unverified installer stays behind, not even one an
        // earlier attempt left under the same name.
        arquivo.close();
        // The file is closed first because Windows does not normally delete one that is still
        // open.
        QFile::remove(destino);
        throw;
    }
}

QString Updater::destinoInstalador(const QString& versao)
{
    // The version is the feed's, signed but still outside text: only these
    // characters, and no "..", keep it inside one file name in the
    // temporary folder on every host.
    static const QRegularExpression nome(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Za-z._-]+")));
    // "1.5.0" passes and gives "TelvioPlusUpdate-1.5.0.exe"; "1/../x" is refused for its slashes,
    // and "1..2" for the double dot, which the pattern alone would accept.
    if (!nome.match(versao).hasMatch() || versao.contains(QLatin1String("..")))
        throw std::runtime_error("the installer's file name cannot be made from the offered version");
    return QDir(host::pastaTemporaria()).filePath(QStringLiteral("TelvioPlusUpdate-") + versao + QStringLiteral(".exe"));
}

QStringList Updater::argumentosInstalador()
{
    // Inno Setup's silent installation.
    return {QStringLiteral("/VERYSILENT"), QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"),
            QStringLiteral("/FORCECLOSEAPPLICATIONS")};
}

QCoro::Task<void> Updater::downloadAndInstall(UpdateInfo info, std::function<void(double)> progresso)
{
    // Worked out first because `info` is moved away on the next line, and so that an unusable
    // version throws before anything is downloaded.
    const QString destino = destinoInstalador(info.version);
    const QString arquivo = co_await baixar(std::move(info), destino, std::move(progresso));
    // The program ends only once the installer has started. If it cannot start, the exception
    // leaves the program running and the verified file in place.
    if (!host::iniciarInstalador(arquivo, argumentosInstalador()))
        throw std::runtime_error("the installer cannot be started");
    qCInfo(lcUpdater) << "the installer has started; the program ends";
    if (encerramento()) {
        // A replacement may return, so the coroutine has to stop here and not go on to end the
        // process.
        encerramento()(0);
        co_return;
    }
    host::encerrarProcesso(0);
}

namespace detail {
// Passing an empty function restores the host's own way of ending the process.
void definirEncerramentoAtualizacao(std::function<void(int)> encerrar)
{
    encerramento() = std::move(encerrar);
}
} // namespace detail

} // namespace telvio
