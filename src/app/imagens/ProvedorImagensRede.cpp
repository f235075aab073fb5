#include "app/imagens/ProvedorImagensRede.h"

#include "app/imagens/CacheImagens.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcImagens, "telvio.imagens")

// A stalled image must not hold one of the host's few connections for ever.
constexpr int limiteMs = 30000;

class RespostaImagem final : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override
    {
        return m_imagem.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(m_imagem);
    }
    QString errorString() const override { return m_erro; }

    // Called once; the engine deletes the response only after `finished`.
    void concluir(const QImage& imagem, const QString& erro)
    {
        QMetaObject::invokeMethod(
            this,
            [this, imagem, erro] {
                m_imagem = imagem;
                m_erro = erro;
                emit finished();
            },
            Qt::QueuedConnection);
    }

private:
    QImage m_imagem;
    QString m_erro;
};

QString chaveDe(const QUrl& url, const QSize& tamanho)
{
    return url.toString(QUrl::FullyEncoded) + QLatin1Char('@') + QString::number(tamanho.width()) + QLatin1Char('x')
        + QString::number(tamanho.height());
}

QImage decodificar(const QByteArray& dados, const QSize& pedido)
{
    QBuffer buffer;
    buffer.setData(dados);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    leitor.setAutoTransform(true);
    const QSize alvo = tamanhoDecodificado(leitor.size(), pedido);
    if (alvo.isValid() && alvo != leitor.size())
        leitor.setScaledSize(alvo);
    return leitor.read();
}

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

class ProvedorImagensRede::Carregador : public QObject {
public:
    Carregador(const QString& pasta, CacheImagens& memoria) : m_memoria(memoria)
    {
        auto* disco = new QNetworkDiskCache(&m_rede);
        disco->setCacheDirectory(pasta);
        m_rede.setCache(disco);
    }

    // The provider is gone: end once the last fetch has answered its view.
    void abandonar()
    {
        m_abandonado = true;
        if (m_emCurso == 0)
            deleteLater();
    }

    QCoro::Task<void> buscar(QUrl url, QSize tamanho, RespostaImagem* resposta)
    {
        ++m_emCurso;
        auto vivo = guardar(this);
        QImage imagem;
        QString erro;
        QNetworkRequest pedido(url);
        pedido.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        pedido.setTransferTimeout(limiteMs);
        QNetworkReply* reply = m_rede.get(pedido);
        co_await reply;
        if (!vivo) {
            resposta->concluir({}, QStringLiteral("image loader closed"));
            co_return;
        }
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            erro = QStringLiteral("image not loaded (%1)").arg(status ? QString::number(status) : reply->errorString());
        } else {
            // Named first: g++ 12 mishandles temporaries inside a co_await expression.
            QFuture<QImage> decodificacao = QtConcurrent::run(&decodificar, reply->readAll(), tamanho);
            imagem = co_await decodificacao;
            if (!vivo) {
                resposta->concluir(imagem, {});
                co_return;
            }
            if (imagem.isNull())
                erro = QStringLiteral("image not decoded");
            else
                m_memoria.guardar(chaveDe(url, tamanho), imagem);
        }
        if (!erro.isEmpty())
            qCDebug(lcImagens).noquote() << erro;
        resposta->concluir(imagem, erro);
        if (--m_emCurso == 0 && m_abandonado)
            deleteLater();
    }

private:
    QNetworkAccessManager m_rede;
    CacheImagens& m_memoria;
    int m_emCurso = 0;
    bool m_abandonado = false;
};

ProvedorImagensRede::ProvedorImagensRede(const QString& pastaDisco, CacheImagens& memoria)
    : m_carregador(new Carregador(pastaDisco, memoria)), m_memoria(memoria)
{
}

ProvedorImagensRede::~ProvedorImagensRede()
{
    QMetaObject::invokeMethod(m_carregador, [c = m_carregador] { c->abandonar(); }, Qt::QueuedConnection);
}

QString ProvedorImagensRede::fonte(const QString& endereco)
{
    if (endereco.isEmpty())
        return {};
    // Base64url survives the engine's handling of the image address untouched.
    return QStringLiteral("image://%1/").arg(QLatin1String(nome))
        + QString::fromLatin1(endereco.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl ProvedorImagensRede::enderecoDe(const QString& id)
{
    const auto bytes = QByteArray::fromBase64Encoding(id.toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    return QUrl(QString::fromUtf8(*bytes), QUrl::StrictMode);
}

QQuickImageResponse* ProvedorImagensRede::requestImageResponse(const QString& id, const QSize& tamanho)
{
    auto* resposta = new RespostaImagem;
    const QUrl url = enderecoDe(id);
    const QString esquema = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (esquema != QLatin1String("https") && esquema != QLatin1String("http"))) {
        resposta->concluir({}, QStringLiteral("not a network image address"));
        return resposta;
    }
    if (auto pronta = m_memoria.obter(chaveDe(url, tamanho))) {
        resposta->concluir(*pronta, {});
        return resposta;
    }
    // The network lives on the thread of the views; this call may come from the loader's.
    QMetaObject::invokeMethod(
        m_carregador, [c = m_carregador, url, tamanho, resposta] { semEsperar(c->buscar(url, tamanho, resposta)); },
        Qt::QueuedConnection);
    return resposta;
}

} // namespace telvio
