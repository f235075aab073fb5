#pragma once

#include "support/ItemPorNome.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include <qcoro/qcoroqml.h>

namespace telvio::testes {

// A real window with a QML scene built from a text, for view tests.
class CenaQml {
public:
    explicit CenaQml(QSize tamanho = {960, 540})
    {
        static const bool registrado = [] {
            QCoro::Qml::registerTypes();
            return true;
        }();
        (void)registrado;
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_janela = std::make_unique<QQuickWindow>();
        m_janela->resize(tamanho);
        m_janela->setColor(Qt::black);
    }

    ~CenaQml()
    {
        delete m_raiz.data();
        m_janela.reset();
        m_engine.reset();
    }

    QQmlEngine& engine() { return *m_engine; }
    QQuickWindow& janela() { return *m_janela; }
    QQuickItem* raiz() const { return m_raiz; }

    // Builds `qml` inside the window, shows it and waits until it is active.
    // Null (with the errors printed) when the text does not build.
    QQuickItem* carregar(const QByteArray& qml)
    {
        QQmlComponent componente(m_engine.get());
        componente.setData(qml, QUrl(QStringLiteral("file:///cena/Cena.qml")));
        if (componente.isError()) {
            qWarning().noquote() << componente.errorString();
            return nullptr;
        }
        QObject* objeto = componente.beginCreate(m_engine->rootContext());
        auto* item = qobject_cast<QQuickItem*>(objeto);
        if (!item) {
            qWarning().noquote() << componente.errorString();
            delete objeto;
            return nullptr;
        }
        item->setParentItem(m_janela->contentItem());
        componente.completeCreate();
        item->setSize(m_janela->size());
        m_raiz = item;
        m_janela->show();
        m_janela->requestActivate();
        if (!QTest::qWaitForWindowExposed(m_janela.get()) || !QTest::qWaitForWindowActive(m_janela.get()))
            qWarning() << "the test window did not become active";
        return item;
    }

    // By object name, in the item tree.
    template <typename T = QQuickItem>
    T* achar(const QString& nome) const
    {
        return qobject_cast<T*>(itemPorNome(m_janela->contentItem(), nome));
    }

    // What is on screen now.
    QImage captura()
    {
        QTest::qWait(0);
        return m_janela->grabWindow();
    }

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_janela;
    QPointer<QQuickItem> m_raiz;
};

// The colour at a point given in logical pixels.
inline QColor pixel(const QImage& imagem, int x, int y)
{
    return imagem.pixelColor(int(x * imagem.devicePixelRatio()), int(y * imagem.devicePixelRatio()));
}

inline bool parecido(const QColor& a, const QColor& b, int tolerancia = 6)
{
    return std::abs(a.red() - b.red()) <= tolerancia && std::abs(a.green() - b.green()) <= tolerancia
        && std::abs(a.blue() - b.blue()) <= tolerancia;
}

} // namespace telvio::testes
