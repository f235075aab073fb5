#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace telvio::testes {

// What a screenshot must show before it is kept: a look over the window's
// item tree for the faults a person would see on it. Each finding names the
// item by its type, object name and the chain of its parents.
namespace conferencia {

// The type an item was declared as: a QML component's own name
// ("ImagemRede_QMLTYPE_3" and "ImagemRede_QML_12" are both "ImagemRede"),
// else the C++ class.
inline QString nomeDaClasse(const QMetaObject* meta)
{
    QString nome = QString::fromLatin1(meta->className());
    const qsizetype marca = nome.indexOf(QLatin1String("_QML"));
    return marca > 0 ? nome.left(marca) : nome;
}

inline bool ehDoTipo(const QObject* objeto, const char* tipo)
{
    for (const QMetaObject* m = objeto->metaObject(); m; m = m->superClass()) {
        if (nomeDaClasse(m) == QLatin1String(tipo))
            return true;
    }
    return false;
}

// "ImagemArredondada "imagem" < Item < PosterCard "bib-1-f3" < ...": the item and the parents that say where it sits.
inline QString descrever(const QQuickItem* item)
{
    QStringList partes;
    int profundidade = 0;
    for (const QQuickItem* i = item; i && profundidade < 10; i = i->parentItem(), ++profundidade) {
        QString parte = nomeDaClasse(i->metaObject());
        if (!i->objectName().isEmpty())
            parte += QStringLiteral(" \"%1\"").arg(i->objectName());
        partes.append(parte);
    }
    return partes.join(QLatin1String(" < "));
}

// The part of `item` a person can see, in scene coordinates: its rectangle
// cut by the window and by every ancestor that clips (a list's viewport).
inline QRectF parteVisivel(const QQuickItem* item)
{
    const QQuickWindow* janela = item->window();
    if (!janela)
        return {};
    QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    area &= QRectF(QPointF(0, 0), QSizeF(janela->size()));
    for (const QQuickItem* p = item->parentItem(); p && !area.isEmpty(); p = p->parentItem()) {
        if (p->clip())
            area &= p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
    }
    return area;
}

// Drawn at all: visible, and no ancestor faded out entirely. The item's own
// opacity is left to the rules below (a picture at 0 is a blank card).
inline bool desenhado(const QQuickItem* item)
{
    if (!item->isVisible())
        return false;
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->opacity() <= 0)
            return false;
    }
    return true;
}

inline bool temTamanho(const QQuickItem* item) { return item->width() > 0 && item->height() > 0; }

// A network picture with an address is drawn or settled on its failure
// (its view then shows the fallback). The plain image inside the rounded
// one is the rounded one's own business.
inline void conferirImagem(const QQuickItem* item, QStringList& achados)
{
    const bool arredondada = ehDoTipo(item, "ImagemArredondada");
    if (!arredondada && !ehDoTipo(item, "ImagemRede"))
        return;
    if (!arredondada && item->parentItem() && ehDoTipo(item->parentItem(), "ImagemArredondada"))
        return;
    if (item->property("endereco").toString().isEmpty() || parteVisivel(item).isEmpty())
        return;
    // Image.Null 0, Ready 1, Loading 2, Error 3.
    const int status = item->property("status").toInt();
    if (status == 2 || status == 0)
        achados.append(QStringLiteral("picture still %1: %2")
                           .arg(status == 2 ? QStringLiteral("loading") : QStringLiteral("without a source"), descrever(item)));
    else if (status == 1 && item->opacity() <= 0)
        achados.append(QStringLiteral("picture loaded but not drawn (opacity 0): %1").arg(descrever(item)));
}

// The delegates a view made that lie inside it and have a size.
inline int delegadosVisiveis(const QList<QQuickItem*>& delegados, const QRectF& janelaDaVista)
{
    int n = 0;
    for (const QQuickItem* d : delegados) {
        if (!d || !d->isVisible() || !temTamanho(d))
            continue;
        if (!(parteVisivel(d) & janelaDaVista).isEmpty())
            ++n;
    }
    return n;
}

// The ancestor that clips `item` away because it is too small to show even
// half of it (a list in a dialog laid out with no height), or null.
inline const QQuickItem* recorteVazio(const QQuickItem* item)
{
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip() && (p->width() < item->width() / 2 || p->height() < item->height() / 2))
            return p;
    }
    return nullptr;
}

