/*
 * Stores each server reply as a small JSON wrapper holding the time, the reply and the full key,
 * in a file named by the key's hash. Writes and clean-ups settle path and time on the calling
 * thread and hand plain values to a worker, so the shared folder setting is not read there. Reads
 * check the wrapper before handing back the reply inside it. Exceptions end inside the three
 * public tasks, which lets callers drop a write without watching it.
 */
#include "core/jellyfin/ApiCache.h"

#include "core/async/Relogio.h"
#include "core/jellyfin/DecodificarJson.h"
#include "platform/Host.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <vector>

#include <qcoro/qcorofuture.h>

namespace telvio {
namespace {

// The furthest a time may lie from 1970 (100 million days either way).
constexpr double limiteTempoMs = 8.64e15;

std::optional<QString>& pastaEscolhida()
{
    static std::optional<QString> pasta;
    return pasta;
}

QByteArray textoJson(const QString& texto)
{
    // A one-element array is the simplest way to have Qt escape a string.
    const QByteArray lista = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    // Cuts the brackets off: the list ["a\"b"] leaves "a\"b", quotes and escapes included.
    return lista.mid(1, lista.size() - 2);
}

// The key is written into the file: file names are 32-bit hashes, and two
// keys that share one must not show each other's replies.
void escreverArquivo(const QString& caminho, const QString& texto, const QJsonObject& objeto, qint64 t)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    const QByteArray conteudo = "{\"t\":" + QByteArray::number(t) + ",\"d\":"
        + QJsonDocument(objeto).toJson(QJsonDocument::Compact) + ",\"k\":" + textoJson(texto) + "}";
    // QSaveFile writes to a temporary file and replaces the target only on commit, so each early
    // return leaves the previous reply in place.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return;
    if (arquivo.write(conteudo) != conteudo.size()) {
        arquivo.cancelWriting();
        return;
    }
    arquivo.commit();
}

// Works in two passes: files past the age limit go first, then the oldest of the rest until the
// total fits. With 60 MiB left and oldest files of 6 and 5 MiB, the total falls to 54, then 49,
// and the loop stops.
void limparPasta(const QString& caminho, const QDateTime& agora)
{
    struct Nota {
        QString caminho;
        QDateTime modificado;
        qint64 tamanho;
    };
    std::vector<Nota> notas;
    qint64 total = 0;
    const QFileInfoList entradas =
        QDir(caminho).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::NoSort);
    const qint64 idadeMaximaMs = std::chrono::milliseconds(ApiCache::idadeRemocao).count();
    for (const QFileInfo& entrada : entradas) {
        const QDateTime modificado = entrada.lastModified();
        // A file without a readable date is neither removed nor counted in the total.
        if (!modificado.isValid())
            continue;
        if (modificado.msecsTo(agora) > idadeMaximaMs) {
            QFile::remove(entrada.filePath());
            continue;
        }
        notas.push_back({entrada.filePath(), modificado, entrada.size()});
        total += entrada.size();
    }
    if (total <= ApiCache::tamanhoMaximo)
        return;
    std::stable_sort(notas.begin(), notas.end(),
                     [](const Nota& a, const Nota& b) { return a.modificado < b.modificado; });
    for (const Nota& nota : notas) {
        if (total <= ApiCache::tamanhoMaximo)
            return;
        // A file that cannot be removed keeps its size in the total, so the next oldest is tried
        // instead.
        if (QFile::remove(nota.caminho))
            total -= nota.tamanho;
    }
}

std::optional<QJsonObject> conteudoValido(const QJsonValue& valor, const QString& texto, const QDateTime& agora)
{
    if (!valor.isObject())
        return std::nullopt;
    const QJsonObject objeto = valor.toObject();
    const QJsonValue t = objeto.value(QStringLiteral("t"));
    if (!t.isDouble())
        return std::nullopt;
    const double ms = t.toDouble();
    // Checked before the cast below, since converting a double that does not fit qint64 is
    // undefined.
    if (!std::isfinite(ms) || std::trunc(ms) != ms || std::abs(ms) > limiteTempoMs)
        return std::nullopt;
    const qint64 idadeMs = agora.toMSecsSinceEpoch() - qint64(ms);
    // An age of exactly 72 h still passes, and so does a time in the future, whose age is
    // negative.
    if (idadeMs > std::chrono::milliseconds(ApiCache::validade).count())
        return std::nullopt;
    // A wrapper without "k" fails here too: an undefined value never equals a string.
    if (objeto.value(QStringLiteral("k")) != QJsonValue(texto))
        return std::nullopt;
    const QJsonValue d = objeto.value(QStringLiteral("d"));
    if (!d.isObject())
        return std::nullopt;
    return d.toObject();
}

} // namespace

void ApiCache::usarPasta(const QString& pasta)
{
    if (pasta.isEmpty())
        pastaEscolhida().reset();
    else
        pastaEscolhida() = pasta;
}

QString ApiCache::pasta()
{
    // Worked out once per run.
    if (!pastaEscolhida())
        pastaEscolhida() = QDir(host::pastaDadosApp()).filePath(QStringLiteral("apicache"));
    return *pastaEscolhida();
}

QString ApiCache::chave(const QString& texto)
{
    quint32 hash = 2166136261u;
    for (const QChar unidade : texto) {
        hash ^= unidade.unicode();
        hash *= 16777619u;
    }
    // No leading zeros are added, so names may have fewer than eight digits; an empty text gives
    // "811c9dc5".
    return QString::number(hash, 16);
}

QString ApiCache::arquivo(const QString& texto)
{
    const QString folder = pasta();
    QDir().mkpath(folder);
    return QDir(folder).filePath(chave(texto) + QStringLiteral(".json"));
}

QCoro::Task<void> ApiCache::gravar(QString texto, QJsonObject objeto)
{
    try {
        // The path must be worked out before `texto` is moved into the worker call.
        const QString caminho = arquivo(texto);
        const qint64 t = relogio().agora().toMSecsSinceEpoch();
        // A statement of its own: see decodificarJson.
        QFuture<void> escrita = QtConcurrent::run(escreverArquivo, caminho, std::move(texto), std::move(objeto), t);
        co_await escrita;
    } catch (...) {
        // A lost write only means the next start paints less from disk.
    }
}

QCoro::Task<std::optional<QJsonObject>> ApiCache::ler(QString texto)
{
    try {
        QFile arquivoChave(arquivo(texto));
        if (!arquivoChave.exists() || !arquivoChave.open(QIODevice::ReadOnly))
            co_return std::nullopt;
        QByteArray conteudo = arquivoChave.readAll();
        arquivoChave.close();
        // A large file is turned into text and decoded on a worker.
        const QJsonValue valor = co_await decodificarCorpoJson("application/json", std::move(conteudo));
        co_return conteudoValido(valor, texto, relogio().agora());
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> ApiCache::limpar()
{
    try {
        const QString caminho = pasta();
        const QDateTime agora = relogio().agora();
        QFuture<void> limpeza = QtConcurrent::run(limparPasta, caminho, agora);
        co_await limpeza;
    } catch (...) {
    }
}

} // namespace telvio
