#include "app/imagens/ProvedorImagensRede.h"

#include "app/imagens/AcabamentoImagem.h"
#include "app/imagens/CacheImagens.h"
#include "core/async/SemEsperar.h"
#include "core/net/Http.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickWindow>
#include <QSGTexture>
#include <QThread>
#include <QtConcurrent>

#include <mutex>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcImagens, "telvio.imagens")

// A stalled image must not hold one of the host's few connections for ever.
constexpr int limiteMs = 30000;

// Set on a reply broken off for its size.
constexpr const char* kGrandeDemais = "telvioGrandeDemais";

// What the decoder may allocate for one picture, in MiB, whatever Qt's own
// default: the server scales pictures to the height asked for, and a 4K
// backdrop at its full size takes half of it. A picture that would need more
// is not decoded.
constexpr int kLimiteDecodificacaoMiB = 64;

// A texture of its own for each picture, outside Qt's shared atlas: the
// pictures come and go by the hundred as rows scroll, and a texture of its
// own goes with its picture, where a place in the atlas would only be given
// back to it.
class TexturaPropria final : public QQuickTextureFactory {
public:
    explicit TexturaPropria(QImage imagem) : m_imagem(std::move(imagem)) {}
    QSGTexture* createTexture(QQuickWindow* janela) const override { return janela->createTextureFromImage(m_imagem); }
    QSize textureSize() const override { return m_imagem.size(); }
    int textureByteCount() const override { return int(m_imagem.sizeInBytes()); }
    QImage image() const override { return m_imagem; }

private:
    QImage m_imagem;
};

class RespostaImagem;

// What the loader holds of a response. The engine lets a response go as soon
// as it has reported (a cancelled one reports at once, below), which can be
// long before its picture arrives: the loader reaches it only through this,
// and the response clears it as it goes.
class Destino {
public:
    explicit Destino(RespostaImagem* resposta) : m_resposta(resposta) {}
    // From any thread; once.
    void concluir(const QImage& imagem, const QString& erro);
    void soltar()
    {
        const std::lock_guard trava(m_trava);
        m_resposta = nullptr;
    }

private:
    std::mutex m_trava;
    RespostaImagem* m_resposta;
};

class RespostaImagem final : public QQuickImageResponse {
public:
    RespostaImagem() : m_destino(std::make_shared<Destino>(this)) {}
    ~RespostaImagem() override { m_destino->soltar(); }

    const std::shared_ptr<Destino>& destino() const { return m_destino; }

    QQuickTextureFactory* textureFactory() const override
    {
        return m_imagem.isNull() ? nullptr : new TexturaPropria(m_imagem);
    }
    QString errorString() const override { return m_erro; }

    // Qt's picture reader frees a response only once it has reported, and a
    // reader whose engine is closing stops before a later report could reach
    // it: the response, and the provider the reader keeps alive for each
    // response, would then never be freed. So a response nobody wants any
    // more reports at once; its picture, if it still comes, only fills the
    // memory cache.
    void cancel() override { terminar({}, QStringLiteral("image request cancelled")); }

    // Called under the destination's lock, from any thread: the answer is
    // handed over on the response's own thread.
    void entregar(const QImage& imagem, const QString& erro)
    {
        QMetaObject::invokeMethod(this, [this, imagem, erro] { terminar(imagem, erro); }, Qt::QueuedConnection);
    }

private:
    void terminar(const QImage& imagem, const QString& erro)
    {
        if (m_terminada)
            return;
        m_terminada = true;
        m_imagem = imagem;
        m_erro = erro;
        emit finished();
    }

    std::shared_ptr<Destino> m_destino;
    QImage m_imagem;
    QString m_erro;
    bool m_terminada = false;
};

void Destino::concluir(const QImage& imagem, const QString& erro)
{
    const std::lock_guard trava(m_trava);
    if (m_resposta)
        m_resposta->entregar(imagem, erro);
}

using Acabamento = std::optional<AcabamentoImagem>;

