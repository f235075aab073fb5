#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/Capturas.h"
#include "core/Globais.h"

#include <QQuickItem>
#include <QTest>

using namespace telvio;

// The home on the TV against the fake media server, by the remote's keys.
class TstTvHomeTela : public QObject, testes::BancadaHome {
    Q_OBJECT

    static QQuickItem* acharEm(QQuickItem* raiz, const QString& nome)
    {
        if (!raiz)
            return nullptr;
        if (raiz->objectName() == nome)
            return raiz;
        for (QQuickItem* filho : raiz->childItems()) {
            if (QQuickItem* achado = acharEm(filho, nome))
                return achado;
        }
        return nullptr;
    }
    QQuickItem* achar(const QString& nome) const { return acharEm(topo(), nome); }
    void tecla(Qt::Key k) { QTest::keyClick(m_palco->janela.get(), k); }
    HomeScreenState* abrirHomeTv()
    {
        HomeScreenState* home = abrirHome(true);
        if (!home)
            return nullptr;
        m_palco->janela->requestActivate();
        if (!QTest::qWaitForWindowActive(m_palco->janela.get()))
            return nullptr;
        return QTest::qWaitFor([&] { return home->condicao() == HomeScreenState::Condicao::Home; }) ? home : nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(iniciar()); }
    void init() { comecar(); }
    void cleanup() { terminar(); }

    void primeiraExibicao()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        QTRY_VERIFY(home->fileiras()->count() >= 3);
        QTest::qWait(3000);
        QQuickItem* lista = achar(QStringLiteral("listaFileiras"));
        qDebug() << "DBG lista" << lista << (lista ? lista->property("count") : QVariant()) << (lista ? lista->property("contentY") : QVariant());
        const auto dump = [&](auto& self, QQuickItem* i, int d) -> void {
            if (d > 7) return;
            qDebug().noquote() << QString(d * 2, ' ') << i->metaObject()->className() << i->objectName() << i->position() << i->size() << i->opacity() << i->isVisible() << i->z();
            for (QQuickItem* f : i->childItems()) self(self, f, d + 1);
        };
        dump(dump, achar(QStringLiteral("TvHome")), 0);
        QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("home_tv.png")));
        QTRY_COMPARE(nomeFocado(), QStringLiteral("PosterCard"));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvHomeTela)
#include "tst_tvhometela.moc"
