#pragma once

#include "motor/NucleoMpv.h"
#include "motor/OpcoesMpv.h"

#include "core/async/Promessa.h"

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <map>
#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

namespace telvio {

// An operation reached an engine that has been disposed (or never had libmpv).
class MotorEncerrado : public std::logic_error {
public:
    MotorEncerrado() : std::logic_error("the libmpv engine is not available") {}
};

// One player's libmpv instance: the fixed option set, property reports turned
// into signals on the UI thread, the start position applied while a file loads,
// and the few commands the player needs. One per player page; never shared.
class MotorMpv : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool disponivel READ disponivel NOTIFY descartado)
    Q_PROPERTY(double posicao READ posicao NOTIFY posicaoMudou)
    Q_PROPERTY(double duracao READ duracao NOTIFY duracaoMudou)
    Q_PROPERTY(bool pausado READ pausado NOTIFY pausadoMudou)
    Q_PROPERTY(bool tocando READ tocando NOTIFY tocandoMudou)
    Q_PROPERTY(bool bufferizando READ bufferizando NOTIFY bufferizandoMudou)
    Q_PROPERTY(double volume READ volume NOTIFY volumeMudou)
    Q_PROPERTY(double velocidade READ velocidade NOTIFY velocidadeMudou)
    Q_PROPERTY(bool fimAlcancado READ fimAlcancado NOTIFY fimAlcancadoMudou)
    Q_PROPERTY(QString textoLegenda READ textoLegenda NOTIFY textoLegendaMudou)
    Q_PROPERTY(QString textoLegendaSecundaria READ textoLegendaSecundaria NOTIFY textoLegendaSecundariaMudou)
    Q_PROPERTY(QVariantList faixas READ faixas NOTIFY faixasMudaram)
    Q_PROPERTY(QString erro READ erro NOTIFY erroMudou)

public:
    explicit MotorMpv(QObject* parent = nullptr);
    // With another option table; the tests use it to pass an option libmpv lacks.
    MotorMpv(const QList<OpcaoMpv>& opcoes, QObject* parent);
    ~MotorMpv() override;

    // The option names this libmpv refused (logged and skipped).
    QStringList opcoesIgnoradas() const { return m_ignoradas; }

    bool disponivel() const { return m_nucleo != nullptr; }
    double posicao() const { return m_posicao; }
    double duracao() const { return m_duracao; }
    bool pausado() const { return m_pausado; }
    bool tocando() const { return !m_pausado && !m_fim; }
    bool bufferizando() const { return m_bufferizando; }
    double volume() const { return m_volume; }
    double velocidade() const { return m_velocidade; }
    bool fimAlcancado() const { return m_fim; }
    QString textoLegenda() const { return m_legenda; }
    QString textoLegendaSecundaria() const { return m_legendaSecundaria; }
    QVariantList faixas() const { return m_faixas; }
    // The reason of the last failed load; empty while nothing failed.
    QString erro() const { return m_erro; }
    // libmpv's error code (MPV_ERROR_*) of the last failed load; 0 while nothing failed.
    int codigoErro() const { return m_codigoErro; }
    // The last reported value of an observed property, by its libmpv name.
    Q_INVOKABLE QVariant valor(const QString& propriedade) const { return m_valores.value(propriedade); }

    // Opens an address (a network stream or a local file path) as the only
    // entry and plays it from `inicioSegundos`, or from the start. When a video
    // surface is attaching, waits for its render context first.
    QCoro::Task<void> abrir(QString endereco, std::optional<double> inicioSegundos = std::nullopt);
    void tocar();
    void pausar();
    void alternarPausa();
    void buscar(double segundos);
    void definirVolume(double volume);
    void definirVelocidade(double velocidade);
    void selecionarAudio(const QString& id);
    // `id` "no" turns subtitles off.
    void selecionarLegenda(const QString& id);
    // A subtitle file beside the open stream, added to its tracks and shown
    // (libmpv's "sub-add"); once the stream has loaded. The address may carry
    // a token: it is never logged.
    void adicionarLegenda(const QString& endereco, const QString& titulo, const std::optional<QString>& idioma);
    // Property set as text; false when libmpv refuses it.
    bool definirPropriedade(const QString& nome, const QString& valor);
    // Property read as text; nothing when libmpv has no value. "track-list"
    // reads as a JSON array.
    std::optional<QString> lerPropriedade(const QString& nome);
    // The same without waiting on the core, which may be busy decoding: the
    // answer arrives with the engine's events. Nothing once disposed.
    QCoro::Task<std::optional<QString>> lerPropriedadeSemBloquear(QString nome);
    QJsonArray lerListaFaixas();
    // Stops playback and lets the core go; later operations throw MotorEncerrado.
    Q_INVOKABLE void descartar();

    // The video surface's side (VideoMpv).
    std::shared_ptr<NucleoMpv> nucleo() const { return m_nucleo; }
    void superficieAnexada();
    void superficiePronta(const NucleoMpv* nucleo, bool ok, const QString& motivo);
    void superficieRemovida();

