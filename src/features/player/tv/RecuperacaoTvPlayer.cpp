#include "features/player/tv/RecuperacaoTvPlayer.h"
#include "features/player/tv/TvPlayerScreenState.h"

#include "app/avisos/HostAvisos.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Segredos.h"
#include "core/backend/TelvioApi.h"
#include "core/settings/AppSettings.h"

#include <QLoggingCategory>

namespace telvio {

namespace {
Q_LOGGING_CATEGORY(logTvRecuperacao, "telvio.player.tv.recuperacao")

using std::chrono::microseconds;

// The render mode to try when this one shows no picture; none when there is
// nothing left to try.
std::optional<QString> modoSeguinte(const std::optional<QString>& modo)
{
    if (modo == QStringLiteral("auto"))
        return QStringLiteral("textura");
    if (modo == QStringLiteral("textura"))
        return QStringLiteral("classico");
    return std::nullopt;
}

// The conversion's report names what the device refused; an error text only
// says what failed, not the picture's size.
QVariantMap semTamanho(const QString& codec)
{
    return {{QStringLiteral("codec"), codec}, {QStringLiteral("width"), QStringLiteral("?")},
            {QStringLiteral("height"), QStringLiteral("?")}};
}

// What the server's conversion delivers whatever the source.
constexpr int alturaConvertida = 1080;
constexpr int bitsConvertidos = 8000000;
} // namespace

void RecuperacaoTvPlayer::aoVideoSemSuporte(const QVariantMap& video)
{
    formatoSemSuporte(video, video.value(QStringLiteral("codec")).toString() + QLatin1Char(' ')
                                 + video.value(QStringLiteral("width")).toString() + QLatin1Char('x')
                                 + video.value(QStringLiteral("height")).toString());
}

void RecuperacaoTvPlayer::aoAudioSemSuporte(const QString& codec)
{
    const QString audio = QStringLiteral("áudio ") + codec;
    formatoSemSuporte(semTamanho(audio), audio);
}

RecuperacaoTvPlayer::RecuperacaoTvPlayer(TvPlayerScreenState& tela) : QObject(&tela), m_tela(tela) {}

RecuperacaoTvPlayer::~RecuperacaoTvPlayer() = default;

void RecuperacaoTvPlayer::encerrar()
{
    m_quadroTimer.reset();
    m_reaberturas.clear();
}

void RecuperacaoTvPlayer::aoTocar()
{
    m_reabrindo = false;
    m_semFluxo = false;
}

void RecuperacaoTvPlayer::relatarRecuperacao(const QString& texto) const
{
    // The report masks what it sends; the log line is masked here.
    qCInfo(logTvRecuperacao).noquote() << mascararSegredos(texto);
    semEsperar(TelvioApi::reportarErro(texto, {}, QStringLiteral("player-tv")));
}

void RecuperacaoTvPlayer::avisarRecuperacao(const QString& texto) const
{
    // A native text may carry the address it failed on, key and all.
    HostAvisos::instancia().mostrar(mascararSegredos(texto), HostAvisos::duracaoPadrao);
}

void RecuperacaoTvPlayer::vigiarPrimeiroQuadro(int geracao)
{
    if (m_quadroTimer)
        m_quadroTimer->parar();
    if (!modoSeguinte(m_tela.m_modo) || m_tela.m_args.filePath || !m_tela.daVista(geracao))
        return;
    // One alarm for the page's life: the watchdog re-arms it from its own
    // signal, where replacing it would destroy the sender mid-emission.
    if (!m_quadroTimer) {
        m_quadroTimer = relogio().criarAlarme();
        connect(m_quadroTimer.get(), &Alarme::disparou, this, &RecuperacaoTvPlayer::aoFimDaEsperaDoQuadro);
    }
    m_quadroGeracao = geracao;
    m_quadroExo = m_tela.m_exo.get();
    m_quadroTimer->iniciar(esperaPrimeiroQuadro, false);
}

void RecuperacaoTvPlayer::aoFimDaEsperaDoQuadro()
{
    // A watchdog of a replaced view says nothing of the current one.
    if (!m_tela.daVista(m_quadroGeracao) || m_quadroExo != m_tela.m_exo.get())
        return;
    if (m_tela.m_exo->primeiroQuadro() || m_convertido)
        return;
    const std::optional<QString> proximo = modoSeguinte(m_tela.m_modo);
    if (!proximo)
        return;
    // A paused video draws nothing new: no picture says nothing yet.
    if (!m_tela.m_estado.playing) {
        vigiarPrimeiroQuadro(m_quadroGeracao);
        return;
    }
    relatarRecuperacao(QStringLiteral("Sem imagem no modo ") + *m_tela.m_modo + QStringLiteral(" — trocando para ") + *proximo);
    // Later playbacks start in the mode that worked.
    AppSettings::setVideoRender(*proximo);
    if (!m_tela.mostrada())
        return;
    avisarRecuperacao(QStringLiteral("Ajustando o vídeo para este aparelho…"));
    m_tela.recriarVista(*proximo, m_tela.m_audioSaida, m_tela.m_estado.position);
}

void RecuperacaoTvPlayer::formatoSemSuporte(const QVariantMap& video, const QString& descricao)
{
    // A downloaded file has no server to convert it: the user hears of it as
    // of a file the decoder refuses.
    if (m_tela.m_args.filePath)
        tratarErro(QStringLiteral("ERROR_CODE_DECODING_FORMAT_UNSUPPORTED: ") + descricao);
    else
        converterNoServidor(m_tela.m_geracao, video);
}

RecuperacaoTvPlayer::Remedio RecuperacaoTvPlayer::remedioPara(const QString& texto, const Situacao& situacao)
{
    if (texto.contains(QLatin1String("AUDIO_TRACK")) && situacao.transmitindo)
        return situacao.saidaPcm ? Remedio::Converter : Remedio::SaidaPcm;
    if (texto.contains(QLatin1String("DECOD")) && !situacao.convertido)
        return Remedio::Converter;
    if (!texto.contains(QLatin1String("IO_")) || !situacao.transmitindo)
        return Remedio::Avisar;
    // The refused stream failing while the conversion's address is made:
    // the conversion replaces it anyway.
    if (situacao.convertido && !situacao.temEndereco)
        return Remedio::Ignorar;
    if (situacao.temEndereco && situacao.tentativasIo < tentativasIoMaximas)
        return Remedio::Reabrir;
    return Remedio::DesistirDaRede;
}

void RecuperacaoTvPlayer::tratarErro(const QString& texto)
{
    if (!m_tela.mostrada())
        return;
    // A player waiting over another one shows itself: the one below goes
    // before this error is dealt with.
    m_tela.ficarPronto();
    relatarRecuperacao(QStringLiteral("Erro de reprodução (TV): ") + texto);
    const int geracao = m_tela.m_geracao;
    const Situacao situacao{!m_tela.m_args.filePath, m_tela.m_audioSaida == QLatin1String("pcm"), m_convertido,
                            m_tela.m_url.has_value(), m_tentativasIo};
    switch (remedioPara(texto, situacao)) {
    case Remedio::SaidaPcm:
        trocarAudioParaPcm();
        return;
    case Remedio::Converter:
        // A downloaded file cannot be converted: the error is all there is to show.
        if (!converterNoServidor(geracao, semTamanho(texto)))
            avisarRecuperacao(prefixoErro + texto);
        return;
    case Remedio::Reabrir:
        ++m_tentativasIo;
        m_reabrindo = true;
        emit m_tela.leituraMudou();
        reabrirDepois(geracao, posicaoLidaOu(m_tela.m_posicaoAbertura), passoReabertura * m_tentativasIo);
        return;
    case Remedio::Ignorar:
        return;
    case Remedio::DesistirDaRede:
        // Nothing more is tried: the spinner goes, the time line stays.
        m_reabrindo = false;
        m_semFluxo = true;
        emit m_tela.leituraMudou();
        break;
    case Remedio::Avisar:
        break;
    }
    avisarRecuperacao(prefixoErro + texto);
}

void RecuperacaoTvPlayer::reabrirDepois(int geracao, std::optional<microseconds> posicao,
                                        std::chrono::milliseconds espera)
{
    ExoController* exo = m_tela.m_exo.get();
    auto& alarme = m_reaberturas.emplace_back(relogio().criarAlarme());
    connect(alarme.get(), &Alarme::disparou, this, [this, geracao, exo, posicao] {
        // The view may have been replaced meanwhile: its successor opened the
        // stream by itself.
        if (!m_tela.daVista(geracao) || m_tela.m_exo.get() != exo || !m_tela.m_url)
            return;
        qCInfo(logTvRecuperacao).noquote() << "reopening" << mascararSegredos(*m_tela.m_url);
        semEsperar(m_tela.abrirFluxo(geracao, *m_tela.m_url, posicao));
    });
    alarme->iniciar(espera, false);
}

bool RecuperacaoTvPlayer::converterNoServidor(int geracao, const QVariantMap& video)
{
    if (m_convertido || m_tela.m_args.filePath || !m_tela.daVista(geracao))
        return false;
    m_convertido = true;
    relatarRecuperacao(QStringLiteral("Aparelho não decodifica ") + video.value(QStringLiteral("codec")).toString()
                       + QLatin1Char(' ') + video.value(QStringLiteral("width")).toString() + QLatin1Char('x')
                       + video.value(QStringLiteral("height")).toString()
                       + QStringLiteral(" — convertendo no servidor"));
    m_tela.m_descricaoStream = QStringLiteral("Transcode 1080p (formato sem suporte aqui)");
    emit m_tela.mudou();
    avisarRecuperacao(QStringLiteral("Seu aparelho não reproduz este formato — convertendo no servidor…"));
    // No reading has told where the video is yet: it goes on from where this
    // view opened it, not from the beginning.
    const std::optional<microseconds> inicio = posicaoLidaOu(m_tela.m_posicaoAbertura);
    m_tela.m_metodo = JellyfinClient::MetodoReproducao::Transcode;
    // Until the conversion's address is made there is none to reopen: a
    // view made again meanwhile makes it itself, never the refused one.
    m_tela.m_url.reset();
    // Nor does what the host says of the refused stream describe what plays.
    ++m_tela.m_aberturas;
    m_tela.m_fluxoCarregando = true;
    m_tela.m_alturaConversao = alturaConvertida;
    m_tela.m_bitsConversao = bitsConvertidos;
    semEsperar(abrirConversao(geracao, inicio));
    return true;
}

QCoro::Task<void> RecuperacaoTvPlayer::abrirConversao(int geracao, std::optional<microseconds> inicio)
{
    auto vivo = guardar(this);
    auto pedido = m_tela.enderecoConvertido(m_tela.m_alturaConversao, m_tela.m_bitsConversao);
    const QString endereco = co_await std::move(pedido);
    if (!vivo || !m_tela.daVista(geracao))
        co_return;
    // A network retry reopens what plays now, not the address the device refused.
    m_tela.m_url = endereco;
    qCInfo(logTvRecuperacao).noquote() << "converting on the server:" << mascararSegredos(endereco);
    auto abertura = m_tela.abrirFluxo(geracao, endereco, inicio);
    co_await std::move(abertura);
}

void RecuperacaoTvPlayer::trocarAudioParaPcm()
{
    // Later playbacks start with the output that worked.
    AppSettings::setAudioSaida(QStringLiteral("pcm"));
    if (!m_tela.mostrada())
        return;
    avisarRecuperacao(QStringLiteral("Ajustando o áudio para este aparelho…"));
    m_tela.recriarVista(m_tela.m_modo.value_or(QStringLiteral("auto")), QStringLiteral("pcm"), posicaoLidaOu(std::nullopt));
}

std::optional<microseconds> RecuperacaoTvPlayer::posicaoLidaOu(std::optional<microseconds> seNao) const
{
    // Where the video last played: a stream being opened again reads its
    // loading 0 meanwhile, and a second failure then must not take the user
    // back to where the first opening started.
    if (m_tela.m_posicaoTocada && *m_tela.m_posicaoTocada > posicaoConfiavel)
        return m_tela.m_posicaoTocada;
    return seNao;
}

} // namespace telvio
