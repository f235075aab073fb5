/*
 * Plays the TV side of the player from a script. The constructor installs a factory that gives
 * each opened view a Vista, and every call a Vista receives goes to atender(), which logs it and
 * then throws the scripted failure or returns the scripted answer. An "open" also passes through
 * abrirComFalhas(), which sends the view's events according to the configuration and the media.
 * The state of each view sits in m_roteiros under its id, and all times come from relogio().
 */
#include "support/AnfitriaoRoteirizado.h"

#include "platform/tvhost/mpv/ErrosMpvTv.h"

#include <QUrl>

namespace telvio::testes {
namespace {

// The host's error text, as the libmpv back-end writes it.
QString erroRoteirizado(const char* codigo, const QString& mensagem)
{
    return QString::fromLatin1(codigo) + QStringLiteral(": ") + mensagem;
}

QVariant inteiroDoCanal(qint64 n)
{
    // Fixes the stored type at 64 bits, whatever integer the caller passes.
    return QVariant::fromValue<qint64>(n);
}

} // namespace

// Holds a bare pointer to the host and touches its map on destruction, so no view may outlive the
// host.
class AnfitriaoRoteirizado::Vista : public ReprodutorNativo {
public:
    Vista(AnfitriaoRoteirizado* dono, int id) : m_dono(dono), m_id(id) {}
    // The view's player stops with it: no late fault from a view that is gone.
    ~Vista() override { m_dono->m_roteiros[m_id].falhaIo.reset(); }
    QVariant responder(const QString& metodo, const QVariant& argumentos) override
    {
        return m_dono->atender(m_id, metodo, argumentos);
    }

private:
    AnfitriaoRoteirizado* m_dono;
    int m_id;
};

AnfitriaoRoteirizado::AnfitriaoRoteirizado(ConfiguracaoAnfitriao configuracao) : m_configuracao(configuracao)
{
    // m_configuracao took its copy before this move. Indexing by id keeps answers and failures
    // scripted before the view opened; only its parameters and creation time are overwritten.
    anfitriaoTv::instalar(std::move(configuracao), [this](int id, const QString&, const ParametrosVista& parametros) {
        Roteiro& r = m_roteiros[id];
        r.parametros = parametros;
        r.criadaEmMs = relogio().agoraMs();
        m_vistas << id;
        return std::make_unique<Vista>(this, id);
    });
}

AnfitriaoRoteirizado::~AnfitriaoRoteirizado()
{
    anfitriaoTv::desinstalar();
}

int AnfitriaoRoteirizado::abrirVista(const ParametrosVista& parametros)
{
    return anfitriaoTv::abrirVista(parametros);
}

void AnfitriaoRoteirizado::fecharVista(int id)
{
    anfitriaoTv::fecharVista(id);
}

ParametrosVista AnfitriaoRoteirizado::parametros(int id) const
{
    const auto achado = m_roteiros.find(id);
    return achado == m_roteiros.end() ? ParametrosVista{} : achado->second.parametros;
}

void AnfitriaoRoteirizado::responder(int id, const QString& metodo, const QVariant& resposta)
{
    m_roteiros[id].respostas.insert(metodo, resposta);
}

void AnfitriaoRoteirizado::falhar(int id, const QString& metodo, std::optional<PlatformError> erro)
{
    auto& falhas = m_roteiros[id].falhas;
    // Erased first because emplace leaves an existing entry as it is; with no error given, this
    // alone lifts the failure.
    falhas.erase(metodo);
    if (erro)
        falhas.emplace(metodo, *erro);
}

void AnfitriaoRoteirizado::definirQuadro(int id, bool mostra)
{
    m_roteiros[id].quadro = mostra;
}

QCoro::Task<QVariant> AnfitriaoRoteirizado::chamar(int id, QString metodo, QVariant argumentos)
{
    return MethodChannel::chamarPrograma(anfitriaoTv::canalDaVista(id), std::move(metodo), std::move(argumentos));
}

qint64 AnfitriaoRoteirizado::criadaEmMs(int id) const
{
    const auto achado = m_roteiros.find(id);
    return achado == m_roteiros.end() ? -1 : achado->second.criadaEmMs;
}

QList<ChamadaRegistrada> AnfitriaoRoteirizado::chamadasDe(int id) const
{
    const QString canal = anfitriaoTv::canalDaVista(id);
    QList<ChamadaRegistrada> delas;
    for (const ChamadaRegistrada& c : m_chamadas) {
        if (c.canal == canal)
            delas << c;
    }
    return delas;
}

QVariant AnfitriaoRoteirizado::atender(int id, const QString& metodo, const QVariant& argumentos)
{
    // Logged before the failure check, so a call that throws still appears in chamadasDe().
    m_chamadas << ChamadaRegistrada{anfitriaoTv::canalDaVista(id), metodo, argumentos, relogio().agoraMs()};
    Roteiro& r = m_roteiros[id];
    // The failure stays until falhar() clears it. A failing "open" stops here and sends no events.
    if (const auto falha = r.falhas.find(metodo); falha != r.falhas.end())
        throw falha->second;
    if (metodo == QLatin1String("open"))
        abrirComFalhas(id, r, argumentos.toMap().value(QStringLiteral("url")).toString());
    // Counted from the latest open: with 500 ms held, tracks asked at 499 ms come back empty and
    // at 500 ms as scripted.
    if (metodo == QLatin1String("tracks") && m_configuracao.faixasRetidas.count() > 0
        && relogio().agoraMs() - r.abertaEmMs < m_configuracao.faixasRetidas.count())
        return QVariantMap{{QStringLiteral("audio"), QVariantList()}, {QStringLiteral("subtitle"), QVariantList()}};
    return r.respostas.value(metodo);
}

void AnfitriaoRoteirizado::abrirComFalhas(int id, Roteiro& r, const QString& url)
{
    const QString canal = anfitriaoTv::canalDaVista(id);
    r.abertaEmMs = relogio().agoraMs();
    // Reopening drops the pending connection fault of the previous open, even when the new one is
    // refused just below.
    r.falhaIo.reset();
    if (m_configuracao.recusaDecodificar(url)) {
        anfitriaoTv::avisarPrograma(canal, QStringLiteral("error"),
                                    erroRoteirizado(kErroDecodificador, QStringLiteral("decoder failure simulated by the host")));
        return;
    }
    // Sent once per view: a second open on the same view does not repeat it.
    if (r.quadro && !r.quadroEnviado && !m_configuracao.semImagem(r.parametros.modo, r.parametros.embutimento)) {
        r.quadroEnviado = true;
        anfitriaoTv::avisarPrograma(canal, QStringLiteral("primeiroQuadro"));
    }
    // Only the path counts, so "a.m3u8?x=1" is still a converted stream and takes the default
    // media instead of m_midia.
    const bool convertida = QUrl(url).path().endsWith(QLatin1String(".m3u8"));
    const MidiaRoteirizada midia = convertida ? MidiaRoteirizada{} : m_midia;
    // No list accepts every codec, while an empty list refuses them all. The height limit is
    // inclusive: with 1080, a height of 1080 passes and 1081 does not.
    const bool codecRecusado = m_configuracao.codecsVideo && !m_configuracao.codecsVideo->contains(midia.codecVideo);
    const bool altaDemais = m_configuracao.alturaMaxima && midia.altura > *m_configuracao.alturaMaxima;
    if (codecRecusado || altaDemais)
        anfitriaoTv::avisarPrograma(canal, QStringLiteral("videoNaoSuportado"),
                                    QVariantMap{{QStringLiteral("codec"), midia.codecVideo},
                                                {QStringLiteral("width"), inteiroDoCanal(midia.largura)},
                                                {QStringLiteral("height"), inteiroDoCanal(midia.altura)}});
    if (m_configuracao.codecsAudioNaoSuportados.contains(midia.codecAudio))
        anfitriaoTv::avisarPrograma(canal, QStringLiteral("audioNaoSuportado"), midia.codecAudio);
    if (m_configuracao.recusaPassagem(r.parametros.audio, midia.codecAudio))
        anfitriaoTv::avisarPrograma(
            canal, QStringLiteral("error"),
            erroRoteirizado(kErroAudio, QStringLiteral("passthrough of %1 failed").arg(midia.codecAudio)));
    if (m_configuracao.falhaIoApos) {
        r.falhaIo = relogio().criarAlarme();
        // The alarm is its own context and the channel name is captured by value, so resetting
        // falhaIo is enough to cancel the fault.
        QObject::connect(r.falhaIo.get(), &Alarme::disparou, r.falhaIo.get(), [canal] {
            anfitriaoTv::avisarPrograma(canal, QStringLiteral("error"),
                                        erroRoteirizado(kErroRede, QStringLiteral("connection lost (simulated by the host)")));
        });
        r.falhaIo->iniciar(*m_configuracao.falhaIoApos, false);
    }
}

} // namespace telvio::testes