signals:
    void posicaoMudou(double posicao);
    void duracaoMudou(double duracao);
    void pausadoMudou(bool pausado);
    void tocandoMudou(bool tocando);
    void bufferizandoMudou(bool bufferizando);
    void volumeMudou(double volume);
    void velocidadeMudou(double velocidade);
    void fimAlcancadoMudou(bool fim);
    void textoLegendaMudou(const QString& texto);
    void textoLegendaSecundariaMudou(const QString& texto);
    void faixasMudaram(const QVariantList& faixas);
    void propriedadeMudou(const QString& nome, const QVariant& valor);
    void erroMudou(const QString& erro);
    // The file opened and its tracks are known.
    void arquivoCarregado();
    // "eof-reached" turned true: the video played to its end.
    void fimDoArquivo();
    // The file could not be opened or its playback broke off. "eof-reached"
    // stays false in that case, so this is the only report of it.
    void falhou(const QString& motivo);
    // Playback (re)started after a load or a seek.
    void reproducaoReiniciada();
    // One line of libmpv's log, with the module that wrote it ("vd", "ad", "ffmpeg").
    void mensagemDoMotor(const QString& modulo, const QString& texto);
    // The video surface could not attach (no render context, no H.264
    // decoder): nothing would be drawn, so nothing is opened.
    void videoIndisponivel(const QString& motivo);
    void descartado();

private:
    struct Espera;
    struct AguardarSuperficie;

    void iniciar(const QList<OpcaoMpv>& opcoes);
    static void aoAcordar(void* contexto);
    Q_INVOKABLE void drenarEventos();
    void tratarPropriedade(quint64 id, const mpv_event_property& p);
    void tratarGancho(const mpv_event_hook& gancho);
    void confiarCertificadoLocal(const FuncoesMpv& f, mpv_handle* h);
    void tratarFimDeArquivo(const mpv_event_end_file& fim);
    void definirErro(const QString& erro);
    void liberarEsperas();
    void tratarLeitura(quint64 id, const mpv_event_property& p, int erro);
    void soltarLeituras();
    const NucleoMpv& exigir() const;
    int comando(std::initializer_list<QByteArray> partes);
    int definir(const char* nome, const QByteArray& valor);

    std::shared_ptr<NucleoMpv> m_nucleo;
    std::shared_ptr<Espera> m_espera;
    QStringList m_ignoradas;
    std::atomic_bool m_acordado{false};
    bool m_superficiePendente = false;
    // Why the last attached surface cannot draw; empty while it can.
    QString m_falhaVideo;
    std::optional<double> m_inicio;

    double m_posicao = 0;
    double m_duracao = 0;
    bool m_pausado = true;
    bool m_bufferizando = false;
    double m_volume = 100;
    double m_velocidade = 1;
    bool m_fim = false;
    QString m_legenda;
    QString m_legendaSecundaria;
    QVariantList m_faixas;
    QString m_erro;
    int m_codigoErro = 0;
    QVariantMap m_valores;
    // Reads in flight, by the id libmpv echoes back.
    std::map<quint64, Promessa<std::optional<QString>>> m_leituras;
    quint64 m_proximaLeitura = 1;
};

} // namespace telvio
