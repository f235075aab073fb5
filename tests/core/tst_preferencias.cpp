#include "core/settings/AppSettings.h"
#include "core/settings/Preferencias.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

class TstPreferencias : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QFile::remove(m_dir.filePath("p.ini"));
        Preferencias::usarArquivo(m_dir.filePath("p.ini"));
    }

    void defaults()
    {
        QCOMPARE(AppSettings::subtitleColor(), QStringLiteral("branco"));
        QCOMPARE(AppSettings::subtitleSize(), QStringLiteral("media"));
        QCOMPARE(AppSettings::preferredVersion(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::audioSaida(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::dolbyVision(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::videoRender(), QStringLiteral("auto"));
        QCOMPARE(AppSettings::videoQuality(), QStringLiteral("original"));
        QCOMPARE(AppSettings::videoFit(), QStringLiteral("original"));
        QCOMPARE(AppSettings::autoSkipIntro(), false);
        QCOMPARE(AppSettings::autoSkipCredits(), false);
        QCOMPARE(AppSettings::homeOrder(), QStringList{});
        QCOMPARE(AppSettings::libraryOrder(), QStringList{});
        QCOMPARE(AppSettings::volume(), 100.0);
    }
};

QTEST_GUILESS_MAIN(TstPreferencias)
#include "tst_preferencias.moc"
