/*
 * Plays one native view through its own libmpv engine and answers the program's calls in the terms
 * of a TV player. Calls enter through responder: "open" clears the state of the last load and
 * starts a coroutine that loads the file, while other calls steer the engine or read a snapshot.
 * Engine signals arrive in the slots whose names begin with "ao", which update the flags that
 * estado reads. Real and simulated failures meet in falharComo, which sends one error for each
 * load.
 */
#include "platform/tvhost/mpv/ReprodutorMpv.h"

#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "motor/MotorMpv.h"
#include "motor/VideoMpv.h"
#include "platform/tvhost/MethodChannel.h"
#include "platform/tvhost/mpv/ErrosMpvTv.h"
#include "platform/tvhost/mpv/OpcoesMpvTv.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <utility>

#include <mpv/client.h>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcTvMpv, "telvio.tvhost.mpv")

QVariant inteiro(qint64 n)
{
    return QVariant::fromValue<qint64>(n);
}

// A libmpv value the program receives as it is, or null when libmpv has none.
QVariant ouNulo(const QVariant& valor)
{
    return valor.isValid() ? valor : QVariant();
}

qint64 emMs(double segundos)
{
    // Negative, infinite and NaN times become 0, since libmpv may not know a time yet. The rest is
    // rounded down: 1.9999 s gives 1999.
    return segundos > 0 && std::isfinite(segundos) ? qint64(std::floor(segundos * 1000)) : 0;
}

} // namespace

ReprodutorMpv::ReprodutorMpv(QString canal, ParametrosVista parametros, ConfiguracaoAnfitriao configuracao)
    : m_canal(std::move(canal)), m_parametros(std::move(parametros)), m_configuracao(std::move(configuracao)),
      m_motor(std::make_unique<MotorMpv>(opcoesMpvTv(), nullptr))
{
    qCInfo(lcTvMpv).noquote() << m_canal << "modo" << m_parametros.modo << "dv" << m_parametros.dv << "audio"
                              << m_parametros.audio << "embedding" << m_parametros.embutimento;
    MotorMpv* motor = m_motor.get();
    // Without a working engine there is no core to take options or log requests; the player still
    // exists and reports the failure on "open".
    if (motor->disponivel()) {
        // Plain decoded sound; "auto" would pass Dolby audio through, which
        // this host only simulates.
        if (m_parametros.audio == QLatin1String("pcm"))
            motor->definirPropriedade(QStringLiteral("audio-spdif"), QString());
        // libmpv says the HTTP status of a failed stream only as a warning.
        const auto nucleo = motor->nucleo();
        nucleo->f().request_log_messages(nucleo->handle(), "warn");
    }
    connect(motor, &MotorMpv::arquivoCarregado, this, &ReprodutorMpv::aoCarregar);
    connect(motor, &MotorMpv::falhou, this, &ReprodutorMpv::aoFalhar);
    connect(motor, &MotorMpv::fimAlcancadoMudou, this, &ReprodutorMpv::aoFim);
    connect(motor, &MotorMpv::reproducaoReiniciada, this, &ReprodutorMpv::aoReiniciar);
    connect(motor, &MotorMpv::faixasMudaram, this, &ReprodutorMpv::aoMudarFaixas);
    connect(motor, &MotorMpv::mensagemDoMotor, this, &ReprodutorMpv::aoRegistrar);
    connect(motor, &MotorMpv::videoIndisponivel, this, [this](const QString& motivo) {
        // Before the first "open" there is no load to fail, so the report is dropped.
        if (m_aberto)
            falharComo(textoDeErro(kErroDecodificador, motivo));
    });
}

ReprodutorMpv::~ReprodutorMpv()
{
    // A load waiting for the surface wakes up while the engine goes: it must
    // find this player gone, and no report of the engine may reach it.
    m_vida.reset();
    m_falhaIo.reset();
    disconnect(m_motor.get(), nullptr, this, nullptr);
    if (m_video)
        disconnect(m_video, nullptr, this, nullptr);
    m_motor.reset();
}

void ReprodutorMpv::ligarImagem(VideoMpv* video)
{
    m_video = video;
    // The item gets a plain pointer; the engine stays owned by this player.
    video->definirMotor(m_motor.get());
    connect(video, &VideoMpv::primeiroQuadro, this, &ReprodutorMpv::aoQuadro);
}

