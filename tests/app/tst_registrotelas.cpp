#include "support/ProgramaDeTestes.h"
#include "app/navegacao/RegistroTelas.h"

#include <QMetaProperty>
#include <QQmlEngine>
#include <QTest>

using namespace telvio;

// The registry names each view's type in text, so nothing but this test
// finds a misspelt type or module before a user opens that view.
class TstRegistroTelas : public QObject {
    Q_OBJECT

private slots:
    void cadaNomeFazSuaTelaUmaVez()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        RegistroTelas& registro = RegistroTelas::de(engine);
        QObject* telas = registro.findChild<QObject*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(telas);
        const QMetaObject* meta = telas->metaObject();
        QVERIFY(meta->propertyCount() - meta->propertyOffset() >= 30);
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QString nome = QString::fromLatin1(meta->property(i).name());
            QQmlComponent* componente = registro.componente(nome);
            QVERIFY2(componente && componente->isReady(), qPrintable(nome));
            QCOMPARE(registro.componente(nome), componente);
        }
        QTest::ignoreMessage(QtWarningMsg, "no screen named \"naoExiste\"");
        QVERIFY(!registro.componente(QStringLiteral("naoExiste")));
    }
};

TELVIO_TESTE(QGuiApplication, TstRegistroTelas)
#include "tst_registrotelas.moc"
