/*
 * Checks the per-user list of hidden ids kept by OcultosContinuar. Tests hide and show ids, then
 * look at the result either as the unordered set from lista or as the raw stored list from
 * Preferencias, where order and repeats can be seen. Each test starts with no preferences file, so
 * none depends on another.
 */
#include "support/ProgramaDeTestes.h"
#include "core/settings/OcultosContinuar.h"
#include "core/settings/Preferencias.h"

#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

class TstOcultos : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Reads the stored list past OcultosContinuar. The key prefix is repeated here, so renaming
    // the key in the program breaks these tests.
    static QStringList guardados(const QString& usuario)
    {
        return Preferencias::lista("telvio_ocultos_continuar_" + usuario);
    }

private slots:
    void init()
    {
        // All tests share m_dir and the same file name, so the previous test's file is deleted
        // before Preferencias is pointed at the path.
        QFile::remove(m_dir.filePath("p.ini"));
        Preferencias::usarArquivo(m_dir.filePath("p.ini"));
    }

    void vazioSemChave()
    {
        QCOMPARE(OcultosContinuar::lista("u1"), QSet<QString>{});
    }

    void ocultarGuardaNaOrdemEUmaVez()
    {
        OcultosContinuar::ocultar("u1", "serie-b");
        OcultosContinuar::ocultar("u1", "filme-a");
        // Hiding an id again neither adds a copy nor moves it to the end: serie-b stays first.
        OcultosContinuar::ocultar("u1", "serie-b");
        QCOMPARE(guardados("u1"), (QStringList{"serie-b", "filme-a"}));
        QCOMPARE(OcultosContinuar::lista("u1"), (QSet<QString>{"serie-b", "filme-a"}));
    }

    void mostrarTiraEMantemOResto()
    {
        OcultosContinuar::ocultar("u1", "a");
        OcultosContinuar::ocultar("u1", "b");
        OcultosContinuar::ocultar("u1", "c");
        OcultosContinuar::mostrar("u1", "b");
        QCOMPARE(guardados("u1"), (QStringList{"a", "c"}));
        OcultosContinuar::mostrar("u1", "a");
        OcultosContinuar::mostrar("u1", "c");
        QCOMPARE(OcultosContinuar::lista("u1"), QSet<QString>{});
    }

    void mostrarTiraRepetidos()
    {
        // A list edited outside the program may hold an id twice.
        Preferencias::definirLista("telvio_ocultos_continuar_u1", {"a", "b", "a"});
        // Removing just the first match would leave b, a.
        OcultosContinuar::mostrar("u1", "a");
        QCOMPARE(guardados("u1"), QStringList{"b"});
    }

    void mostrarNaoOcultoNaoGrava()
    {
        // lista gives an empty set for an absent key and for an empty list alike, so contem is
        // what tells them apart.
        OcultosContinuar::mostrar("u1", "a");
        QVERIFY(!Preferencias::contem("telvio_ocultos_continuar_u1"));

        // Nor an empty list over another user's absent key.
        OcultosContinuar::ocultar("u2", "b");
        OcultosContinuar::mostrar("u1", "b");
        QVERIFY(!Preferencias::contem("telvio_ocultos_continuar_u1"));
    }

    void porUsuario()
    {
        OcultosContinuar::ocultar("u1", "a");
        OcultosContinuar::ocultar("u2", "b");
        QCOMPARE(OcultosContinuar::lista("u1"), QSet<QString>{"a"});
        QCOMPARE(OcultosContinuar::lista("u2"), QSet<QString>{"b"});

        // Only u1 hid "a"; showing it for u2 must leave u1's entry alone.
        OcultosContinuar::mostrar("u2", "a");
        OcultosContinuar::mostrar("u2", "b");
        QCOMPARE(OcultosContinuar::lista("u1"), QSet<QString>{"a"});
        QCOMPARE(OcultosContinuar::lista("u2"), QSet<QString>{});
        QCOMPARE(OcultosContinuar::lista("u3"), QSet<QString>{});
    }

    void serieVoltaAoTocarUmEpisodio()
    {
        // Callers hide and show episodes by their series id.
        OcultosContinuar::ocultar("u1", "serie-s");
        OcultosContinuar::ocultar("u1", "filme-f");
        OcultosContinuar::mostrar("u1", "serie-s");
        QCOMPARE(OcultosContinuar::lista("u1"), QSet<QString>{"filme-f"});
    }
};

TELVIO_TESTE(QCoreApplication, TstOcultos)
#include "tst_ocultos.moc"
