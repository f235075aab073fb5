// The segment and next-episode rules both players share, with no player and
// no page: each case is a timeline of readings, user actions and seconds on
// the manual clock, and what the rules asked for and showed along the way.
#include "support/ProgramaDeTestes.h"
#include "support/RelogioManual.h"
#include "features/player/RegrasSegmentos.h"

#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

using std::chrono::microseconds;

// Rounds to the nearest microsecond instead of truncating, so a fraction that binary floating
// point holds slightly low still lands on its exact value. Text that is no number, the empty
// string included, reads as 0.
microseconds segundosDaLinha(const QString& texto)
{
    return microseconds(qRound64(texto.toDouble() * 1e6));
}

// "I5-12 O20-30": an intro from 5 s to 12 s, credits from 20 s to 30 s.
QList<JfSegment> segmentosDaLinha(const QString& texto)
{
    // Order is kept as written, because with overlapping segments the rules go by the position in
    // this list. An empty text leaves the list empty: a video without segments.
    QList<JfSegment> lista;
    for (const QString& parte : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "I5-12" loses its letter and splits into "5" and "12". Reading the halves with value()
        // turns a missing one into 0 s instead of an out-of-range access.
        const QStringList limites = parte.mid(1).split(QLatin1Char('-'));
        lista.append({parte.startsWith(QLatin1Char('I')) ? QStringLiteral("Intro") : QStringLiteral("Outro"),
                      segundosDaLinha(limites.value(0)), segundosDaLinha(limites.value(1))});
    }
    return lista;
}

// QString::number drops trailing zeros, so 12 s is written "12" and the seek to it reads "busca12"
// in the expected logs.
QString segundosNoRegistro(microseconds t)
{
    return QString::number(double(t.count()) / 1e6);
}

