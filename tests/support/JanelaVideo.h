#pragma once

// A real window under the test display with the player's video surface over an
// engine, and the colour checks the tests make on grabbed frames.

#include "motor/MotorMpv.h"
#include "motor/VideoMpv.h"

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace telvio::testes {

inline bool ehVermelho(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
inline bool ehAzul(const QColor& c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; }
inline bool ehPreto(const QColor& c) { return c.red() < 24 && c.green() < 24 && c.blue() < 24; }

// The test machines have no sound device; libmpv would drop the audio tracks
// and, without a picture, have no clock to play by.
inline void semSom(MotorMpv& motor)
{
    QVERIFY(motor.definirPropriedade(QStringLiteral("ao"), QStringLiteral("null")));
}

struct JanelaVideo {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> janela = std::make_unique<QQuickWindow>();
    QQuickItem* superficie = nullptr;

    JanelaVideo(MotorMpv* motor, QSize tamanho)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent componente(&engine, QUrl(QStringLiteral("qrc:/Telvio/Player/SuperficieVideo.qml")));
        QObject* objeto = componente.create();
        if (!objeto)
            qWarning() << componente.errors();
        superficie = qobject_cast<QQuickItem*>(objeto);
        if (!superficie)
            return;
        superficie->setProperty("motor", QVariant::fromValue(motor));
        superficie->setParentItem(janela->contentItem());
        superficie->setSize(tamanho);
        janela->resize(tamanho);
        janela->setColor(Qt::darkGreen);   // anything the surface leaves undrawn shows up
    }
    ~JanelaVideo()
    {
        delete superficie;
        janela.reset();
    }

    VideoMpv* video() const { return superficie->findChild<VideoMpv*>(); }
    void mostrar()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }
    QImage quadro() const { return janela->grabWindow(); }
};

} // namespace telvio::testes
