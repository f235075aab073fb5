#pragma once

#include "support/ConferenciaDesenho.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QString>
#include <QTest>

namespace telvio::testes {

// Where view tests leave images of screens for a person to look at: the
// folder TELVIO_SCREENSHOTS names, else screenshots/ in the tests' build folder.
// Inline on purpose: QT_TESTCASE_BUILDDIR is the folder of the test that
// includes this, not of the support library.
inline QString pastaCapturas()
{
    QString pasta = qEnvironmentVariable("TELVIO_SCREENSHOTS");
    if (pasta.isEmpty())
        pasta = QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(pasta);
    return pasta;
}

// Saves `imagem` there as `arquivo` ("home_tv.png"); false when there is no
// image or it could not be written. An image composed of several windows
// has each window checked (conferirDesenho) before it is taken.
inline bool salvarCaptura(const QImage& imagem, const QString& arquivo)
{
    return !imagem.isNull() && imagem.save(QDir(pastaCapturas()).filePath(arquivo));
}

// Until `janela` has drawn `quantos` more frames, so that what changed last
// is on screen; a window that draws nothing more ends the wait in a while.
inline void esperarQuadros(QQuickWindow& janela, int quantos = 2)
{
    for (int i = 0; i < quantos; ++i)
        if (!esperarUmQuadro(janela, 2000))
            return;
}

// What `janela` shows, saved as `arquivo` once it draws nothing wrong:
// pictures in, lists with their rows, hints in empty fields. False, with
// the faults logged, when it does not (the image is kept to look at).
inline bool salvarCaptura(QQuickWindow& janela, const QString& arquivo)
{
    esperarQuadros(janela);
    const bool certo = conferirDesenho(janela, arquivo);
    esperarQuadros(janela);
    return salvarCaptura(janela.grabWindow(), arquivo) && certo;
}

// The data of a test run once per presentation: a bool column "tv".
inline void porApresentacao()
{
    QTest::addColumn<bool>("tv");
    QTest::newRow("desktop") << false;
    QTest::newRow("tv") << true;
}

} // namespace telvio::testes