// A list, grid or repeater whose model has entries shows some of them.
inline void conferirVista(QQuickItem* item, QStringList& achados)
{
    const bool vistaComRolagem = item->inherits("QQuickItemView") || item->inherits("QQuickPathView");
    const bool repetidor = item->inherits("QQuickRepeater");
    if (!vistaComRolagem && !repetidor)
        return;
    const int quantos = item->property("count").toInt();
    if (quantos <= 0)
        return;
    const auto semEspaco = [&](const QQuickItem* cortador) {
        achados.append(QStringLiteral("a view with %1 entries lies in a %2 × %3 area: %4")
                           .arg(quantos).arg(cortador->width()).arg(cortador->height()).arg(descrever(item)));
    };
    if (vistaComRolagem) {
        if (!temTamanho(item)) {
            semEspaco(item);
            return;
        }
        if (const QQuickItem* cortador = recorteVazio(item)) {
            semEspaco(cortador);
            return;
        }
        // Nothing of it on screen: the window ends above it.
        if (parteVisivel(item).isEmpty())
            return;
        // A list's delegates sit in its content item; a path view holds its own.
        auto* conteudo = item->property("contentItem").value<QQuickItem*>();
        const QList<QQuickItem*> filhos = conteudo ? conteudo->childItems() : item->childItems();
        if (delegadosVisiveis(filhos, parteVisivel(item)) == 0)
            achados.append(QStringLiteral("a view with %1 entries shows none of them: %2").arg(quantos).arg(descrever(item)));
        return;
    }
    QList<QQuickItem*> delegados;
    for (int i = 0; i < quantos; ++i) {
        QQuickItem* d = nullptr;
        QMetaObject::invokeMethod(item, "itemAt", Q_RETURN_ARG(QQuickItem*, d), Q_ARG(int, i));
        if (d && d->isVisible())
            delegados.append(d);
    }
    const QQuickWindow* janela = item->window();
    // Delegates that all hide themselves (badges not earned, say) are the
    // view's choice, and rows below the window's edge are simply not seen;
    // visible rows with no size, or inside a clip with no size, are a layout
    // that lost its height.
    if (delegados.isEmpty() || !janela
        || delegadosVisiveis(delegados, QRectF(QPointF(0, 0), QSizeF(janela->size()))) > 0)
        return;
    for (const QQuickItem* d : std::as_const(delegados)) {
        if (!temTamanho(d)) {
            semEspaco(d);
            return;
        }
        if (const QQuickItem* cortador = recorteVazio(d)) {
            semEspaco(cortador);
            return;
        }
    }
}

// An empty text field with a hint draws the hint.
inline void conferirDica(const QQuickItem* item, QStringList& achados)
{
    const QVariant dica = item->property("placeholderText");
    if (!dica.isValid() || dica.toString().isEmpty() || !item->property("text").toString().isEmpty())
        return;
    if (!temTamanho(item) || parteVisivel(item).isEmpty())
        return;
    const QString texto = dica.toString();
    std::function<bool(const QQuickItem*)> desenhaDica = [&](const QQuickItem* i) {
        for (const QQuickItem* filho : i->childItems()) {
            if (!filho->isVisible() || filho->opacity() <= 0)
                continue;
            if (filho->property("text").toString() == texto && temTamanho(filho) && !parteVisivel(filho).isEmpty())
                return true;
            if (desenhaDica(filho))
                return true;
        }
        return false;
    };
    if (!desenhaDica(item))
        achados.append(QStringLiteral("an empty field does not draw its hint \"%1\": %2").arg(texto, descrever(item)));
}

// A picture fading in: drawn, not yet at its full strength.
inline bool algumaEsmaecida(const QQuickItem* item)
{
    if (!desenhado(item))
        return false;
    if ((ehDoTipo(item, "ImagemArredondada") || ehDoTipo(item, "ImagemRede")) && item->property("status").toInt() == 1
        && item->opacity() > 0 && item->opacity() < 1)
        return true;
    const auto filhos = item->childItems();
    return std::any_of(filhos.begin(), filhos.end(), [](const QQuickItem* f) { return algumaEsmaecida(f); });
}

inline void conferirArvore(QQuickItem* item, QStringList& achados)
{
    if (!desenhado(item))
        return;
    conferirImagem(item, achados);
    conferirVista(item, achados);
    conferirDica(item, achados);
    for (QQuickItem* filho : item->childItems())
        conferirArvore(filho, achados);
}

} // namespace conferencia

// What is wrong with what `janela` draws now; empty when nothing is.
inline QStringList achadosDoDesenho(QQuickWindow& janela)
{
    QStringList achados;
    conferencia::conferirArvore(janela.contentItem(), achados);
    return achados;
}

// Until `janela` presents one more frame; false when none comes within
// `limiteMs`. The frame is counted on this thread: the render thread emits
// frameSwapped, and a spy it wrote into directly could already be gone.
inline bool esperarUmQuadro(QQuickWindow& janela, int limiteMs)
{
    QObject contexto;
    bool veio = false;
    QObject::connect(&janela, &QQuickWindow::frameSwapped, &contexto, [&veio] { veio = true; }, Qt::QueuedConnection);
    janela.update();
    return QTest::qWaitFor([&veio] { return veio; }, limiteMs);
}

// Waits, within `limiteMs`, until the window draws nothing wrong: pictures
// still on their way get the time to arrive. False, with every finding
// logged, when something is still wrong at the end.
inline bool conferirDesenho(QQuickWindow& janela, const QString& nome, int limiteMs = 15000)
{
    // Sound on several frames in a row: a layer still fading in from nothing
    // (a dialog opening) is passed over until it shows, so one look is not enough.
    QStringList achados;
    int quadrosSemFalha = 0;
    const bool certo = QTest::qWaitFor([&] {
        (void)esperarUmQuadro(janela, 1000);
        achados = achadosDoDesenho(janela);
        quadrosSemFalha = achados.isEmpty() ? quadrosSemFalha + 1 : 0;
        return quadrosSemFalha >= 12;
    }, limiteMs);
    if (!certo) {
        for (const QString& a : std::as_const(achados))
            qWarning().noquote() << nome << "draws a fault:" << a;
        return false;
    }
    // A picture that just arrived fades in: the image shows it whole. Some
    // are kept faint on purpose, so this wait is short and never fails.
    (void)QTest::qWaitFor([&] { return !conferencia::algumaEsmaecida(janela.contentItem()); }, 1000);
    return true;
}

} // namespace telvio::testes