// What the rules show, written as one word: the current segment (I, O or -),
// then what stands over the video.
QString retratoDasRegras(const RegrasSegmentos& r)
{
    // The parts are independent and can stand together: "{O,cont1,troca}" is credits, a countdown
    // at 1 and a switch under way. Their order is fixed here, and the expected logs depend on it.
    QStringList partes;
    partes << (!r.segmentoAtual() ? QStringLiteral("-") : r.segmentoAtual()->isIntro() ? QStringLiteral("I") : QStringLiteral("O"));
    // A running skip hides the plain offer, so one segment never shows both "oferta" and "pulo".
    if (r.segmentoPulavel() && !r.pulando())
        partes << QStringLiteral("oferta");
    // Remaining over total. A skip that runs without a remaining time would show as -1 and fail
    // the comparison, where dereferencing the empty optional would be undefined.
    if (r.pulando())
        partes << QStringLiteral("pulo%1/%2").arg(r.puloRestante().value_or(-1)).arg(r.puloTotal());
    if (r.contagem())
        partes << QStringLiteral("cont%1").arg(*r.contagem());
    if (r.aindaAssistindo())
        partes << QStringLiteral("ainda");
    if (r.trocando())
        partes << QStringLiteral("troca");
    return QLatin1Char('{') + partes.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

// The manual clock and direct signal connections make every case synchronous: a step has had all
// its effects by the time the next one runs, so the order of the log is exact and no test waits
// for real time.
class TstRegrasSegmentos : public QObject {
    Q_OBJECT

private slots:
    // Each timeline is a list of steps: "p12" a reading at 12 s (which also
    // moves the player's position), "t3" three seconds on the clock, "fim" the
    // end of the video, "pular", "xpulo" (cancel the skip), "xcont" (cancel
    // the next-episode countdown), "continuar", "desfaz" (the new player went
    // away before taking over), "fecha" (the screen closed), "?" what is
    // shown. The log holds what the rules asked for, in order; a player that
    // is asked for the next episode begins the switch, as both players do.
    void linhasDoTempo_data()
    {
        QTest::addColumn<QString>("segmentos");
        QTest::addColumn<bool>("proximo");
        QTest::addColumn<bool>("autoAbertura");
        QTest::addColumn<bool>("autoCreditos");
        // How many episodes already followed one another without the viewer acting. With 2, the
        // rows below expect a question where 0 gives the automatic next episode.
        QTest::addColumn<int>("seguidos");
        // Picks the constructor's mode: whether a repeated end report may start the countdown
        // again.
        QTest::addColumn<bool>("fimUmaVez");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<QString>("registro");

        // The credits end 10 s before the 40 s end of the video, which matters when they are
        // skipped by hand with no next episode.
        const QString aberturaECreditos = QStringLiteral("I5-12 O20-30");
        // Duration 40 s throughout.
        QTest::newRow("no início está dentro, no fim fora")
            << aberturaECreditos << false << false << false << 0 << false << "p5 ? p12 ?" << "{I,oferta} {-}";
        // 6 s lies in both segments. The credits come first in the list, so they win, and their
        // preference starts a 5 s skip.
        QTest::newRow("sobrepostos: o primeiro da lista vale")
            << "O4-12 I5-10" << true << true << true << 0 << false << "p6 ?" << "{O,pulo5/5}";
        QTest::newRow("abertura sem preferência: só a oferta")
            << aberturaECreditos << true << false << true << 0 << false << "p6 t10 ?" << "{I,oferta}";
        // 3 at the start, 1 after two seconds, and at zero the seek to 12 s followed by the
        // notice. The log handler reports 12 s back, which is already outside the intro, hence
        // "{-}".
        QTest::newRow("abertura com preferência: 3, 2, 1 e pula")
            << aberturaECreditos << false << true << false << 0 << false << "p6 ? t2 ? t1 ?"
            << "{I,pulo3/3} {I,pulo1/3} busca12 aberta-pulada {-}";
        // The jump to 20 s leaves the countdown begun at 6 s pending until the next tick, which
        // drops it without a seek. Back at 7 s, five seconds pass with no new countdown.
        QTest::newRow("sair da abertura cancela no tique; voltar só oferece")
            << aberturaECreditos << false << true << false << 0 << false << "p6 p20 t1 ? p7 t5 ?"
            << "{O,oferta} {I,oferta}";
        QTest::newRow("créditos com próximo e preferência: 5 s e o próximo")
            << aberturaECreditos << true << false << true << 0 << false << "p21 ? t4 ? t1 ?"
            << "{O,pulo5/5} {O,pulo1/5} proximo-auto {O,troca}";
        QTest::newRow("créditos com próximo sem preferência: 10 s")
            << aberturaECreditos << true << false << false << 0 << false << "p21 ? t9 ? t1"
            << "{O,pulo10/10} {O,pulo1/10} proximo-auto";
        // Both preferences are on, yet 15 s bring no skip: without a next episode there is nowhere
        // to go automatically.
        QTest::newRow("créditos sem próximo: só a oferta, nunca sozinhos")
            << aberturaECreditos << false << true << true << 0 << false << "p21 t15 ?" << "{O,oferta}";
        // These credits end at 25 s, leaving 15 s of video worth seeking to. In the next row they
        // end at 30 s, leaving 10 s, and the rules ask to close instead.
        QTest::newRow("créditos sem próximo pulados a mão: busca o fim deles")
            << "O20-25" << false << false << false << 0 << false << "p21 pular ?" << "busca25 {-}";
        QTest::newRow("créditos sem próximo a 10 s do fim: fecha")
            << aberturaECreditos << false << false << false << 0 << false << "p21 pular" << "fecha";
        QTest::newRow("créditos com próximo pulados a mão: o próximo, não automático")
            << aberturaECreditos << true << false << false << 0 << false << "p21 pular ?" << "proximo {O,troca}";
        // The seek is logged without "aberta-pulada", which belongs to the automatic skip. The
        // last five seconds show that the replaced countdown does not fire a second seek.
        QTest::newRow("abertura a mão durante a contagem: pula sem aviso")
            << aberturaECreditos << false << true << false << 0 << false << "p6 pular ? t5" << "busca12 {-}";
        // After the cancel, 12 s exceed the 10 s countdown and nothing fires; "pular" has no offer
        // to act on either. The end of the video still starts its own countdown.
        QTest::newRow("cancelar os créditos com próximo não deixa oferta; o fim conta")
            << aberturaECreditos << true << false << false << 0 << false << "p21 xpulo ? t12 pular ? fim ?"
            << "{O} {O} contagem {O,cont5}";
        // Two episodes have already followed, so when the 5 s run out the rules ask for a pause
        // and then put the question instead of a third automatic step.
        QTest::newRow("terceiro passo nos créditos: pausa e pergunta")
            << aberturaECreditos << true << false << true << 2 << false << "p21 t5 ?"
            << "pausa pergunta {O,ainda}";
        // 32 s enters a second credits segment, which would start a new skip if the question did
        // not hold it back.
        QTest::newRow("créditos não contam com a pergunta à vista")
            << "O20-30 O31-35" << true << false << true << 2 << false << "p21 t5 p32 ?"
            << "pausa pergunta {O,ainda}";
        QTest::newRow("continuar assistindo: o próximo a mão")
            << aberturaECreditos << true << false << true << 2 << false << "p21 t5 continuar ?"
            << "pausa pergunta proximo {O,troca}";
        // The card stays at 1 while the switch runs, so the last picture has both "cont1" and
        // "troca".
        QTest::newRow("fim com próximo: 5, 4, 3, 2, 1 e o próximo")
            << "" << true << false << false << 0 << false << "fim ? t4 ? t1 ?"
            << "contagem {-,cont5} {-,cont1} proximo-auto {-,cont1,troca}";
        // The same limit reached through the end countdown. The video has already stopped there,
        // so no "pausa" is logged.
        QTest::newRow("fim no terceiro: a pergunta, sem pausa")
            << "" << true << false << false << 2 << false << "fim t5 ?" << "contagem pergunta {-,ainda}";
        QTest::newRow("fim sem próximo: o player decide")
            << aberturaECreditos << false << false << false << 0 << false << "fim fim" << "fim-sem-proximo fim-sem-proximo";
        QTest::newRow("cancelar a contagem e chegar ao fim de novo: conta outra vez")
            << "" << true << false << false << 0 << false << "fim xcont ? t10 fim ?"
            << "contagem {-} contagem {-,cont5}";
        QTest::newRow("uma vez por player: o segundo fim não conta")
            << "" << true << false << false << 0 << true << "fim xcont t10 fim ?" << "contagem {-}";
        QTest::newRow("cancelar sem cartão à vista não mexe em nada")
            << aberturaECreditos << true << true << false << 0 << false << "p6 xcont ?" << "{I,pulo3/3}";
        // The skip begun at 38 s would run out at 10 s, after the end countdown's 5 s. A single
        // "proximo-auto" in the log shows that the end stopped it.
        QTest::newRow("o fim para o pulo que contava")
            << "O20-45" << true << false << false << 0 << false << "p38 fim ? t10 ?"
            << "contagem {O,cont5} proximo-auto {O,cont1,troca}";
        // 21 s still updates the current segment to credits, but neither it nor the second end
        // starts a countdown until the switch is over.
        QTest::newRow("durante a troca: nem créditos, nem fim")
            << aberturaECreditos << true << false << false << 0 << false << "fim t5 p21 fim t10 ?"
            << "contagem proximo-auto {O,cont1,troca}";
        QTest::newRow("troca desfeita: assiste de novo, os créditos contam")
            << aberturaECreditos << true << false << true << 0 << false << "fim t5 desfaz ? p21 ?"
            << "contagem proximo-auto {-} {O,pulo5/5}";
        // The clock, a new position and the end all come after the close, and the intro countdown
        // was already running. The log must stay empty.
        QTest::newRow("tela fechada: nenhum tique pede nada")
            << aberturaECreditos << true << true << true << 0 << false << "p6 fecha t10 p21 t10 fim t10" << "";
    }

    void linhasDoTempo()
    {
        QFETCH(QString, segmentos);
        QFETCH(bool, proximo);
        QFETCH(bool, autoAbertura);
        QFETCH(bool, autoCreditos);
        QFETCH(int, seguidos);
        QFETCH(bool, fimUmaVez);
        QFETCH(QString, roteiro);
        QFETCH(QString, registro);

        // The clock is declared before the rules, so it is there when they are built and outlives
        // them.
        testes::RelogioManual relogio;
        RegrasSegmentos regras(fimUmaVez ? RegrasSegmentos::Fim::umaVez : RegrasSegmentos::Fim::aCadaRelato);
        regras.definirSeguidos(seguidos);
        regras.definirPreferencias(autoAbertura, autoCreditos);
        regras.definirSegmentos(segmentosDaLinha(segmentos));
        regras.definirProximoConhecido(proximo);
        regras.definirDuracao(40s);

        QStringList log;
        // Plays the part of a player that seeks at once: the new position goes back to the rules
        // while their signal is still being delivered. Without it, a "?" after a skip would still
        // show the old segment.
        connect(&regras, &RegrasSegmentos::buscarPedido, this, [&](microseconds para) {
            log << QStringLiteral("busca") + segundosNoRegistro(para);
            regras.aoPosicao(para);
        });
        connect(&regras, &RegrasSegmentos::fecharPedido, this, [&] { log << QStringLiteral("fecha"); });
        // The switch begins inside the signal, so the rules are already switching when their own
        // call returns.
        connect(&regras, &RegrasSegmentos::proximoPedido, this, [&](bool automatico) {
            log << (automatico ? QStringLiteral("proximo-auto") : QStringLiteral("proximo"));
            regras.comecarTroca();
        });
        connect(&regras, &RegrasSegmentos::pausaPedida, this, [&] { log << QStringLiteral("pausa"); });
        connect(&regras, &RegrasSegmentos::aberturaPulada, this, [&] { log << QStringLiteral("aberta-pulada"); });
        connect(&regras, &RegrasSegmentos::contagemComecou, this, [&] { log << QStringLiteral("contagem"); });
        connect(&regras, &RegrasSegmentos::perguntaFeita, this, [&] { log << QStringLiteral("pergunta"); });
        connect(&regras, &RegrasSegmentos::fimSemProximo, this, [&] { log << QStringLiteral("fim-sem-proximo"); });

        for (const QString& passo : roteiro.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The digit test tells a reading such as "p12" from "pular". An unknown step fails the
            // test, so a typing error in a timeline cannot pass unnoticed.
            if (passo == QLatin1String("?"))
                log << retratoDasRegras(regras);
            else if (passo.startsWith(QLatin1Char('p')) && passo.size() > 1 && passo.at(1).isDigit())
                regras.aoPosicao(segundosDaLinha(passo.mid(1)));
            else if (passo.startsWith(QLatin1Char('t')))
                relogio.avancar(std::chrono::seconds(passo.mid(1).toInt()));
            else if (passo == QLatin1String("fim"))
                regras.aoFim();
            else if (passo == QLatin1String("pular"))
                regras.pular();
            else if (passo == QLatin1String("xpulo"))
                regras.cancelarPulo();
            else if (passo == QLatin1String("xcont"))
                regras.cancelarContagem();
            else if (passo == QLatin1String("continuar"))
                regras.continuarAssistindo();
            else if (passo == QLatin1String("desfaz"))
                regras.desfazerTroca();
            else if (passo == QLatin1String("fecha"))
                regras.encerrar();
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + passo));
        }
        // The whole log is compared at once, so an extra, missing or misplaced request fails as
        // well as a wrong one.
        QCOMPARE(log.join(QLatin1Char(' ')), registro);
    }

    // A countdown's rebuilds: one per second, none after it is over.
    void umaMudancaPorSegundo()
    {
        testes::RelogioManual relogio;
        RegrasSegmentos regras(RegrasSegmentos::Fim::aCadaRelato);
        regras.definirProximoConhecido(true);
        QSignalSpy mudancas(&regras, &RegrasSegmentos::mudou);
        // No card shown: nothing to take away, nothing to redraw.
        regras.cancelarContagem();
        QCOMPARE(mudancas.count(), 0);
        // Starts the 5 s countdown. The four seconds that follow take it to 1, so the cancel comes
        // before the next episode is requested.
        regras.aoFim();
        QCOMPARE(mudancas.count(), 1);
        relogio.avancar(4s);
        // One change for the start and one for each of the four ticks.
        QCOMPARE(mudancas.count(), 5);
        regras.cancelarContagem();
        QCOMPARE(mudancas.count(), 6);
        relogio.avancar(5s);
        QCOMPARE(mudancas.count(), 6);
        // The countdown's alarm is gone, not merely silent: nothing keeps waking up behind a
        // cancelled card.
        QCOMPARE(relogio.alarmesAtivos(), 0);
    }
};

// The rules need an event-loop application but no window. The moc include has to follow because
// the Q_OBJECT class is defined in this .cpp.
TELVIO_TESTE(QCoreApplication, TstRegrasSegmentos)
#include "tst_regrassegmentos.moc"