QString chaveDe(const QUrl& url, const QSize& tamanho, const Acabamento& acabamento)
{
    QString chave = url.toString(QUrl::FullyEncoded) + QLatin1Char('@') + QString::number(tamanho.width())
        + QLatin1Char('x') + QString::number(tamanho.height());
    if (acabamento)
        chave += QLatin1Char('/') + acabamento->segmento();
    return chave;
}

bool ehEnderecoDeRede(const QUrl& url)
{
    const QString esquema = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (esquema == QLatin1String("https") || esquema == QLatin1String("http"));
}

// A finished picture is brought to the very size asked for; one without a
// size asked keeps its own, its corners cut at that.
QImage decodificar(const QByteArray& dados, const QSize& pedido, const Acabamento& acabamento)
{
    QBuffer buffer;
    buffer.setData(dados);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    leitor.setAutoTransform(true);
    const bool exato = acabamento && pedido.width() > 0 && pedido.height() > 0;
    if (exato) {
        const AjusteDecodificacao ajuste = ajusteExato(leitor.size(), pedido, acabamento->cortar);
        leitor.setScaledSize(ajuste.escala);
        if (ajuste.recorte.size() != ajuste.escala)
            leitor.setScaledClipRect(ajuste.recorte);
    } else {
        const QSize alvo = tamanhoDecodificado(leitor.size(), pedido);
        if (alvo.isValid() && alvo != leitor.size())
            leitor.setScaledSize(alvo);
    }
    QImage imagem = leitor.read();
    // A picture whose size the reader could not tell beforehand, or that its
    // orientation turned, is brought to the size here.
    if (exato && !imagem.isNull() && imagem.size() != pedido) {
        const AjusteDecodificacao ajuste = ajusteExato(imagem.size(), pedido, acabamento->cortar);
        imagem = imagem.scaled(ajuste.escala, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy(ajuste.recorte);
    }
    if (acabamento)
        arredondarCantos(imagem, acabamento->raio);
    // The views draw only these two formats and convert any other when they
    // take the picture: the memory cache would then hold a second copy.
    if (!imagem.isNull() && imagem.format() != QImage::Format_RGB32
        && imagem.format() != QImage::Format_ARGB32_Premultiplied)
        imagem.convertTo(imagem.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return imagem;
}

// The disk cache takes a damaged entry for a missing one: an entry without its
// status, whose body cannot be read, or is not as long as its reply said, is
// dropped before the network layer serves it, so the image is fetched again.
class DiscoVerificado final : public QNetworkDiskCache {
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QNetworkCacheMetaData metaData(const QUrl& url) override
    {
        QNetworkCacheMetaData meta = QNetworkDiskCache::metaData(url);
        if (!meta.isValid())
            return meta;
        const std::unique_ptr<QIODevice> corpo(QNetworkDiskCache::data(url));
        // A header cut short still reads as an entry, without the status the
        // network layer needs to answer from it (the reply would never end).
        bool inteiro = corpo != nullptr && meta.attributes().contains(QNetworkRequest::HttpStatusCodeAttribute);
        for (const auto& [nome, valor] : meta.rawHeaders()) {
            if (inteiro && nome.compare("Content-Length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                inteiro = valor.trimmed().toLongLong(&ok) == corpo->size() && ok;
            }
        }
        if (inteiro)
            return meta;
        qCDebug(lcImagens) << "dropping a damaged disk cache entry";
        remove(url);
        return {};
    }
};

} // namespace

QSize tamanhoDecodificado(const QSize& original, const QSize& pedido)
{
    if (!original.isValid() || original.isEmpty())
        return original;
    const int pw = pedido.width() > 0 ? pedido.width() : 0;
    const int ph = pedido.height() > 0 ? pedido.height() : 0;
    if (pw == 0 && ph == 0)
        return original;
    const double fx = pw ? double(pw) / original.width() : 0;
    const double fy = ph ? double(ph) / original.height() : 0;
    const double f = std::max(fx, fy);
    if (f >= 1)
        return original;
    return QSize(std::max(1, int(std::ceil(original.width() * f))), std::max(1, int(std::ceil(original.height() * f))));
}

// Fetches and decodes on a thread of its own, so a picture is read from the
// disk and decoded while the views' thread builds pages or draws.
class ProvedorImagensRede::Carregador : public QObject {
public:
    Carregador(const QString& pasta, CacheImagens& memoria)
        : m_rede(new QNetworkAccessManager(this)), m_disco(new DiscoVerificado(m_rede)), m_memoria(memoria)
    {
        m_disco->setCacheDirectory(pasta);
        m_rede->setCache(m_disco);
    }

    // The provider is gone: every fetch still under way answers its view
    // with an error (the disk copies it was reading stay), then the loader
    // and its thread end, once the pictures still being decoded are back: a
    // decode reports on this thread, and a fetch left waiting for it would
    // never end.
    void encerrar()
    {
        m_encerrando = true;
        {
            // An aborted reply resumes its fetch at once, which could end the
            // loader in the middle of this loop.
            const ContaBusca enquantoAborta(this);
            for (QNetworkReply* reply : m_rede->findChildren<QNetworkReply*>())
                reply->abort();
        }
    }

    QCoro::Task<void> buscar(QUrl url, QSize tamanho, Acabamento acabamento, std::shared_ptr<Destino> destino)
    {
        // The loader outlives every fetch it started (see `encerrar`).
        const ContaBusca conta(this);
        QImage imagem;
        QString erro;
        // A copy from the disk that does not decode is dropped and fetched once more.
        for (auto origem : {QNetworkRequest::PreferCache, QNetworkRequest::AlwaysNetwork}) {
            QNetworkRequest pedido(url);
            pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, origem);
            pedido.setTransferTimeout(limiteMs);
            QNetworkReply* reply = m_rede->get(pedido);
            // Too large a picture is broken off as soon as its length or its
            // bytes say so.
            net::conterLeitura(*reply, net::kLimiteImagem);
            const auto conferir = [reply] {
                if (net::excedeLimite(*reply, net::kLimiteImagem)) {
                    reply->setProperty(kGrandeDemais, true);
                    reply->abort();
                }
            };
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, conferir);
            QObject::connect(reply, &QNetworkReply::readyRead, reply, conferir);
            co_await reply;
            if (m_encerrando) {
                destino->concluir({}, QStringLiteral("image loader closed"));
                co_return;
            }
            reply->deleteLater();
            const bool doDisco = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            erro.clear();
            if (reply->property(kGrandeDemais).toBool()) {
                erro = QStringLiteral("image larger than %1 bytes").arg(net::kLimiteImagem);
            } else if (reply->error() != QNetworkReply::NoError || status >= 400) {
                erro = QStringLiteral("image not loaded (%1)").arg(status ? QString::number(status) : reply->errorString());
            } else {
                // Named first: g++ 12 mishandles temporaries inside a co_await expression.
                QFuture<QImage> decodificacao = QtConcurrent::run(&decodificar, reply->readAll(), tamanho, acabamento);
                imagem = co_await decodificacao;
                if (m_encerrando) {
                    destino->concluir(imagem, {});
                    co_return;
                }
                if (imagem.isNull())
                    erro = QStringLiteral("image not decoded");
            }
            if (erro.isEmpty() || !doDisco)
                break;
            qCDebug(lcImagens).noquote() << erro << "from the disk cache; fetching it again";
            m_disco->remove(url);
        }
        if (erro.isEmpty())
            m_memoria.guardar(chaveDe(url, tamanho, acabamento), imagem);
        else
            qCDebug(lcImagens).noquote() << erro;
        destino->concluir(imagem, erro);
    }

private:
    // Counts a fetch for as long as its coroutine runs; the last one to end
    // after `encerrar` ends the loader.
    class ContaBusca {
    public:
        explicit ContaBusca(Carregador* carregador) : m_carregador(carregador) { ++m_carregador->m_buscas; }
        ~ContaBusca()
        {
            --m_carregador->m_buscas;
            m_carregador->terminarSeOcioso();
        }
        ContaBusca(const ContaBusca&) = delete;
        ContaBusca& operator=(const ContaBusca&) = delete;

    private:
        Carregador* m_carregador;
    };

    void terminarSeOcioso()
    {
        if (!m_encerrando || m_buscas > 0)
            return;
        delete this;
        QThread::currentThread()->quit();
    }

    QNetworkAccessManager* m_rede;
    QNetworkDiskCache* m_disco;   // owned by m_rede
    CacheImagens& m_memoria;
    int m_buscas = 0;
    bool m_encerrando = false;
};

