#include "support/ProgramaDeTestes.h"
#include "support/BancadaEntrada.h"
#include "support/AVista.h"
#include "support/ItemPorNome.h"
#include "core/Globais.h"
#include "features/auth/AtivarScreen.h"
#include "features/auth/LoginScreen.h"
#include "features/auth/ProfilePickerScreen.h"

#include <QAbstractAnimation>
#include <QTest>
#include <QWheelEvent>

using namespace telvio;
using fakes::FalhaBackend;

// What a user can reach on the sign-in screens at the window sizes they
// meet: every control in sight once it has the focus, under a click, and
// every empty field with its hint.
class TstAlcanceEntrada : public QObject, testes::BancadaEntrada {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_amb.iniciar()); }
    void cleanupTestCase() { m_palco.reset(); }
    void cleanup() { globais().ehTv = false; }

    // An empty field shows its hint; typing hides it and emptying the field brings it back.
    void dicasDosCampos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("dica");
        QTest::addColumn<bool>("tv");
        for (const bool tv : {false, true}) {
            const char* sufixo = tv ? " tv" : "";
            QTest::addRow("e-mail%s", sufixo) << "campoEmail" << "E-mail da sua conta" << tv;
            QTest::addRow("código%s", sufixo) << "campoCodigo" << "······" << tv;
            QTest::addRow("nome do perfil%s", sufixo) << "campoNome" << "Nome do perfil" << tv;
        }
    }
    void dicasDosCampos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, dica);
        QFETCH(bool, tv);
        palco({1280, 720}, tv);
        if (campo == QLatin1String("campoNome")) {
            backend().modoDemo(QStringLiteral("http://127.0.0.1:1"));
            m_amb.entrar();
            auto* escolha = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
            QTRY_VERIFY(escolha->carregado());
            escolha->adicionar();
        } else {
            auto* login = m_palco->abrir<LoginScreenState>(LoginScreen{});
            if (campo == QLatin1String("campoCodigo")) {
                login->definirEmail(QStringLiteral("ana@exemplo.com"));
                login->pedirCodigo();
                QTRY_COMPARE(login->etapa(), LoginScreenState::Etapa::Codigo);
            }
        }
        QTRY_VERIFY(noTopo(campo) && noTopo(campo)->hasActiveFocus());
        QQuickItem* c = noTopo(campo);
        // A dialog fades in: its hint is looked at once it is fully drawn.
        if (nav().topo()->property("progresso").isValid())
            QTRY_COMPARE(nav().topo()->property("progresso").toReal(), 1.0);
        QTRY_COMPARE(testes::dicaDesenhada(janela().grabWindow(), c), dica);
        QVERIFY(salvar(QStringLiteral("dica_") + campo, tv));
        QTest::keyClick(&janela(), Qt::Key_1);
        QTRY_COMPARE(c->property("text").toString(), QStringLiteral("1"));
        QVERIFY(!testes::itemPorNome(c, QStringLiteral("dicaCampo"))->isVisible());
        QTest::keyClick(&janela(), Qt::Key_Backspace);
        QTRY_COMPARE(testes::dicaDesenhada(janela().grabWindow(), c), dica);
    }

    // At the default window size and at full HD, in both presentations, every
    // control of each sign-in screen that Tab reaches comes into the window,
    // where a click lands on it.
    void controlesAoAlcance_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("tv");
        for (const QSize tamanho : {QSize(1280, 720), QSize(1920, 1080)}) {
            for (const bool tv : {false, true}) {
                for (const char* tela : {"ativar", "ativar_erro", "login_email", "login_codigo", "perfis"}) {
                    // The TV's activation with its code has nothing to focus.
                    if (tv && qstrcmp(tela, "ativar") == 0)
                        continue;
                    QTest::addRow("%s %dx%d%s", tela, tamanho.width(), tamanho.height(), tv ? " tv" : "")
                        << QString::fromLatin1(tela) << tamanho << tv;
                }
            }
        }
    }
    void controlesAoAlcance()
    {
        QFETCH(QString, tela);
        QFETCH(QSize, tamanho);
        QFETCH(bool, tv);
        palco(tamanho, tv);
        QStringList esperados;
        if (tela.startsWith(QLatin1String("ativar"))) {
            if (tela == QLatin1String("ativar_erro"))
                backend().falhar(QStringLiteral("device/start"), FalhaBackend::comStatus(500));
            auto* ativar = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
            QTRY_VERIFY(ativar->temCodigo() || ativar->temErro());
            esperados = QStringList{ativar->temErro() ? QStringLiteral("tentarDeNovo") : QStringLiteral("ativarAqui")};
            if (!tv)
                esperados.append(QStringLiteral("usarEmail"));
        } else if (tela.startsWith(QLatin1String("login"))) {
            auto* login = m_palco->abrir<LoginScreenState>(LoginScreen{});
            if (tela == QLatin1String("login_codigo")) {
                login->definirEmail(QStringLiteral("ana@exemplo.com"));
                login->pedirCodigo();
                QTRY_COMPARE(login->etapa(), LoginScreenState::Etapa::Codigo);
            }
            esperados = QStringList{tela == QLatin1String("login_codigo") ? QStringLiteral("campoCodigo") : QStringLiteral("campoEmail"),
                                    QStringLiteral("principal"), QStringLiteral("secundario")};
        } else {
            backend().modoDemo(QStringLiteral("http://127.0.0.1:1"));
            m_amb.entrar();
            auto* escolha = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
            QTRY_VERIFY(escolha->carregado());
            for (int i = 0; i < escolha->perfis()->size(); ++i)
                esperados.append(QStringLiteral("perfil%1").arg(i));
            if (escolha->podeAdicionar())
                esperados.append(QStringLiteral("adicionar"));
            esperados.append(QStringLiteral("gerenciar"));
        }
        QTRY_VERIFY(janela().activeFocusItem() && janela().activeFocusItem()->objectName() == esperados.first());
        QStringList vistos;
        for (int i = 0; i < esperados.size(); ++i) {
            QQuickItem* f = janela().activeFocusItem();
            QVERIFY(f);
            vistos.append(f->objectName());
            QTRY_VERIFY2(testes::aVista(f) && testes::aoAlcanceDoClique(f), qPrintable(f->objectName()));
            QTest::keyClick(&janela(), Qt::Key_Tab);
        }
        QCOMPARE(vistos, esperados);
    }

    // The pointer moved onto another profile's tile takes the focus there:
    // one tile at a time looks chosen.
    void umPerfilDestacado()
    {
        palco({1280, 720}, false);
        backend().modoDemo(QStringLiteral("http://127.0.0.1:1"));
        m_amb.entrar();
        auto* escolha = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        QTRY_VERIFY(escolha->carregado() && escolha->perfis()->size() >= 2);
        QTRY_VERIFY(noTopo(QStringLiteral("perfil0")) && noTopo(QStringLiteral("perfil0"))->hasActiveFocus());
        QQuickItem* outro = noTopo(QStringLiteral("perfil1"));
        // A move across the tile where it stands now: on a loaded machine the
        // row may still be settling when the first moves land beside it.
        const auto passarPor = [&] {
            const QPoint centro = outro->mapToScene(QPointF(outro->width() / 2, outro->height() / 3)).toPoint();
            QTest::mouseMove(&janela(), centro - QPoint(20, 0));
            QTest::mouseMove(&janela(), centro - QPoint(10, 0));
            QTest::mouseMove(&janela(), centro);
            return outro->property("destacado").toBool();
        };
        QTRY_VERIFY(passarPor());
        QVERIFY(!noTopo(QStringLiteral("perfil0"))->property("destacado").toBool());
        QVERIFY(salvar(QStringLiteral("perfis_um_destacado"), false));
    }

    // At the window the desktop opens with (1280×720) the activation screen
    // shows its logo whole, the focused button in sight too.
    void logoInteiroNaAtivacao()
    {
        palco({1280, 720}, false);
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        QTRY_VERIFY(noTopo(QStringLiteral("ativarAqui"))->hasActiveFocus());
        QQuickItem* logo = noTopo(QStringLiteral("logoAtivar"));
        QVERIFY(logo);
        QTRY_VERIFY(testes::aVista(noTopo(QStringLiteral("ativarAqui"))));
        // Any scroll to the button is over before the logo is looked at.
        QQuickItem* rolagem = noTopo(QStringLiteral("layoutComum"));
        QTRY_VERIFY(std::none_of(rolagem->children().cbegin(), rolagem->children().cend(), [](QObject* o) {
            auto* a = qobject_cast<QAbstractAnimation*>(o);
            return a && a->state() == QAbstractAnimation::Running;
        }));
        QVERIFY(testes::aVista(logo));
        QVERIFY(salvar(QStringLiteral("ativar_logo_inteiro"), false));
    }

    // The way from activation to the e-mail sign-in, at the default size and
    // at full HD: by Tab, which brings it into the window, or by the wheel;
    // then a click on it.
    void emailAoAlcanceNaAtivacao_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("roda");
        for (const QSize tamanho : {QSize(1280, 720), QSize(1920, 1080)}) {
            QTest::addRow("tab %dx%d", tamanho.width(), tamanho.height()) << tamanho << false;
            QTest::addRow("roda %dx%d", tamanho.width(), tamanho.height()) << tamanho << true;
        }
    }
    void emailAoAlcanceNaAtivacao()
    {
        QFETCH(QSize, tamanho);
        QFETCH(bool, roda);
        palco(tamanho, false);
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        QTRY_VERIFY(noTopo(QStringLiteral("ativarAqui"))->hasActiveFocus());
        QQuickItem* email = noTopo(QStringLiteral("usarEmail"));
        if (roda) {
            QQuickItem* rolagem = noTopo(QStringLiteral("layoutComum"));
            const QPointF ponto = rolagem->mapToScene(QPointF(rolagem->width() / 2, rolagem->height() / 2));
            const auto y = [rolagem] { return rolagem->property("contentY").toReal(); };
            for (int i = 0; i < 10 && !testes::aVista(email); ++i) {
                const qreal antes = y();
                QWheelEvent roda(ponto, janela().mapToGlobal(ponto), QPoint(), QPoint(0, -120), Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
                QGuiApplication::sendEvent(&janela(), &roda);
                QTRY_VERIFY(y() > antes || rolagem->property("atYEnd").toBool());
            }
        } else {
            QTest::keyClick(&janela(), Qt::Key_Tab);
            QTRY_VERIFY(email->hasActiveFocus());
        }
        QTRY_VERIFY(testes::aVista(email));
        QVERIFY(testes::aoAlcanceDoClique(email));
        if (!roda && tamanho == QSize(1280, 720))
            QVERIFY(salvar(QStringLiteral("ativar_rolada_ate_email"), false));
        QTest::mouseClick(&janela(), Qt::LeftButton, {},
                          email->mapToScene(QPointF(email->width() / 2, email->height() / 2)).toPoint());
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("LoginScreen"));
    }
};

TELVIO_TESTE(QGuiApplication, TstAlcanceEntrada)
#include "tst_alcanceentrada.moc"
