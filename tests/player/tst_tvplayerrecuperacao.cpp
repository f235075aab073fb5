// The TV player's recovery from playback failures on the scripted host, its
// faults switched on as a device would show them: the render-mode watchdog,
// the audio fallback, the conversion on the server, the network retries and
// the error notice, with what each leaves in the native calls, the
// preferences, the notices and the backend's error reports.
#include "support/ProgramaDeTestes.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "core/settings/AppSettings.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "support/AmbienteBackend.h"
#include "support/AnfitriaoRoteirizado.h"
#include "support/BancadaTvPlayer.h"
#include "support/Continua.h"
#include "support/CapturaLog.h"
#include "support/Concluir.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <functional>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;

namespace {

// The scripted readings use other positions (3000 to 20000), so an expected open shows which one
// the player took: "@90000" is the resume point, "@20000" the last reading.
constexpr qint64 kRetomadaMs = 90000;
// Long enough for the latest events in the table, the last network reopen at 15000 ms and the
// second change of render mode at 16000 ms, and for a further, unwanted one to show up after them.
constexpr qint64 kDuracaoMs = 30000;
const QString kAjusteVideo = QStringLiteral("Ajustando o vídeo para este aparelho…");
const QString kAjusteAudio = QStringLiteral("Ajustando o áudio para este aparelho…");
const QString kConvertendo = QStringLiteral("Seu aparelho não reproduz este formato — convertendo no servidor…");
const QString kDecod = QStringLiteral("ERROR_CODE_DECODER_INIT_FAILED: decoder failure simulated by the host");
const QString kRede = QStringLiteral("ERROR_CODE_IO_NETWORK_CONNECTION_FAILED: connection lost (simulated by the host)");
const QString kAudio = QStringLiteral("ERROR_CODE_AUDIO_TRACK_INIT_FAILED: audio sink failed");

// "hevc 3840x2160 eac3": what the direct address holds.
MidiaRoteirizada midiaDe(const QString& texto)
{
    // QStringList::value gives an empty string past the end, so a short text yields empty codecs
    // and a size of 0 instead of an assertion. "hevc 3840x2160 eac3" becomes {hevc, 3840, 2160,
    // eac3}.
    const QStringList partes = texto.split(QLatin1Char(' '));
    const QStringList tamanho = partes.value(1).split(QLatin1Char('x'));
    return {partes.value(0), tamanho.value(0).toInt(), tamanho.value(1).toInt(), partes.value(2)};
}

QString chaveDe(const ParametrosVista& p)
{
    // A view embedded as "texture" is called classico whatever its mode says; the others go by
    // their mode. The second half is the audio output, as in "textura-pcm". The result must match
    // the form of the state's own chaveVista(), which remedios() compares with the same expected
    // text.
    return (p.embutimento == QLatin1String("texture") ? QStringLiteral("classico") : p.modo) + QLatin1Char('-') + p.audio;
}

} // namespace

// QObject has to stay the first base, since moc requires it under multiple inheritance. Each data
// row mounts a device with its faults, drives the player through rodar() and then compares what
// was recorded: views and opens on the host, saved preferences, notices and reports.
class TstTvPlayerRecuperacao : public QObject, public BancadaTvPlayer {
    Q_OBJECT
    AmbienteBackend m_amb;
    QStringList m_avisos;
    // Kept so that cleanup() can cut it. The receiver is the test object, which outlives a row, so
    // a connection left behind would record each notice twice in the next one.
    QMetaObject::Connection m_ouvinteAvisos;
    // Made anew in init() for each row, so relatosFeitos() finds only the current row's messages
    // and rodar() never waits for a report of an earlier one.
    std::unique_ptr<CapturaLog> m_log;

    // Every notice as it comes up, in order.
    void ouvirAvisos()
    {
        m_avisos.clear();
        // The lambda carries the text on show from one signal to the next, which is why it is
        // mutable.
        m_ouvinteAvisos = connect(&HostAvisos::instancia(), &HostAvisos::mudou, this,
                                  [this, antes = QString()]() mutable {
                                      const QString agora = HostAvisos::instancia().texto();
                                      // A signal that comes while the same text is still up adds
                                      // nothing.
                                      if (HostAvisos::instancia().visivel() && agora != antes)
                                          m_avisos << agora;
                                      // Hiding clears the memory, so the same text coming up again
                                      // counts as a new notice. The row that goes from auto
                                      // through textura to classico relies on it: it expects
                                      // kAjusteVideo twice.
                                      antes = HostAvisos::instancia().visivel() ? agora : QString();
                                  });
    }