ProvedorImagensRede::ProvedorImagensRede(const QString& pastaDisco, CacheImagens& memoria)
    : m_fio(std::make_unique<QThread>()), m_carregador(new Carregador(pastaDisco, memoria)), m_memoria(memoria)
{
    // Process-wide; set before the first decode.
    QImageReader::setAllocationLimit(kLimiteDecodificacaoMiB);
    m_fio->setObjectName(QStringLiteral("telvio-imagens"));
    m_carregador->moveToThread(m_fio.get());
    m_fio->start();
}

ProvedorImagensRede::~ProvedorImagensRede()
{
    QMetaObject::invokeMethod(m_carregador, [c = m_carregador] { c->encerrar(); }, Qt::QueuedConnection);
    m_fio->wait();
}

QString ProvedorImagensRede::fonte(const QString& endereco, const std::optional<AcabamentoImagem>& acabamento)
{
    if (endereco.isEmpty())
        return {};
    // Base64url survives the engine's handling of the image address untouched,
    // and holds no '/': what follows one is the finish.
    QString fonte = QStringLiteral("image://%1/").arg(QLatin1String(nome))
        + QString::fromLatin1(endereco.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    if (acabamento)
        fonte += QLatin1Char('/') + acabamento->segmento();
    return fonte;
}

QUrl ProvedorImagensRede::enderecoDe(const QString& id)
{
    const auto bytes = QByteArray::fromBase64Encoding(id.toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    return QUrl(QString::fromUtf8(*bytes), QUrl::StrictMode);
}

QString ProvedorImagensRede::chaveMemoria(const QString& endereco, const QSize& tamanho,
                                          const std::optional<AcabamentoImagem>& acabamento)
{
    return chaveDe(QUrl(endereco, QUrl::StrictMode), tamanho, acabamento);
}

void ProvedorImagensRede::adiantar(const QString& endereco, const QSize& tamanho,
                                   const std::optional<AcabamentoImagem>& acabamento)
{
    // As the view's request will read it back from `fonte`, so one key.
    const QUrl url(endereco, QUrl::StrictMode);
    if (!ehEnderecoDeRede(url))
        return;
    if (m_memoria.obter(chaveDe(url, tamanho, acabamento)))
        return;
    // Nobody waits for this answer: the loader keeps the picture and the response is dropped with it.
    auto* resposta = new RespostaImagem;
    QObject::connect(resposta, &QQuickImageResponse::finished, resposta, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        m_carregador,
        [c = m_carregador, url, tamanho, acabamento, destino = resposta->destino()] {
            semEsperar(c->buscar(url, tamanho, acabamento, destino));
        },
        Qt::QueuedConnection);
}

QQuickImageResponse* ProvedorImagensRede::requestImageResponse(const QString& id, const QSize& tamanho)
{
    auto* resposta = new RespostaImagem;
    const qsizetype barra = id.indexOf(QLatin1Char('/'));
    const QUrl url = enderecoDe(barra < 0 ? id : id.left(barra));
    Acabamento acabamento;
    if (barra >= 0)
        acabamento = AcabamentoImagem::deSegmento(QStringView(id).mid(barra + 1));
    if (!ehEnderecoDeRede(url) || (barra >= 0 && !acabamento)) {
        resposta->destino()->concluir({}, QStringLiteral("not a network image address"));
        return resposta;
    }
    if (auto pronta = m_memoria.obter(chaveDe(url, tamanho, acabamento))) {
        resposta->destino()->concluir(*pronta, {});
        return resposta;
    }
    // This call comes from the engine's image reader thread; the fetch runs on the loader's.
    QMetaObject::invokeMethod(
        m_carregador,
        [c = m_carregador, url, tamanho, acabamento, destino = resposta->destino()] {
            semEsperar(c->buscar(url, tamanho, acabamento, destino));
        },
        Qt::QueuedConnection);
    return resposta;
}

} // namespace telvio
