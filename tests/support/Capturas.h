#pragma once

#include <QDir>
#include <QImage>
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
// image or it could not be written.
inline bool salvarCaptura(const QImage& imagem, const QString& arquivo)
{
    return !imagem.isNull() && imagem.save(QDir(pastaCapturas()).filePath(arquivo));
}

// The data of a test run once per presentation: a bool column "tv".
inline void porApresentacao()
{
    QTest::addColumn<bool>("tv");
    QTest::newRow("desktop") << false;
    QTest::newRow("tv") << true;
}

} // namespace telvio::testes