    // The report texts the backend got, each from this screen with no stack.
    QStringList mensagensRelatadas()
    {
        QStringList mensagens;
        for (const QJsonObject& r : m_amb.backend().relatorios()) {
            // One report that breaks the rule replaces the whole list, so the comparison fails and
            // prints the report itself.
            if (r.value(QLatin1String("tela")).toString() != QLatin1String("player-tv") || r.contains(QLatin1String("pilha")))
                return {QStringLiteral("unexpected report:"), QString::fromUtf8(QJsonDocument(r).toJson())};
            mensagens << r.value(QLatin1String("mensagem")).toString();
        }
        // The order in which reports arrive is not part of the test; remedios() sorts its expected
        // list the same way.
        mensagens.sort();
        return mensagens;
    }

    // Every "open" in order: "<view>:<kind>@<startMs>+<ms after the first open
    // of that kind>". A conversion opens once it has looked the source's
    // streams up, so its time is counted from its own first open.
    QString aberturasFeitas(const QString& playSessionId)
    {
        QStringList linhas;
        // Shared by all views, so the first "direto" of view 0 is also the zero for view 1:
        // "1:direto@20000+8000" is a second view that opened 8 s after the first one did.
        QHash<QString, qint64> primeiras;
        const QList<int> vistas = m_anfitriao->vistas();
        // The printed view number is the index in the host's list, not the host's id, so the
        // expected texts hold whatever ids are given out. Opens are grouped by view, then in call
        // order.
        for (qsizetype i = 0; i < vistas.size(); ++i) {
            for (const ChamadaRegistrada& c : m_anfitriao->chamadasDe(vistas[i])) {
                if (c.metodo != QLatin1String("open"))
                    continue;
                const QVariantMap a = c.argumentos.toMap();
                const QString url = a.value("url").toString();
                QString tipo = QStringLiteral("direto");
                if (url.startsWith(QLatin1String("file://")))
                    tipo = QStringLiteral("arquivo");
                else if (url.contains(QLatin1String("/main.m3u8?"))) {
                    // A conversion address lacking the height, the bitrate or this play session is
                    // written out in full as its kind, so it matches no expected text and the
                    // failure shows what was asked for.
                    tipo = QStringLiteral("hls");
                    // The server converts to 1080p at 8 Mbit/s for this play session.
                    if (!url.contains(QLatin1String("MaxHeight=1080")) || !url.contains(QLatin1String("VideoBitrate=8000000"))
                        || !url.contains(QStringLiteral("PlaySessionId=") + playSessionId))
                        tipo = QStringLiteral("hls errado ") + url;
                }
                // The default is the call's own time, so the first open of a kind gets +0. Opens
                // of one kind at 500, 3500 and 8500 give +0, +3000 and +8000. A lone "hls@90000+0"
                // therefore says nothing about how long the conversion took to begin.
                const qint64 primeira = primeiras.value(tipo, c.emMs);
                primeiras.insert(tipo, primeira);
                linhas << QStringLiteral("%1:%2@%3+%4").arg(i).arg(tipo).arg(a.value("startMs").toLongLong()).arg(c.emMs - primeira);
            }
        }
        return linhas.join(QLatin1Char(' '));
    }

    QString chavesDasVistas() const
    {
        // The host's list keeps views that were replaced, so the keys read as the history of the
        // screen: "auto-auto,textura-auto" is one change of render mode.
        QStringList chaves;
        for (int id : m_anfitriao->vistas())
            chaves << chaveDe(m_anfitriao->parametros(id));
        return chaves.join(QLatin1Char(','));
    }