QString ReprodutorMpv::enderecoParaMpv(const QString& url)
{
    if (!url.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        return url;
    QString caminho = url.mid(7);
    if (caminho.startsWith(QLatin1String("localhost/")))
        caminho = caminho.mid(9);
    // A raw path may hold "%", "#" or spaces that a URL parser would take
    // apart; only a path that does not exist as written is decoded.
    if (QFileInfo::exists(caminho))
        return caminho;
    // Reached when the raw path names no file: "/tmp/a%20b" becomes "/tmp/a b".
    return QUrl::fromPercentEncoding(caminho.toUtf8());
}

QVariant ReprodutorMpv::responder(const QString& metodo, const QVariant& argumentos)
{
    // Missing arguments read as an empty map, so their values fall back to 0 or empty text;
    // "seekTo" without "ms" goes to the start.
    const QVariantMap a = argumentos.toMap();
    if (metodo == QLatin1String("state"))
        return estado();
    if (metodo == QLatin1String("tracks"))
        return faixas();
    if (metodo == QLatin1String("videoInfo"))
        return infoVideo();
    if (metodo == QLatin1String("open")) {
        // The reply is null even when the load fails; failures are told through the "error"
        // message.
        abrir(a);
        return {};
    }
    // Each command handled below has to be listed here. The last else takes whatever is left as
    // "setSubtitleStyle", so a name added here without its own branch would end up there.
    const bool comando = metodo == QLatin1String("play") || metodo == QLatin1String("pause")
        || metodo == QLatin1String("seekTo") || metodo == QLatin1String("setSpeed")
        || metodo == QLatin1String("setResizeMode") || metodo == QLatin1String("setAudio")
        || metodo == QLatin1String("setSubtitle") || metodo == QLatin1String("setSubtitleStyle");
    // Comes before the engine check, so an unknown method fails in the same way with or without
    // libmpv.
    if (!comando)
        throw MissingHandlerError(metodo, m_canal);
    // Without libmpv there is nothing to command; "open" has said so.
    if (!m_motor->disponivel())
        return {};
    if (metodo == QLatin1String("play"))
        m_motor->tocar();
    else if (metodo == QLatin1String("pause"))
        m_motor->pausar();
    else if (metodo == QLatin1String("seekTo"))
        buscar(a.value(QStringLiteral("ms")).toLongLong());
    else if (metodo == QLatin1String("setSpeed"))
        m_motor->definirVelocidade(a.value(QStringLiteral("speed")).toDouble());
    else if (metodo == QLatin1String("setResizeMode"))
        escolherModo(a.value(QStringLiteral("mode")).toString());
    else if (metodo == QLatin1String("setAudio"))
        escolherFaixa(QStringLiteral("audio"), a.value(QStringLiteral("group")).toLongLong());
    else if (metodo == QLatin1String("setSubtitle"))
        escolherFaixa(QStringLiteral("sub"), a.value(QStringLiteral("group")).toLongLong());
    else
        definirEstilo(a);
    return {};
}

void ReprodutorMpv::abrir(const QVariantMap& argumentos)
{
    const QString url = argumentos.value(QStringLiteral("url")).toString();
    const qint64 inicioMs = argumentos.value(QStringLiteral("startMs")).toLongLong();
    // A new load: nothing of the one before carries over.
    m_aberto = true;
    // State that belongs to one load has to be cleared in this block. m_quadroEnviado is not in
    // it, so "primeiroQuadro" goes out once for the player, not once for each load.
    m_carregado = m_reiniciado = m_fim = m_falhou = false;
    m_erroEnviado = m_videoConferido = false;
    m_audioConferido = QVariant();
    m_faixasMpv.clear();
    m_audioEscolhido.reset();
    m_legendaEscolhida.reset();
    m_statusHttp.reset();
    m_fpsEstimado.reset();
    // Dropping the alarms and the waiting failure keeps the previous load's errors from striking
    // this one.
    m_falhaIo.reset();
    m_falhaSemStatus.reset();
    m_esperaStatus.reset();
    // Start of the period in which faixas holds the tracks back.
    m_abertoEmMs = relogio().agoraMs();
    m_rede = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QString endereco = enderecoParaMpv(url);
    // Kept for the existence test in aoFalhar, which applies to local files alone.
    m_arquivoLocal = m_rede ? QString() : endereco;
    if (m_configuracao.recusaDecodificar(url)) {
        // The engine is not given the refused file and may still be playing the one before, so it
        // is paused.
        if (m_motor->disponivel())
            m_motor->pausar();
        falharComo(textoDeErro(kErroDecodificador, QStringLiteral("decoder failure simulated by the host")));
        return;
    }
    std::optional<double> inicio;
    // Zero or less leaves the start unset; 2500 ms becomes 2.5 s.
    if (inicioMs > 0)
        inicio = double(inicioMs) / 1000.0;
    // The reply goes at once; the load itself waits for the view's surface.
    semEsperar(carregar(endereco, inicio));
}

QCoro::Task<void> ReprodutorMpv::carregar(QString endereco, std::optional<double> inicio)
{
    // This player may be destroyed while the load waits: only the token tells.
    const std::weak_ptr<int> vida = m_vida;
    MotorMpv* motor = m_motor.get();
    bool indisponivel = false;
    try {
        auto abertura = motor->abrir(endereco, inicio);
        co_await std::move(abertura);
    } catch (const MotorEncerrado&) {
        // Only notes the outcome: the player may already be destroyed here, so no member is
        // touched until the token has been checked.
        indisponivel = true;
    }
    if (vida.expired())
        co_return;
    if (indisponivel)
        falharComo(textoDeErro(kErroOutro, QStringLiteral("the native player is not available")));
}

void ReprodutorMpv::buscar(qint64 ms)
{
    const double alvo = double(ms) / 1000.0;
    // A seek to before the end leaves the ended state: with 60 s of video, 30000 ms clears it and
    // 60000 ms does not.
    if (m_carregado && alvo < m_motor->duracao())
        m_fim = false;
    // Until libmpv reports the restart, estado shows buffering and not playing.
    m_reiniciado = false;
    m_motor->buscar(alvo);
}

void ReprodutorMpv::escolherModo(const QString& modo)
{
    // Any other mode means fit the whole picture. Both properties are written each time, so that
    // no trace of the previous mode remains.
    const bool esticar = modo == QLatin1String("esticar");
    const bool zoom = modo == QLatin1String("zoom");
    m_motor->definirPropriedade(QStringLiteral("keepaspect"), esticar ? QStringLiteral("no") : QStringLiteral("yes"));
    m_motor->definirPropriedade(QStringLiteral("panscan"), zoom ? QStringLiteral("1.0") : QStringLiteral("0"));
}

void ReprodutorMpv::escolherFaixa(const QString& tipo, qint64 grupo)
{
    const bool legenda = tipo == QLatin1String("sub");
    // Group -1 turns subtitles off. Audio has no such case: there -1 matches no track and nothing
    // happens.
    if (legenda && grupo == -1) {
        m_motor->selecionarLegenda(QStringLiteral("no"));
        m_legendaEscolhida = -1;
        return;
    }
    for (const QVariant& v : std::as_const(m_faixasMpv)) {
        const QVariantMap t = v.toMap();
        // libmpv numbers tracks separately for each type, so audio 1 and subtitle 1 can both exist
        // and the type has to match too. An unknown number changes nothing.
        if (t.value(QStringLiteral("type")).toString() != tipo || t.value(QStringLiteral("id")).toLongLong() != grupo)
            continue;
        if (legenda) {
            m_motor->selecionarLegenda(QString::number(grupo));
            // Remembered so that faixas shows the choice at once, before libmpv's own list catches
            // up.
            m_legendaEscolhida = grupo;
        } else {
            m_motor->selecionarAudio(QString::number(grupo));
            m_audioEscolhido = grupo;
        }
        return;
    }
}

void ReprodutorMpv::definirEstilo(const QVariantMap& argumentos)
{
    // A key that is absent leaves its property as it was.
    if (argumentos.contains(QStringLiteral("scale")))
        m_motor->definirPropriedade(QStringLiteral("sub-scale"),
                                    QString::number(argumentos.value(QStringLiteral("scale")).toDouble()));
    if (argumentos.contains(QStringLiteral("color"))) {
        // The mask keeps the low 32 bits, so a colour sent as a negative number works: -256
        // becomes FFFFFF00, opaque yellow.
        const quint32 argb = quint32(argumentos.value(QStringLiteral("color")).toLongLong() & 0xffffffff);
        // libmpv reads eight digits as alpha, red, green, blue. Padding to eight keeps a low alpha
        // from shortening the text and shifting the parts.
        m_motor->definirPropriedade(QStringLiteral("sub-color"),
                                    QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper());
    }
}

QVariantMap ReprodutorMpv::estado() const
{
    // After a failure the engine may still hold a file; its times and states are then left out of
    // the answer.
    const bool ativo = m_carregado && !m_falhou;
    const bool fim = ativo && m_fim;
    const double duracao = ativo ? m_motor->duracao() : 0;
    const qint64 duracaoMs = emMs(duracao);
    // The last position libmpv gives can fall short of the duration, so an ended video reports the
    // duration: 59960 of 60000 ms is given as 60000.
    const qint64 posicaoMs = fim && duracaoMs > 0 ? duracaoMs : (ativo ? emMs(m_motor->posicao()) : 0);
    const bool paraCache = ativo && m_motor->bufferizando();
    const bool pausado = m_motor->pausado();
    // "playing" and "buffering" are never both true: the first needs a finished restart and no
    // cache pause, the second needs one of these to be missing. After a failure both are false.
    return {
        {QStringLiteral("positionMs"), inteiro(posicaoMs)},
        {QStringLiteral("durationMs"), inteiro(duracaoMs)},
        {QStringLiteral("playing"), ativo && !pausado && !paraCache && m_reiniciado && !fim},
        {QStringLiteral("buffering"), !m_falhou && m_aberto && (!m_reiniciado || paraCache)},
        {QStringLiteral("ended"), fim},
    };
}

QVariantMap ReprodutorMpv::faixaSelecionada(const QString& tipo) const
{
    // Reads libmpv's own selection, not a choice still pending in m_audioEscolhido or
    // m_legendaEscolhida. An empty map means that no track of the type is selected.
    for (const QVariant& v : m_faixasMpv) {
        const QVariantMap t = v.toMap();
        if (t.value(QStringLiteral("type")).toString() == tipo && t.value(QStringLiteral("selected")).toBool())
            return t;
    }
    return {};
}

QVariantMap ReprodutorMpv::faixas() const
{
    QVariantList audio;
    QVariantList legendas;
    // Both sides are milliseconds: with "faixas:3" the lists are empty up to 2999 ms after the
    // open and filled from 3000 ms on.
    const bool retidas = m_configuracao.faixasRetidas.count() > 0
        && relogio().agoraMs() - m_abertoEmMs < m_configuracao.faixasRetidas.count();
    if (m_carregado && !retidas) {
        for (const QVariant& v : m_faixasMpv) {
            const QVariantMap t = v.toMap();
            const QString tipo = t.value(QStringLiteral("type")).toString();
            // A pending choice outranks libmpv's "selected" flag. With subtitles just turned off
            // it is -1, which equals no id, so none shows as selected.
            const std::optional<qint64>& escolhida = tipo == QLatin1String("audio") ? m_audioEscolhido : m_legendaEscolhida;
            if (tipo != QLatin1String("audio") && tipo != QLatin1String("sub"))
                continue;
            const qint64 id = t.value(QStringLiteral("id")).toLongLong();
            const QVariantMap entrada{
                {QStringLiteral("group"), inteiro(id)},
                {QStringLiteral("label"), ouNulo(t.value(QStringLiteral("title")))},
                {QStringLiteral("lang"), ouNulo(t.value(QStringLiteral("lang")))},
                {QStringLiteral("codec"), ouNulo(t.value(QStringLiteral("codec")))},
                {QStringLiteral("channels"), ouNulo(t.value(QStringLiteral("demux-channel-count")))},
                {QStringLiteral("selected"), escolhida ? *escolhida == id : t.value(QStringLiteral("selected")).toBool()},
                {QStringLiteral("forced"), t.value(QStringLiteral("forced")).toBool()},
                {QStringLiteral("sdh"), t.value(QStringLiteral("hearing-impaired")).toBool()},
            };
            (tipo == QLatin1String("audio") ? audio : legendas) << entrada;
        }
    }
    // Both keys are present even when no track is known.
    return {{QStringLiteral("audio"), audio}, {QStringLiteral("subtitle"), legendas}};
}

QVariantMap ReprodutorMpv::infoVideo()
{
    if (!m_carregado)
        return {};
    const QVariantMap video = faixaSelecionada(QStringLiteral("video"));
    const QVariantMap parametros = m_motor->valor(QStringLiteral("video-params")).toMap();
    // The decoder's size comes first; the container's fills in until video-params has a value.
    const auto primeiro = [](const QVariant& a, const QVariant& b) { return a.isValid() ? a : ouNulo(b); };
    QVariant fps = ouNulo(video.value(QStringLiteral("demux-fps")));
    if (fps.isNull() && m_fpsEstimado)
        fps = *m_fpsEstimado;
    // Asks only while neither the container nor an earlier estimate gives a rate, so this reply
    // carries a null "fps".
    if (fps.isNull() && m_motor->disponivel()) {
        // Asked without waiting; the next reply carries it.
        const std::weak_ptr<int> vida = m_vida;
        // The lambda object is gone when this statement ends, but the coroutine's parameters live
        // on in its frame. That is why the pointer and the token are passed in and not captured.
        semEsperar([](ReprodutorMpv* eu, std::weak_ptr<int> vida) -> QCoro::Task<void> {
            auto leitura = eu->m_motor->lerPropriedadeSemBloquear(QStringLiteral("estimated-vf-fps"));
            const std::optional<QString> texto = co_await std::move(leitura);
            // The token is checked before eu is used, since the player may have been destroyed
            // during the wait.
            if (vida.expired() || !texto)
                co_return;
            bool ok = false;
            const double valor = texto->toDouble(&ok);
            // An estimate of 0 or an unreadable text is not stored, so the next "videoInfo" asks
            // again.
            if (ok && valor > 0)
                eu->m_fpsEstimado = valor;
        }(this, vida));
    }
    return {
        {QStringLiteral("codec"), ouNulo(video.value(QStringLiteral("codec")))},
        {QStringLiteral("width"), primeiro(parametros.value(QStringLiteral("w")), video.value(QStringLiteral("demux-w")))},
        {QStringLiteral("height"), primeiro(parametros.value(QStringLiteral("h")), video.value(QStringLiteral("demux-h")))},
        {QStringLiteral("fps"), fps},
    };
}

void ReprodutorMpv::aoCarregar()
{
    // A load that has already failed, a simulated refusal for example, is not revived by a late
    // signal.
    if (!m_aberto || m_falhou)
        return;
    m_carregado = true;
    // The track list has to be stored first: conferirAparelho looks for the selected tracks in it.
    m_faixasMpv = m_motor->faixas();
    conferirAparelho();
}

void ReprodutorMpv::aoFalhar()
{
    if (!m_aberto)
        return;
    bool temVideo = false;
    // The engine's list may already be empty after a failure, so the one saved in this load is
    // searched as well. The result decides whether an unknown format is reported as an unsupported
    // one.
    for (const QVariant& v : m_motor->faixas())
        temVideo = temVideo || v.toMap().value(QStringLiteral("type")).toString() == QLatin1String("video");
    for (const QVariant& v : std::as_const(m_faixasMpv))
        temVideo = temVideo || v.toMap().value(QStringLiteral("type")).toString() == QLatin1String("video");
    FalhaDeCarga falha;
    falha.codigoMpv = m_motor->codigoErro();
    falha.textoMpv = m_motor->erro();
    falha.rede = m_rede;
    // Network streams count as existing, so a path test cannot turn them into a missing file.
    falha.arquivoExiste = m_rede || QFileInfo::exists(m_arquivoLocal);
    falha.temVideo = temVideo;
    falha.statusHttp = m_statusHttp;
    // libmpv may hand out the log line that gives a stream's HTTP status only
    // after the failure it caused, and a refused status must not pass for a
    // lost connection: the failure waits a moment for that line.
    if (m_rede && !m_statusHttp && falha.codigoMpv == MPV_ERROR_LOADING_FAILED) {
        m_falhaSemStatus = falha;
        m_esperaStatus = alarmeUnico(esperaStatusHttp);
        // Either this alarm or a status line in aoRegistrar ends the wait, whichever comes first.
        connect(m_esperaStatus.get(), &Alarme::disparou, this, [this] { concluirFalhaSemStatus(); });
        return;
    }
    falharComo(textoDeFalha(falha));
}

void ReprodutorMpv::concluirFalhaSemStatus()
{
    // The alarm and the log line can both get here; the second finds nothing waiting and leaves.
    if (!m_falhaSemStatus)
        return;
    FalhaDeCarga falha = *m_falhaSemStatus;
    m_falhaSemStatus.reset();
    // Stopped, not destroyed: this may run inside the alarm's own signal.
    m_esperaStatus->parar();
    // If a status has arrived, say 404, the text becomes "http status 404"; if the alarm came
    // first it is still empty and the failure is reported as a network error.
    falha.statusHttp = m_statusHttp;
    falharComo(textoDeFalha(falha));
}

void ReprodutorMpv::aoFim(bool fim)
{
    // An end signal left over from the previous file is ignored, because abrir has cleared
    // m_carregado.
    if (!m_carregado || m_falhou)
        return;
    if (!fim) {
        m_fim = false;
        return;
    }
    // A network stream that stops well before its end lost its connection.
    const double duracao = m_motor->duracao();
    // Five seconds of tolerance: with a duration of 3600 s, stopping at 3590 is an error and
    // stopping at 3596 is a normal end. An unknown duration is taken as a normal end.
    if (m_rede && duracao > 0 && m_motor->posicao() < duracao - 5.0) {
        falharComo(textoDeErro(kErroRede, QStringLiteral("the stream ended before its end")));
        return;
    }
    m_fim = true;
}

void ReprodutorMpv::aoReiniciar()
{
    if (!m_aberto || m_falhou)
        return;
    // libmpv restarts playback after a load and after each seek; this ends the buffering state
    // that abrir and buscar begin.
    m_reiniciado = true;
    // The alarm is created at the first restart of a load, and later seeks do not start it again.
    // abrir removes it for the next load.
    if (m_configuracao.falhaIoApos && !m_falhaIo) {
        m_falhaIo = alarmeUnico(*m_configuracao.falhaIoApos);
        connect(m_falhaIo.get(), &Alarme::disparou, this, [this] {
            // The real stream is still running, so the engine is paused to make the playback stop.
            if (m_motor->disponivel())
                m_motor->pausar();
            falharComo(textoDeErro(kErroRede, QStringLiteral("connection lost (simulated by the host)")));
        });
    }
}

void ReprodutorMpv::aoMudarFaixas()
{
    if (!m_carregado)
        return;
    m_faixasMpv = m_motor->faixas();
    // A choice stops overriding libmpv's list once the list agrees with it.
    const auto confere = [this](const QString& tipo, std::optional<qint64>& escolhida) {
        if (!escolhida)
            return;
        const QVariantMap atual = faixaSelecionada(tipo);
        // No selected track gives -1, the same number escolherFaixa stores for subtitles off, so
        // that choice can be confirmed too.
        const qint64 id = atual.isEmpty() ? -1 : atual.value(QStringLiteral("id")).toLongLong();
        if (id == *escolhida)
            escolhida.reset();
    };
    confere(QStringLiteral("audio"), m_audioEscolhido);
    confere(QStringLiteral("sub"), m_legendaEscolhida);
    // The new list may have another audio track selected, or a video track that was not there at
    // load time.
    conferirAparelho();
}

void ReprodutorMpv::conferirAparelho()
{
    const QVariantMap video = faixaSelecionada(QStringLiteral("video"));
    // The picture is checked once for each load, as soon as a video track is selected.
    if (!video.isEmpty() && !m_videoConferido) {
        m_videoConferido = true;
        const QString codec = video.value(QStringLiteral("codec")).toString();
        const int altura = video.value(QStringLiteral("demux-h")).toInt();
        // The configured names are in lower case, so the codec is lowered for the comparison,
        // while the message keeps libmpv's spelling.
        const bool codecRecusado = m_configuracao.codecsVideo && !m_configuracao.codecsVideo->contains(codec.toLower());
        // The limit itself is allowed: with 1080, a height of 1080 passes and 2160 does not.
        const bool altaDemais = m_configuracao.alturaMaxima && altura > *m_configuracao.alturaMaxima;
        // This is a notice, not a failure: the engine plays on, and the program decides what to
        // do.
        if (codecRecusado || altaDemais)
            avisar(QStringLiteral("videoNaoSuportado"),
                   QVariantMap{{QStringLiteral("codec"), codec},
                               {QStringLiteral("width"), inteiro(video.value(QStringLiteral("demux-w")).toLongLong())},
                               {QStringLiteral("height"), inteiro(altura)}});
    }
    conferirAudio();
}

void ReprodutorMpv::conferirAudio()
{
    const QVariantMap audio = faixaSelecionada(QStringLiteral("audio"));
    // Lists can change without the audio changing; comparing ids keeps the same track from being
    // reported twice in a row. Going back to an earlier track checks it again.
    if (audio.isEmpty() || m_audioConferido == audio.value(QStringLiteral("id")))
        return;
    m_audioConferido = audio.value(QStringLiteral("id"));
    const QString codec = audio.value(QStringLiteral("codec")).toString().toLower();
    if (m_configuracao.codecsAudioNaoSuportados.contains(codec))
        avisar(QStringLiteral("audioNaoSuportado"), codec);
    // Independent of the notice above: one track can cause both, and this one ends the load.
    if (m_configuracao.recusaPassagem(m_parametros.audio, codec))
        falharComo(textoDeErro(kErroAudio, QStringLiteral("passthrough of %1 failed").arg(codec)));
}

void ReprodutorMpv::aoRegistrar(const QString& modulo, const QString& texto)
{
    if (!m_aberto)
        return;
    static const QRegularExpression status(QStringLiteral("(?:HTTP error|Server returned) (\\d{3})"));
    if (const auto achado = status.match(texto); achado.hasMatch()) {
        // Stored before the waiting failure is concluded, since that step reads it. If no failure
        // is waiting yet, aoFalhar finds the status here.
        m_statusHttp = achado.captured(1).toInt();
        concluirFalhaSemStatus();
    }
    if (!texto.contains(QLatin1String("Failed to initialize a decoder")))
        return;
    // "vd" is libmpv's video decoder module and "ad" its audio one. Without video the load has
    // failed; without audio the picture can go on, so the program just gets a notice.
    if (modulo == QLatin1String("vd"))
        falharComo(textoDeErro(kErroDecodificador, QStringLiteral("the video decoder did not start")));
    else if (modulo == QLatin1String("ad"))
        avisar(QStringLiteral("audioNaoSuportado"), faixaSelecionada(QStringLiteral("audio")).value(QStringLiteral("codec")).toString());
}

void ReprodutorMpv::aoQuadro()
{
    // Later frames end here, and so do all frames of a view told to show no picture, which leaves
    // the program waiting for its first one.
    if (m_quadroEnviado || m_configuracao.semImagem(m_parametros.modo, m_parametros.embutimento))
        return;
    m_quadroEnviado = true;
    avisar(QStringLiteral("primeiroQuadro"));
}

void ReprodutorMpv::falharComo(const QString& texto)
{
    // Set before the early return, so estado shows the failure even when its message is not the
    // first.
    m_falhou = true;
    m_fim = false;
    // Stopped, not destroyed: this may run inside the alarm's own signal.
    if (m_falhaIo)
        m_falhaIo->parar();
    // One cause can show up twice, as a log line and as a failed load; the program gets the first
    // text until abrir clears the flag.
    if (m_erroEnviado)
        return;
    m_erroEnviado = true;
    qCWarning(lcTvMpv).noquote() << m_canal << texto;
    avisar(QStringLiteral("error"), texto);
}

void ReprodutorMpv::avisar(const QString& metodo, const QVariant& argumentos)
{
    anfitriaoTv::avisarPrograma(m_canal, metodo, argumentos);
}

} // namespace telvio
