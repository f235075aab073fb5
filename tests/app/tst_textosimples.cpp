#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "support/Continua.h"
#include "fakes/ServidorFalso.h"

#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

class TstTextoSimples : public QObject {
    Q_OBJECT
    fakes::ServidorFalso m_servidor;

private slots:
    void initTestCase()
    {
        QVERIFY(m_servidor.iniciar());
        m_servidor.rota("GET", QStringLiteral("/.*\\.png"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto("", 404, "image/png");
        });
    }

    // A server string with markup: shown as typed, fetching nothing.
    void marcacaoViraTextoSimples()
    {
        const QString base = m_servidor.url().toString();
        const auto titulo = [&](const char* img) {
            return QStringLiteral("<img src=\\\"%1/%2.png\\\"> <b>Negrito</b> &amp; <a href=\\\"x\\\">elo</a>")
                .arg(base, QLatin1String(img));
        };
        const QByteArray qml = QStringLiteral(R"(
import QtQuick
import Telvio
Item {
    Column {
        TextoSimples { objectName: "simples"; text: "%1" }
        TextoSimples { objectName: "forcado"; text: "%2"; textFormat: Text.RichText }
        Text { objectName: "comum"; text: "%3" }
    }
}
)").arg(titulo("simples"), titulo("forcado"), titulo("comum")).toUtf8();

        testes::CenaQml cena;
        QVERIFY(cena.carregar(qml));
        // The plain Text at its default reads the markup and fetches the image:
        // the fixture shows the fault it guards against.
        QTRY_VERIFY(!m_servidor.pedidosPara(QStringLiteral("/comum.png")).isEmpty());
        // Had either read the markup, its picture would have been asked for by now, as the plain one was.
        QVERIFY(testes::continua(
            [&] {
                return m_servidor.pedidosPara(QStringLiteral("/simples.png")).isEmpty()
                       && m_servidor.pedidosPara(QStringLiteral("/forcado.png")).isEmpty();
            },
            200ms));

        auto* simples = cena.achar(QStringLiteral("simples"));
        auto* forcado = cena.achar(QStringLiteral("forcado"));
        auto* comum = cena.achar(QStringLiteral("comum"));
        const int plain = 0;   // Text.PlainText
        QCOMPARE(simples->property("textFormat").toInt(), plain);
        QCOMPARE(forcado->property("textFormat").toInt(), plain);
        // Every character of the markup is drawn: wider than the rendered rich text.
        QVERIFY(simples->property("contentWidth").toReal() > 2 * comum->property("contentWidth").toReal());
        QVERIFY(forcado->property("contentWidth").toReal() > 2 * comum->property("contentWidth").toReal());
    }
};

TELVIO_TESTE(QGuiApplication, TstTextoSimples)
#include "tst_textosimples.moc"
