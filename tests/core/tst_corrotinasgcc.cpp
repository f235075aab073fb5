// The one rule this code base keeps for GCC 12's coroutines (docs/ARCHITECTURE.md):
// a co_await never stands inside a braced initializer. Awaited into a named
// variable first, every temporary lives and dies once, and literal texts
// beside the awaits are fine.

#include "support/ProgramaDeTestes.h"
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include "support/Concluir.h"

namespace {

int g_vivos = 0;
int g_construidos = 0;

struct Contado {
    Contado() { ++g_vivos, ++g_construidos; }
    Contado(const Contado&) { ++g_vivos, ++g_construidos; }
    Contado(Contado&&) noexcept { ++g_vivos, ++g_construidos; }
    ~Contado() { --g_vivos; }
};

struct Pedido {
    QString texto;
    Contado marca;
};

// Suspends for real, so the coroutine frame is resumed from the event loop.
QCoro::Task<QString> depois(QString texto)
{
    QTimer t;
    t.setSingleShot(true);
    t.start(1);
    co_await t;
    co_return texto;
}

QCoro::Task<QString> montarPelaRegra()
{
    QString texto = co_await depois(QStringLiteral("corpo"));
    Pedido p{std::move(texto), Contado()};
    const QString segunda = co_await depois(QStringLiteral("b")) + QStringLiteral("!");
    const QStringList partes{QStringLiteral("a"), segunda};
    if (partes.size() != 2)
        co_return QString();
    const QString fim = co_await depois(QStringLiteral("fim"));
    co_return p.texto + QLatin1Char('/') + fim;
}

} // namespace

class TstCorrotinasGcc : public QObject {
    Q_OBJECT
private slots:
    void aguardarAntesDeMontarNaoDestroiDuasVezes()
    {
        g_vivos = 0;
        g_construidos = 0;
        const QString texto = telvio::testes::concluir(montarPelaRegra());
        QCOMPARE(texto, QStringLiteral("corpo/fim"));
        QVERIFY(g_construidos > 0);
        // Under AddressSanitizer a second destruction would also stop here.
        QCOMPARE(g_vivos, 0);
    }
};

TELVIO_TESTE(QCoreApplication, TstCorrotinasGcc)
#include "tst_corrotinasgcc.moc"