    // The report texts the player has sent so far, as its log names them,
    // and those the backend has received.
    QSet<QString> relatosFeitos() const
    {
        // A set, so a text logged more than once is waited for once; the network rows expect a
        // single report for four errors.
        QSet<QString> feitos;
        for (const QString& m : m_log->mensagens()) {
            // These prefixes must stay equal to the start of the player's log texts, and the
            // logged text to the reported one. A report whose log text began otherwise would not
            // be waited for by rodar().
            if (m.startsWith(QLatin1String("Erro de reprodução (TV): ")) || m.startsWith(QLatin1String("Sem imagem no modo "))
                || m.startsWith(QLatin1String("Aparelho não decodifica ")))
                feitos << m;
        }
        return feitos;
    }
    QSet<QString> relatosRecebidos()
    {
        // Origin and stack are not looked at here; this set only tells rodar() when to go on, and
        // mensagensRelatadas() does the checking.
        QSet<QString> recebidos;
        for (const QJsonObject& r : m_amb.backend().relatorios())
            recebidos << r.value(QLatin1String("mensagem")).toString();
        return recebidos;
    }

    // Time runs in poll steps up to `ateMs`; every view answers the reading
    // of the moment, and `aCada` runs before each step. A step ends once the
    // page has its reading, the backend every report sent and a conversion
    // begun its opening: time moving on without them would let a request's
    // time limit pass before it reached the server, the watchdog look at a
    // reading of the step before, or a conversion open long after it began.
    bool rodar(QPointer<TvPlayerScreenState> estado, qint64 ateMs, const std::function<QVariantMap(qint64)>& leituraEm,
               const std::function<void(qint64)>& aCada = {})
    {
        // The time is read from the clock on each turn, never counted here, so a step begins
        // exactly where the last advance left off.
        for (qint64 t = m_relogio->agoraMs(); t < ateMs; t = m_relogio->agoraMs()) {
            if (aCada)
                aCada(t);
            const QVariantMap agora = leituraEm(t);
            // Replaced views get the answer too, as the list still holds them.
            for (int id : m_anfitriao->vistas())
                m_anfitriao->responder(id, QStringLiteral("state"), agora);
            // Taken before the clock moves, so that a view replaced during the step can be told
            // from the one that was asked.
            const int vista = vistaDe(estado);
            m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
            // A view made during the step read before it had an answer: its
            // reading of this step says nothing.
            const bool tocando = agora.value(QStringLiteral("playing")).toBool();
            // The 10 s limit here and below is real time for the event loop to deliver answers;
            // the scripted clock stands still meanwhile. The wait also ends when the state is gone
            // or its view was replaced, as no answer would then come.
            if (!QTest::qWaitFor([&] { return !estado || vistaDe(estado) != vista || estado->tocando() == tocando; }, 10000))
                return false;
            // QSet::contains with a set asks whether every item is in it, so extra reports do no
            // harm and an empty log passes at once.
            if (!QTest::qWaitFor([&] { return relatosRecebidos().contains(relatosFeitos()); }, 10000))
                return false;
            // A conversion begun opens before time goes on: it looks the
            // source's streams up first.
            const auto conversaoAberta = [&] {
                if (!estado || !estado->recuperacao()->convertido())
                    return true;
                // The view's open must carry the address the state now holds; while the state has
                // no address the conversion counts as not yet open.
                const std::optional<QVariant> aberta = argumentosDe(vistaDe(estado), QStringLiteral("open"));
                return estado->url() && aberta && aberta->toMap().value("url").toString() == *estado->url();
            };
            if (!QTest::qWaitFor(conversaoAberta, 10000))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // The backend is started once for all rows and only reset in init().
        QVERIFY(m_amb.iniciar());
        ouvirErrosRelatados();
    }
    void init()
    {
        m_amb.redefinir();
        // Capture and notice listener are both in place before a test mounts its device, so
        // nothing from the screen's opening is missed.
        m_log = std::make_unique<CapturaLog>();
        prepararBancada();
        ouvirAvisos();
    }
    void cleanup()
    {
        // Capture and listener go before the bench is taken down, so messages and notices caused
        // by the teardown are not recorded.
        m_log.reset();
        disconnect(m_ouvinteAvisos);
        desmontarBancada();
    }

    // Each fault of the device as the host shows it, and what the player
    // does about it over 30 s of readings at `posicaoMs`.
    void remedios_data()
    {
        // The columns up to "erro" set the scene: device, media, preferences, readings and
        // injected error. Those from "vistas" on are what must come out. Each row must stream its
        // values in this order.
        QTest::addColumn<QString>("falhas");
        QTest::addColumn<QString>("codecs");        // the device decodes only these; empty: all
        QTest::addColumn<int>("alturaMaxima");      // 0: any
        QTest::addColumn<QString>("audioRecusado");
        QTest::addColumn<QString>("midia");
        QTest::addColumn<QString>("render");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("arquivo");
        // QTest checks the type of each streamed value against its column, so the rows write
        // qint64(20000); a plain literal would be an int and stop the test.
        QTest::addColumn<qint64>("posicaoMs");
        QTest::addColumn<qint64>("tocaDesdeMs");    // paused before it
        QTest::addColumn<QString>("erro");          // a native error sent at 2 s
        QTest::addColumn<QString>("vistas");
        QTest::addColumn<QString>("aberturas");
        // Expected after the run: a remedy that changes the render mode or the audio output also
        // saves it, while a conversion leaves both preferences alone.
        QTest::addColumn<QString>("prefRender");
        QTest::addColumn<QString>("prefAudio");
        QTest::addColumn<QStringList>("avisos");
        QTest::addColumn<QStringList>("relatos");
        QTest::addColumn<QString>("descricao");

        const QString direto = QStringLiteral("Direct Play nativo (ExoPlayer)");
        const QString convertido = QStringLiteral("Transcode 1080p (formato sem suporte aqui)");
        const QString padrao = QStringLiteral("h264 1920x1080 aac");
        // The same failure has two wordings: this one is logged and reported to the backend, the
        // next is the notice the user sees.
        const auto erroTv = [](const QString& t) { return QStringLiteral("Erro de reprodução (TV): ") + t; };
        const auto aviso = [](const QString& t) { return QStringLiteral("Erro de reprodução: ") + t; };
        // The argument is what was refused, either codec and size ("hevc 3840x2160") or the native
        // error followed by "?x?".
        const auto conversao = [](const QString& o) {
            return QStringLiteral("Aparelho não decodifica ") + o + QStringLiteral(" — convertendo no servidor");
        };

        // The change comes 8 s after the open, and the new view starts at the position last read,
        // 20000, not at the resume point.
        QTest::newRow("no picture in auto")
            << "sem-imagem:auto" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(0) << ""
            << "auto-auto,textura-auto" << "0:direto@90000+0 1:direto@20000+8000" << "textura" << "auto"
            << QStringList{kAjusteVideo} << QStringList{"Sem imagem no modo auto — trocando para textura"} << direto;
        // The second view gets its own 8 s, hence 16000. The 14 s left of the run show that
        // nothing follows classico.
        QTest::newRow("no picture in auto nor textura")
            << "sem-imagem:auto+textura" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(0)
            << "" << "auto-auto,textura-auto,classico-auto"
            << "0:direto@90000+0 1:direto@20000+8000 2:direto@20000+16000" << "classico" << "auto"
            << QStringList{kAjusteVideo, kAjusteVideo}
            << QStringList{"Sem imagem no modo auto — trocando para textura", "Sem imagem no modo textura — trocando para classico"}
            << direto;
        QTest::newRow("textura saved, no picture in it")
            << "sem-imagem:textura" << "" << 0 << "" << padrao << "textura" << "auto" << false << qint64(20000) << qint64(0)
            << "" << "textura-auto,classico-auto" << "0:direto@90000+0 1:direto@20000+8000" << "classico" << "auto"
            << QStringList{kAjusteVideo} << QStringList{"Sem imagem no modo textura — trocando para classico"} << direto;
        // Play begins at 12000 but the change is due at 16000, which is 2 x 8000 and not 12000 +
        // 8000: the wait counts from the open, and a look that finds the player paused at 8000
        // only puts the decision off to the next.
        QTest::newRow("paused: the watchdog waits")
            << "sem-imagem:auto" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(12000)
            << "" << "auto-auto,textura-auto" << "0:direto@90000+0 1:direto@20000+16000" << "textura" << "auto"
            << QStringList{kAjusteVideo} << QStringList{"Sem imagem no modo auto — trocando para textura"} << direto;
        QTest::newRow("classico saved: no watchdog")
            << "sem-imagem:auto+textura+classico" << "" << 0 << "" << padrao << "classico" << "auto" << false << qint64(20000)
            << qint64(0) << "" << "classico-auto" << "0:direto@90000+0" << "classico" << "auto" << QStringList{}
            << QStringList{} << direto;
        QTest::newRow("a downloaded file: no watchdog")
            << "sem-imagem:auto" << "" << 0 << "" << padrao << "auto" << "auto" << true << qint64(20000) << qint64(0) << ""
            << "auto-auto" << "0:arquivo@90000+0" << "auto" << "auto" << QStringList{} << QStringList{}
            << "Arquivo baixado (offline)";
        // The conversion reuses view 0 and starts at the resume point. Two reports are due, one
        // for the native error and one for the conversion.
        QTest::newRow("the decoder refuses the direct stream")
            << "decod" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(0) << ""
            << "auto-auto" << "0:direto@90000+0 0:hls@90000+0" << "auto" << "auto" << QStringList{kConvertendo}
            << QStringList{erroTv(kDecod), conversao(kDecod + " ?x?")} << convertido;
        // Here and in the next two rows the conversion is reported without a native error before
        // it, unlike the row above.
        QTest::newRow("a codec the device lacks")
            << "" << "h264" << 0 << "" << "hevc 3840x2160 aac" << "auto" << "auto" << false << qint64(20000) << qint64(0)
            << "" << "auto-auto" << "0:direto@90000+0 0:hls@90000+0" << "auto" << "auto" << QStringList{kConvertendo}
            << QStringList{conversao("hevc 3840x2160")} << convertido;
        QTest::newRow("a picture taller than the device's")
            << "" << "" << 1080 << "" << "h264 3840x2160 aac" << "auto" << "auto" << false << qint64(20000) << qint64(0)
            << "" << "auto-auto" << "0:direto@90000+0 0:hls@90000+0" << "auto" << "auto" << QStringList{kConvertendo}
            << QStringList{conversao("h264 3840x2160")} << convertido;
        QTest::newRow("an audio codec the device lacks")
            << "" << "" << 0 << "truehd" << "h264 1920x1080 truehd" << "auto" << "auto" << false << qint64(20000)
            << qint64(0) << "" << "auto-auto" << "0:direto@90000+0 0:hls@90000+0" << "auto" << "auto"
            << QStringList{kConvertendo} << QStringList{conversao("áudio truehd ?x?")} << convertido;
        // An audio remedy needs a new view, because the audio output is part of the view's key; a
        // conversion only opens another address in the same one.
        QTest::newRow("no passthrough on auto: pcm")
            << "passagem" << "" << 0 << "" << "h264 1920x1080 eac3" << "auto" << "auto" << false << qint64(20000)
            << qint64(0) << "" << "auto-auto,auto-pcm" << "0:direto@90000+0 1:direto@90000+0" << "auto" << "pcm"
            << QStringList{kAjusteAudio}
            << QStringList{erroTv("ERROR_CODE_AUDIO_TRACK_INIT_FAILED: passthrough of eac3 failed")} << direto;
        // With a reading of 4000 the new view goes back to the resume point, and in the next row a
        // reading of 6000 is kept. The two rows hold the limit between those values.
        QTest::newRow("audio fails at 4 s: the start rule")
            << "" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(4000) << qint64(0) << kAudio
            << "auto-auto,auto-pcm" << "0:direto@90000+0 1:direto@90000+2000" << "auto" << "pcm"
            << QStringList{kAjusteAudio} << QStringList{erroTv(kAudio)} << direto;
        QTest::newRow("audio fails at 6 s: there")
            << "" << "" << 0 << "" << padrao << "textura" << "auto" << false << qint64(6000) << qint64(0) << kAudio
            << "textura-auto,textura-pcm" << "0:direto@90000+0 1:direto@6000+2000" << "textura" << "pcm"
            << QStringList{kAjusteAudio} << QStringList{erroTv(kAudio)} << direto;
        // On pcm there is no other audio output left to try, so the same error leads to the
        // conversion, at the position read.
        QTest::newRow("audio fails on pcm: conversion")
            << "" << "" << 0 << "" << padrao << "auto" << "pcm" << false << qint64(20000) << qint64(0) << kAudio
            << "auto-pcm" << "0:direto@90000+0 0:hls@20000+0" << "auto" << "pcm" << QStringList{kConvertendo}
            << QStringList{erroTv(kAudio), conversao(kAudio + " ?x?")} << convertido;
        // The decoder has already used up the conversion, so the audio error at 2 s brings only
        // the notice and no further open.
        QTest::newRow("audio fails on pcm after a conversion: the notice")
            << "decod" << "" << 0 << "" << padrao << "auto" << "pcm" << false << qint64(20000) << qint64(0) << kAudio
            << "auto-pcm" << "0:direto@90000+0 0:hls@90000+0" << "auto" << "pcm"
            << QStringList{kConvertendo, aviso(kAudio)} << QStringList{erroTv(kDecod), conversao(kDecod + " ?x?"), erroTv(kAudio)}
            << convertido;
        QTest::newRow("a downloaded file the decoder refuses: the notice")
            << "decod" << "" << 0 << "" << padrao << "auto" << "auto" << true << qint64(20000) << qint64(0) << ""
            << "auto-auto" << "0:arquivo@90000+0" << "auto" << "auto" << QStringList{aviso(kDecod)}
            << QStringList{erroTv(kDecod)} << "Arquivo baixado (offline)";
        // The gaps between opens grow: 3 s, 5 s and 7 s. The fourth error ends in the notice, and
        // the four equal errors make one report.
        QTest::newRow("four network errors: three reopens, then the notice")
            << "io:1" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(0) << ""
            << "auto-auto" << "0:direto@90000+0 0:direto@20000+3000 0:direto@20000+8000 0:direto@20000+15000" << "auto"
            << "auto" << QStringList{aviso(kRede)} << QStringList{erroTv(kRede)} << direto;
        QTest::newRow("a network error at 3 s reopens where the view opened")
            << "io:1" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(3000) << qint64(0) << ""
            << "auto-auto" << "0:direto@90000+0 0:direto@90000+3000 0:direto@90000+8000 0:direto@90000+15000" << "auto"
            << "auto" << QStringList{aviso(kRede)} << QStringList{erroTv(kRede)} << direto;
        // The retries keep the same gaps but are counted from the conversion's own first open, and
        // none goes back to the direct address.
        QTest::newRow("network errors after a conversion reopen the conversion")
            << "decod,io:1" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(0) << ""
            << "auto-auto" << "0:direto@90000+0 0:hls@90000+0 0:hls@20000+3000 0:hls@20000+8000 0:hls@20000+15000"
            << "auto" << "auto" << QStringList{kConvertendo, aviso(kRede)}
            << QStringList{erroTv(kDecod), conversao(kDecod + " ?x?"), erroTv(kRede)} << convertido;
        QTest::newRow("a downloaded file's network error: the notice")
            << "io:1" << "" << 0 << "" << padrao << "auto" << "auto" << true << qint64(20000) << qint64(0) << ""
            << "auto-auto" << "0:arquivo@90000+0" << "auto" << "auto" << QStringList{aviso(kRede)}
            << QStringList{erroTv(kRede)} << "Arquivo baixado (offline)";
        // The key in the address must be replaced by asterisks in the notice and in the report
        // alike, so both are compared with the second text.
        const QString comChave = QStringLiteral("ERROR_CODE_UNSPECIFIED: failed on http://s/Videos/1/stream?ApiKey=abc123def");
        const QString semChave = QStringLiteral("ERROR_CODE_UNSPECIFIED: failed on http://s/Videos/1/stream?ApiKey=***");
        QTest::newRow("another error: the notice, masked")
            << "" << "" << 0 << "" << padrao << "auto" << "auto" << false << qint64(20000) << qint64(0) << comChave
            << "auto-auto" << "0:direto@90000+0" << "auto" << "auto" << QStringList{aviso(semChave)}
            << QStringList{erroTv(semChave)} << direto;
    }
    void remedios()
    {
        QFETCH(QString, falhas);
        QFETCH(QString, codecs);
        QFETCH(int, alturaMaxima);
        QFETCH(QString, audioRecusado);
        QFETCH(QString, midia);
        QFETCH(QString, render);
        QFETCH(QString, audio);
        QFETCH(bool, arquivo);
        QFETCH(qint64, posicaoMs);
        QFETCH(qint64, tocaDesdeMs);
        QFETCH(QString, erro);
        QFETCH(QString, vistas);
        QFETCH(QString, aberturas);
        QFETCH(QString, prefRender);
        QFETCH(QString, prefAudio);
        QFETCH(QStringList, avisos);
        QFETCH(QStringList, relatos);
        QFETCH(QString, descricao);

        ConfiguracaoAnfitriao aparelho;
        // Anything returned for the fault text fails the row before a screen is opened.
        QCOMPARE(aparelho.lerFalhas(falhas), QStringList{});
        // Empty or zero columns leave the device's default in place, which is how a row says "no
        // limit".
        if (!codecs.isEmpty())
            aparelho.codecsVideo = codecs.split(QLatin1Char(','));
        if (alturaMaxima > 0)
            aparelho.alturaMaxima = alturaMaxima;
        if (!audioRecusado.isEmpty())
            aparelho.codecsAudioNaoSuportados = {audioRecusado};
        montar(aparelho);
        m_anfitriao->definirMidia(midiaDe(midia));
        // The preferences must be set before abrir(), since the first view is expected to be made
        // from them, as in "textura-auto".
        AppSettings::setVideoRender(render);
        AppSettings::setAudioSaida(audio);
        TvPlayerScreen t = tela(kRetomadaMs);
        if (arquivo)
            t.filePath = m_dir.filePath(QStringLiteral("A Travessia.mkv"));
        QPointer<TvPlayerScreenState> estado = abrir(t);
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);

        // The position stays fixed for the whole run, so the start of any reopen can be read
        // straight off the row. Only the playing flag changes, at tocaDesdeMs.
        QVERIFY(rodar(
            estado, kDuracaoMs, [&](qint64 agora) { return leitura(posicaoMs, tocaDesdeMs >= 0 && agora >= tocaDesdeMs); },
            [&](qint64 agora) {
                // Sent when a step begins at exactly 2000 ms, so the poll interval has to divide
                // that time. It goes to the newest view.
                if (agora == 2000 && !erro.isEmpty())
                    concluir(m_anfitriao->chamar(m_anfitriao->vistas().constLast(), QStringLiteral("error"), erro));
            }));
        QVERIFY(estado);

        QCOMPARE(chavesDasVistas(), vistas);
        QCOMPARE(aberturasFeitas(estado->playSessionId()), aberturas);
        // Only the last key of the list counts here: "auto-auto,textura-auto" must leave the state
        // on "textura-auto".
        QCOMPARE(estado->chaveVista(), vistas.section(QLatin1Char(','), -1));
        QCOMPARE(AppSettings::videoRender(), prefRender);
        QCOMPARE(AppSettings::audioSaida(), prefAudio);
        QCOMPARE(m_avisos, avisos);
        relatos.sort();
        // Reports reach the backend through the event loop, so this comparison retries until they
        // are in.
        QTRY_COMPARE(mensagensRelatadas(), relatos);
        QCOMPARE(estado->descricaoStream(), descricao);
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
    }

