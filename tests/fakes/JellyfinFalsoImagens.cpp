#include "fakes/JellyfinFalso.h"

#include <QBuffer>
#include <algorithm>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>

namespace telvio::fakes {
namespace {

// The tag of one image type of an item DTO; empty when it has none.
QString tagDe(const QJsonObject& dto, const QString& tipo)
{
    if (tipo == QLatin1String("Backdrop"))
        return dto.value("BackdropImageTags").toArray().first().toString();
    return dto.value("ImageTags").toObject().value(tipo).toString();
}

QSize tamanhoDe(const QString& tipo, int maxHeight)
{
    if (tipo == QLatin1String("Backdrop")) {
        const int h = maxHeight > 0 ? std::min(maxHeight, 720) : 720;
        return {h * 16 / 9, h};
    }
    if (tipo == QLatin1String("Logo")) {
        const int h = maxHeight > 0 ? std::min(maxHeight, 200) : 200;
        return {h * 3, h};
    }
    const int h = maxHeight > 0 ? std::min(maxHeight, 900) : 900;
    return {h * 2 / 3, h};
}

// A picture that tells titles apart at a glance: colours from the name and,
// where the process can draw text, the name itself.
QImage desenhar(const QString& nome, const QString& tipo, const QSize& tamanho)
{
    QImage imagem(tamanho, QImage::Format_ARGB32_Premultiplied);
    const bool logo = tipo == QLatin1String("Logo");
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // The same colours on every run: qHash is seeded per process.
    const QByteArray resumo = QCryptographicHash::hash(nome.toUtf8(), QCryptographicHash::Md5);
    const int matiz = ((uchar(resumo[0]) << 8) | uchar(resumo[1])) % 360;
    const int w = tamanho.width();
    const int h = tamanho.height();
    if (!logo) {
        QLinearGradient fundo(0, 0, w * 0.4, h);
        fundo.setColorAt(0, QColor::fromHsv(matiz, 150, 150));
        fundo.setColorAt(1, QColor::fromHsv((matiz + 40) % 360, 200, 40));
        p.fillRect(imagem.rect(), fundo);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv((matiz + 180) % 360, 120, 255, 40));
        p.drawEllipse(QPointF(w * 0.8, h * 0.25), w * 0.55, w * 0.55);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(w * 0.1, h * 0.95), w * 0.6, w * 0.45);
    }
    // A QFont needs a GUI application; the demo service runs without one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont fonte;
        fonte.setBold(true);
        fonte.setPixelSize(logo ? h / 3 : std::max(10, w / 9));
        p.setFont(fonte);
        p.setPen(Qt::white);
        const QRect area = logo ? imagem.rect() : QRect(w / 12, h / 2, w - w / 6, h / 2 - h / 12);
        p.drawText(area, Qt::AlignHCenter | (logo ? Qt::AlignVCenter : Qt::AlignBottom) | Qt::TextWordWrap,
                   nome.toUpper());
    }
    p.end();
    return imagem;
}

// What the server encodes when the client names no format: JPEG at the
// asked quality (90 by default), PNG only for pictures that need their
// transparency (logos).
QByteArray jpeg(const QImage& imagem, int qualidade)
{
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", qualidade);
    return dados;
}

} // namespace

QByteArray png(const QImage& imagem)
{
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return dados;
}


void JellyfinFalso::rotasDeImagens()
{
    // Images are read without a token, as the server allows.
    m_servidor.rota("GET", QStringLiteral("/Items/([^/]+)/Images/([^/]+)"),
                    [this](const PedidoRecebido& p) { return imagem(p); });
}

RespostaFalsa JellyfinFalso::imagem(const PedidoRecebido& pedido) const
{
    if (imagensFalham) {
        RespostaFalsa falha = RespostaFalsa::vazia(500);
        falha.atrasoMs = latenciaMs;
        return falha;
    }
    const QString id = pedido.capturas.value(0);
    const QString tipo = pedido.capturas.value(1);
    const auto item = m_itens.constFind(id);
    if (item == m_itens.constEnd() || tagDe(item->dto, tipo).isEmpty())
        return paraHttp(RespostaJf::naoEncontrado());
    if (tipo == QLatin1String("Logo") && logos == Logos::naoEncontrados)
        return paraHttp(RespostaJf::naoEncontrado());
    if (tipo == QLatin1String("Logo") && logos == Logos::ilegiveis) {
        RespostaFalsa ilegivel = RespostaFalsa::texto(QByteArray("\x89PNG\r\n\x1a\n not a picture after all"), 200, "image/png");
        ilegivel.atrasoMs = latenciaMs;
        return ilegivel;
    }
    const QString nome = item->dto.value("Name").toString();
    const QSize tamanho = tamanhoDe(tipo, pedido.parametro(QStringLiteral("maxHeight")).toInt());
    const QImage desenhada = desenhar(nome, tipo, tamanho);
    bool comQualidade = false;
    const int qualidade = pedido.parametro(QStringLiteral("quality")).toInt(&comQualidade);
    RespostaFalsa r = tipo == QLatin1String("Logo")
        ? RespostaFalsa::texto(png(desenhada), 200, "image/png")
        : RespostaFalsa::texto(jpeg(desenhada, comQualidade ? std::clamp(qualidade, 1, 100) : 90), 200, "image/jpeg");
    // A tagged address never changes, so the client may keep it.
    if (!pedido.parametro(QStringLiteral("tag")).isEmpty())
        r.cabecalhos.append(qMakePair(QByteArray("Cache-Control"), QByteArray("public, max-age=31536000")));
    r.atrasoMs = latenciaMs;
    return r;
}

} // namespace telvio::fakes
