#pragma once

// The scripted back-end of the stand-in TV host: the same channels and view
// surface as the libmpv one, with answers the test sets. It installs itself
// as the host while it lives. It shows the faults of its settings as the
// libmpv one does, against the media the test says a direct address holds;
// the server's HLS is always H.264 and AAC at 1080p.

#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/MethodChannel.h"

#include "core/async/Relogio.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio::testes {

struct ChamadaRegistrada {
    QString canal;
    QString metodo;
    QVariant argumentos;
    // On the process clock.
    qint64 emMs = 0;
};

// What an address holds, for the faults that depend on it.
struct MidiaRoteirizada {
    QString codecVideo = QStringLiteral("h264");
    int largura = 1920;
    int altura = 1080;
    QString codecAudio = QStringLiteral("aac");
};

class AnfitriaoRoteirizado {
public:
    explicit AnfitriaoRoteirizado(ConfiguracaoAnfitriao configuracao = {});
    ~AnfitriaoRoteirizado();
    AnfitriaoRoteirizado(const AnfitriaoRoteirizado&) = delete;
    AnfitriaoRoteirizado& operator=(const AnfitriaoRoteirizado&) = delete;

    // What a native view does when it is created and destroyed.
    int abrirVista(const ParametrosVista& parametros = {QStringLiteral("auto"), QStringLiteral("auto"),
                                                       QStringLiteral("auto"), QStringLiteral("hybrid")});
    void fecharVista(int id);
    ParametrosVista parametros(int id) const;
    // The views created, in order, and when (on the process clock).
    QList<int> vistas() const { return m_vistas; }
    qint64 criadaEmMs(int id) const;
    // What every direct address and downloaded file holds from now on.
    void definirMidia(const MidiaRoteirizada& midia) { m_midia = midia; }

    // The reply of `metodo` on view `id` from now on ("state", "tracks",
    // "videoInfo", or any other); a method without one answers null.
    void responder(int id, const QString& metodo, const QVariant& resposta);
    // `metodo` fails with `erro` from now on; none answers again.
    void falhar(int id, const QString& metodo, std::optional<PlatformError> erro);
    // Whether "open" is followed by "primeiroQuadro" (once per view, not in
    // the modes the settings mark as showing no picture). On by default.
    void definirQuadro(int id, bool mostra);

    // A call from the native side to the program, with the program's answer.
    QCoro::Task<QVariant> chamar(int id, QString metodo, QVariant argumentos = {});

    // Every call the program made, in order.
    QList<ChamadaRegistrada> chamadas() const { return m_chamadas; }
    QList<ChamadaRegistrada> chamadasDe(int id) const;
    void limparChamadas() { m_chamadas.clear(); }

private:
    class Vista;
    struct Roteiro {
        ParametrosVista parametros;
        QMap<QString, QVariant> respostas;
        std::map<QString, PlatformError> falhas;
        bool quadro = true;
        bool quadroEnviado = false;
        qint64 criadaEmMs = 0;
        qint64 abertaEmMs = 0;
        std::unique_ptr<Alarme> falhaIo;
    };
    QVariant atender(int id, const QString& metodo, const QVariant& argumentos);
    // "open" as the device takes it: the faults its settings and the media give.
    void abrirComFalhas(int id, Roteiro& r, const QString& url);

    ConfiguracaoAnfitriao m_configuracao;
    MidiaRoteirizada m_midia;
    QList<int> m_vistas;
    std::map<int, Roteiro> m_roteiros;
    QList<ChamadaRegistrada> m_chamadas;
};

} // namespace telvio::testes