    // Closing with a remedy pending: the retry's delay, the watchdog's wait;
    // nothing reaches the host or the preferences afterwards.
    void fechadoComRemedioPendente_data()
    {
        QTest::addColumn<QString>("falhas");
        QTest::newRow("in a retry's delay") << "io:1";
        QTest::newRow("while the watchdog waits") << "sem-imagem:auto";
    }
    void fechadoComRemedioPendente()
    {
        QFETCH(QString, falhas);
        ConfiguracaoAnfitriao aparelho;
        aparelho.lerFalhas(falhas);
        montar(aparelho);
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // 1500 ms lies after the first network error and before its reopen at 3000, and well
        // before the watchdog's 8 s, so in both rows the remedy is still pending.
        QVERIFY(rodar(estado, 1500, [](qint64) { return leitura(20000, true); }));
        // Only the network row has this fault set; there the counted attempt proves that the retry
        // was really waiting when the screen closed.
        if (aparelho.falhaIoApos)
            QTRY_COMPARE(estado->recuperacao()->tentativasIo(), 1);
        QVERIFY(m_palco->navegador->voltar());
        QVERIFY(fechado(estado));
        // Counted after the screen has closed, so calls made by the closing itself are not held
        // against it.
        const int chamadas = int(m_anfitriao->chamadas().size());
        // Passes the reopen due at 3 s and the watchdog's 8 s and 16 s marks, so a timer left
        // alive would act within it.
        m_relogio->avancar(20s);
        TELVIO_CONTINUA_IGUAL(m_anfitriao->chamadas().size(), chamadas);
        // The list still holds the closed view, so a second id would mean that a remedy had made
        // another.
        QCOMPARE(m_anfitriao->vistas(), QList<int>{id});
        // A watchdog that still acted would have saved "textura" here.
        QCOMPARE(AppSettings::videoRender(), QStringLiteral("auto"));
        QVERIFY(m_avisos.isEmpty());
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerRecuperacao)
#include "tst_tvplayerrecuperacao.moc"
