/*
 * Checks, one case per row, that formatTempo turns a duration in microseconds into clock text:
 * fractions of a second are cut, an hours field appears from one hour up, and a negative duration
 * reads as zero.
 */
#include "support/ProgramaDeTestes.h"
#include "core/media/FormatoTempo.h"

#include <QTest>

using namespace telvio;
using namespace std::chrono;

// QTest keeps each cell in a QVariant, which needs the type declared to Qt.
Q_DECLARE_METATYPE(std::chrono::microseconds)

class TstFormatoTempo : public QObject {
    Q_OBJECT

private slots:
    void formato_data()
    {
        QTest::addColumn<microseconds>("tempo");
        QTest::addColumn<QString>("texto");

        QTest::newRow("zero") << microseconds(0) << "00:00";
        QTest::newRow("meio segundo") << microseconds(500'000) << "00:00";
        // Cut, not rounded: 59.9 s rounded would already read "01:00".
        QTest::newRow("59,9 s") << microseconds(59'900'000) << "00:59";
        QTest::newRow("60 s") << microseconds(seconds(60)) << "01:00";
        QTest::newRow("61 s") << microseconds(seconds(61)) << "01:01";
        QTest::newRow("10 min 5 s") << microseconds(seconds(605)) << "10:05";
        QTest::newRow("3599 s") << microseconds(seconds(3599)) << "59:59";
        // One microsecond short of the hour keeps the short form; the next row, at exactly 3600 s,
        // switches to the long one.
        QTest::newRow("3599,999999 s") << microseconds(3'599'999'999) << "59:59";
        QTest::newRow("uma hora") << microseconds(hours(1)) << "1:00:00";
        QTest::newRow("1 h 2 min 3 s") << microseconds(seconds(3723)) << "1:02:03";
        QTest::newRow("12 h 34 min 56 s") << microseconds(hours(12) + minutes(34) + seconds(56)) << "12:34:56";
        // Hours neither wrap at 24 nor stop at two digits.
        QTest::newRow("100 horas") << microseconds(hours(100)) << "100:00:00";
        QTest::newRow("de milissegundos") << microseconds(milliseconds(90'250)) << "01:30";
        // A negative time would otherwise wrap to "59:59" in the minutes and seconds.
        QTest::newRow("negativo curto") << microseconds(-1) << "00:00";
        QTest::newRow("-61 s") << microseconds(seconds(-61)) << "00:00";
        QTest::newRow("-2 h") << microseconds(hours(-2)) << "00:00";
    }
    void formato()
    {
        QFETCH(microseconds, tempo);
        QFETCH(QString, texto);
        QCOMPARE(formatTempo(tempo), texto);
    }
};

TELVIO_TESTE(QCoreApplication, TstFormatoTempo)
#include "tst_formatotempo.moc"
