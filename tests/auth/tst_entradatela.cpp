/*
 * Runs the activation, e-mail, profile and account screens in a window against a fake backend and
 * judges them by what reaches that window. A case builds its stage with palco(size, tv), prepares
 * the account or the failures, and only then opens the screen, so that the first load meets them.
 * From there it waits with QTRY for the state and the focus, presses keys or calls the state, and
 * reads item geometry or a grab. The stage, the global TV flag and m_navegadorAbre are shared
 * between cases, so the order of preparing, opening and waiting matters.
 */
#include "support/ProgramaDeTestes.h"
#include "support/BancadaEntrada.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "features/auth/AbrirSite.h"
#include "features/auth/AccountScreen.h"
#include "features/auth/AtivarScreen.h"
#include "features/auth/LoginScreen.h"
#include "features/auth/ProfilePickerScreen.h"
#include "support/Concluir.h"

#include <QTest>
#include <zbar.h>

using namespace telvio;
using namespace zbar;
using fakes::FalhaBackend;
using fakes::PerfilFalso;

namespace {

// What a phone's camera would read from the QR codes inside `area` of `imagem`.
QStringList lerQr(const QImage& imagem)
{
    // One byte of brightness per pixel, the layout that the Y800 format named below stands for.
    const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
    QByteArray dados;
    // Copied row by row because QImage pads each scan line to a multiple of four bytes. A row 759
    // pixels wide takes 760 bytes, and with the raw buffer each following row would slip by one
    // more pixel.
    for (int y = 0; y < cinza.height(); ++y)
        dados.append(reinterpret_cast<const char*>(cinza.constScanLine(y)), cinza.width());
    zbar_image_scanner_t* leitor = zbar_image_scanner_create();
    // ZBAR_NONE addresses all symbologies at once, so it comes first: all off, then QR on. In the
    // other order the second call would switch QR off again.
    zbar_image_scanner_set_config(leitor, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(leitor, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* quadro = zbar_image_create();
    zbar_image_set_format(quadro, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(quadro, unsigned(cinza.width()), unsigned(cinza.height()));
    // zbar keeps the pointer and does not copy the pixels. The null handler leaves the buffer with
    // dados, which therefore has to outlive quadro.
    zbar_image_set_data(quadro, dados.constData(), unsigned(dados.size()), nullptr);
    QStringList lidos;
    // The result is the number of symbols, 0 for none and negative for an error. The last two both
    // give an empty list, so a caller waiting with QTRY_COMPARE simply tries again with a later
    // frame.
    if (zbar_scan_image(leitor, quadro) > 0) {
        // The symbols belong to the image, so their text is copied out before the image is
        // destroyed.
        for (const zbar_symbol_t* s = zbar_image_first_symbol(quadro); s; s = zbar_symbol_next(s))
            lidos.append(QString::fromUtf8(zbar_symbol_get_data(s)));
    }
    zbar_image_destroy(quadro);
    zbar_image_scanner_destroy(leitor);
    return lidos;
}

} // namespace

// The sign-in screens as a user sees them, in both presentations: their QR
// codes read back with a real decoder, the e-mail screen's arrangements at
// the widths where they change, and an image of every state for a person to
// look at.
class TstEntradaTela : public QObject, testes::BancadaEntrada {
    Q_OBJECT
    bool m_navegadorAbre = false;

    // The window's image once what changed last is drawn.
    QImage imagem()
    {
        testes::esperarQuadros(janela());
        return janela().grabWindow();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_amb.iniciar());
        // The opener ignores the link and answers with the value m_navegadorAbre has when the
        // answer is produced, so a case can decide just before it acts whether a browser "opens".
        definirAberturaSite([this](QString) -> QCoro::Task<bool> { co_return m_navegadorAbre; });
    }
    void cleanupTestCase()
    {
        // The installed opener holds a pointer to this object, so it is taken out before the
        // object goes away.
        definirAberturaSite({});
        m_palco.reset();
    }
    // Qt Test runs this after a failed case too, so a TV row that stops halfway does not leave the
    // flag set for the next case.
    void cleanup() { globais().ehTv = false; }

    void qrDaAtivacao_data() { testes::porApresentacao(); }
    // Ties the picture to the state from both ends: the window's QR code has to decode to link(),
    // and link() has to end in the code the state holds.
    void qrDaAtivacao()
    {
        QFETCH(bool, tv);
        palco({1280, 720}, tv);
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        QTRY_VERIFY(noTopo(tv ? QStringLiteral("layoutTv") : QStringLiteral("corpoCodigo"))->isVisible());
        // Each retry grabs and decodes a new frame, until the code is drawn. The list must have
        // exactly one entry, so a second readable QR code in the window would fail the case.
        QTRY_COMPARE(lerQr(imagem()), QStringList{estado->link()});
        QVERIFY(estado->link().endsWith(QStringLiteral("?codigo=") + estado->codigo()));
    }

    void tabAteOEmail()
    {
        palco({1280, 720}, false);
        auto* estado = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(estado->temCodigo());
        // Tab moves on from whatever has the focus, so the starting point has to be settled before
        // the key is sent. The same holds for Return below.
        QTRY_VERIFY(noTopo(QStringLiteral("ativarAqui"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Tab);
        QTRY_VERIFY(noTopo(QStringLiteral("usarEmail"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("LoginScreen"));
    }

    // A keyboard or remote user picks the first profile with one press, in either presentation.
    void returnEscolheOPrimeiroPerfil_data() { testes::porApresentacao(); }
    void returnEscolheOPrimeiroPerfil()
    {
        QFETCH(bool, tv);
        palco({1280, 720}, tv);
        backend().modoDemo(QStringLiteral("http://127.0.0.1:1"));
        m_amb.entrar();
        auto* escolha = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        QTRY_VERIFY(escolha->carregado());
        // carregado() alone is not enough: Return goes to the focused item, so the tile must have
        // taken the focus first.
        QTRY_VERIFY(noTopo(QStringLiteral("perfil0"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("HomeScreen"));
    }

    void qrDoPainel()
    {
        palco({1280, 720}, false);
        m_amb.entrar();
        // The opener will report that no browser opened, and abrirPainel() then falls back to the
        // dialog with the QR code.
        m_navegadorAbre = false;
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        estado->abrirPainel();
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("DialogoPainel"));
        const QString url = nav().topo()->property("url").toString();
        QVERIFY(url.startsWith(QStringLiteral("https://")));
        // The entry transition ends at 1.0; only then does a grab show the dialog in its final
        // state.
        QTRY_COMPARE(nav().topo()->property("progresso").toReal(), 1.0);
        QTRY_COMPARE(lerQr(imagem()), QStringList{url});
    }

    void larguraDoLogin_data()
    {
        // The rows sit on both sides of two thresholds. From 760 the blocks stand side by side,
        // but up to 831 they are wider than the window and scroll sideways; from 832 they fit. At
        // 759 they are stacked, and nothing scrolls sideways.
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("ladoALado");
        QTest::addColumn<bool>("rola");
        QTest::newRow("759") << 759 << false << false;
        QTest::newRow("760") << 760 << true << true;
        QTest::newRow("831") << 831 << true << true;
        QTest::newRow("832") << 832 << true << false;
    }
    void larguraDoLogin()
    {
        QFETCH(int, largura);
        QFETCH(bool, ladoALado);
        QFETCH(bool, rola);
        palco({largura, 720}, false);
        m_palco->abrir<LoginScreenState>(LoginScreen{});
        auto* bloco1 = noTopo(QStringLiteral("bloco1"));
        auto* bloco2 = noTopo(QStringLiteral("bloco2"));
        auto* rolagem = noTopo(QStringLiteral("rolagem"));
        QTRY_VERIFY(bloco2 && bloco2->isVisible());
        const QPointF a = bloco1->mapToScene({0, 0});
        const QPointF b = bloco2->mapToScene({0, 0});
        // Equal tops in scene coordinates mean side by side; stacked blocks start at different
        // heights.
        QCOMPARE(qFuzzyCompare(a.y(), b.y()), ladoALado);
        QCOMPARE(rolagem->property("contentWidth").toReal() > rolagem->width(), rola);
        // Scrolled to its end, the whole of block 2 and the side margin are inside the window.
        rolagem->setProperty("contentX", rolagem->property("contentWidth").toReal() - rolagem->width());
        const QRectF fim = bloco2->mapRectToScene(QRectF(0, 0, bloco2->width(), bloco2->height()));
        // The margin is 48 side by side and 24 stacked, with half a pixel allowed for rounding. At
        // 760 the block may reach 712.5, at 759 it may reach 735.5.
        QVERIFY2(fim.right() <= largura - (ladoALado ? 48 : 24) + 0.5, qPrintable(QString::number(fim.right())));
        QVERIFY(fim.left() >= 0);
    }

    void linhaDoUsuarioNaTv_data()
    {
        // The separator comes with the e-mail, not between two present parts: without a user name
        // the line still starts with " · ", and without an e-mail it is the bare name.
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("linha");
        QTest::newRow("both") << "ana" << "a@b" << "ana · a@b";
        QTest::newRow("no user") << "" << "a@b" << " · a@b";
        QTest::newRow("no e-mail") << "ana" << "" << "ana";
    }
    void linhaDoUsuarioNaTv()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, email);
        QFETCH(QString, linha);
        palco({1280, 720}, true);
        backend().definirConta({{QStringLiteral("usuario"), usuario}, {QStringLiteral("email"), email}});
        m_amb.entrar();
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!estado->carregando());
        QTRY_VERIFY(noTopo(QStringLiteral("paginaTv"))->isVisible());
        QCOMPARE(noTopo(QStringLiteral("linhaUsuario"))->property("text").toString(), linha);
    }

    // The TV account page appears only once the account has loaded, and
    // again after every refresh: each time "Atualizar" has the focus, so the
    // remote's OK works from the start.
    void atualizarComFocoNaTv_data()
    {
        QTest::addColumn<bool>("primeiroFalha");
        QTest::newRow("ao abrir") << false;
        QTest::newRow("depois de TENTAR DE NOVO") << true;
    }
    void atualizarComFocoNaTv()
    {
        QFETCH(bool, primeiroFalha);
        palco({1280, 720}, true);
        m_amb.entrar();
        if (primeiroFalha)
            backend().falhar(QStringLiteral("account"), FalhaBackend::comStatus(500));
        auto* estado = m_palco->abrir<AccountScreenState>(AccountScreen{});
        if (primeiroFalha) {
            QTRY_VERIFY(noTopo(QStringLiteral("tentarDeNovo"))->hasActiveFocus());
            // The failure is lifted before the key press, so the retry that Return starts gets a
            // good answer.
            backend().limparFalhas();
            QTest::keyClick(&janela(), Qt::Key_Return);
        }
        QTRY_VERIFY(noTopo(QStringLiteral("paginaTv"))->isVisible());
        QTRY_VERIFY(noTopo(QStringLiteral("atualizarTv"))->hasActiveFocus());
        // The row that fails first has already made more requests than the other, so the count is
        // taken here and the press must add exactly one.
        const qsizetype lidas = backend().pedidosPara(QStringLiteral("account")).size();
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(backend().pedidosPara(QStringLiteral("account")).size(), lidas + 1);
        QTRY_VERIFY(!estado->carregando());
        QTRY_VERIFY(noTopo(QStringLiteral("atualizarTv"))->hasActiveFocus());
    }

    void capturas_data() { testes::porApresentacao(); }
    void capturas()
    {
        QFETCH(bool, tv);
        const QSize tamanho = tv ? QSize(1920, 1080) : QSize(1280, 720);

        // Activation: waiting, error, code.
        palco(tamanho, tv);
        // An unanswered request holds the page in its waiting state for as long as the capture
        // needs.
        backend().falhar(QStringLiteral("device/start"), FalhaBackend::silencio());
        m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(noTopo(QStringLiteral("aguardandoCodigo"))->isVisible());
        QVERIFY(salvar(QStringLiteral("ativar_aguardando"), tv));
        palco(tamanho, tv);
        backend().falhar(QStringLiteral("device/start"), FalhaBackend::comStatus(500));
        m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(noTopo(QStringLiteral("erro"))->isVisible());
        QVERIFY(salvar(QStringLiteral("ativar_erro"), tv));
        // The new stage also drops the failure set for the error picture; if it stayed, no code
        // would arrive here.
        palco(tamanho, tv);
        auto* ativar = m_palco->abrir<AtivarScreenState>(AtivarScreen{});
        QTRY_VERIFY(ativar->temCodigo());
        QVERIFY(salvar(QStringLiteral("ativar_codigo"), tv));

        // E-mail: both steps.
        palco(tamanho, tv);
        auto* login = m_palco->abrir<LoginScreenState>(LoginScreen{});
        login->definirEmail(QStringLiteral("ana@exemplo.com"));
        QVERIFY(salvar(QStringLiteral("login_email"), tv));
        login->pedirCodigo();
        QTRY_COMPARE(login->etapa(), LoginScreenState::Etapa::Codigo);
        QVERIFY(salvar(QStringLiteral("login_codigo"), tv));

        // Chooser: normal and manage mode.
        palco(tamanho, tv);
        backend().modoDemo(QStringLiteral("http://127.0.0.1:1"));
        m_amb.entrar();
        auto* escolha = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        QTRY_VERIFY(escolha->carregado());
        QVERIFY(salvar(QStringLiteral("perfis"), tv));
        escolha->definirGerenciando(true);
        QVERIFY(salvar(QStringLiteral("perfis_gerenciar"), tv));

        // Account, and the panel dialog.
        palco(tamanho, tv);
        backend().modoDemo(QStringLiteral("http://127.0.0.1:1"));
        m_amb.entrar();
        auto* conta = m_palco->abrir<AccountScreenState>(AccountScreen{});
        QTRY_VERIFY(!conta->carregando());
        // On the TV the QR link can still be empty when carregando() turns false, and the picture
        // would then lack the code.
        if (tv)
            QTRY_VERIFY(!conta->linkQr().isEmpty());
        QVERIFY(salvar(QStringLiteral("conta"), tv));
        m_navegadorAbre = false;
        conta->abrirPainel();
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("DialogoPainel"));
        QTRY_COMPARE(nav().topo()->property("progresso").toReal(), 1.0);
        QVERIFY(salvar(QStringLiteral("painel"), tv));
    }
};

// The class is declared in a .cpp file, so the moc output included below is what supplies its
// meta-object; without it the program would not link.
TELVIO_TESTE(QGuiApplication, TstEntradaTela)
#include "tst_entradatela.moc"
