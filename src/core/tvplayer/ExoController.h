#pragma once

#include "core/tvplayer/ExoTipos.h"
#include "platform/tvhost/MethodChannel.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The program's side of one native player view: the calls the TV player
// makes on the view's channel, and the calls the native side makes back,
// turned into signals. One per view; a new view gets a new controller.
//
// The signals are the bridge's streams. An event is delivered in a later
// event-loop turn than the native call that raised it, and one raised while
// nothing is connected is dropped, never kept for a later listener. After
// `dispose` nothing is delivered.
class ExoController : public QObject {
    Q_OBJECT
public:
    explicit ExoController(int viewId, QObject* parent = nullptr);
    ~ExoController() override;

    const QString& canal() const { return m_canal.name(); }
    // The view has shown its first video frame; never goes back to false.
    bool primeiroQuadro() const { return m_primeiroQuadro; }

    // Replaces the current media; no start plays from the beginning.
    QCoro::Task<void> open(QString url, std::optional<std::chrono::microseconds> inicio = std::nullopt);
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> seekTo(std::chrono::microseconds posicao);
    QCoro::Task<void> setSpeed(double velocidade);
    // "original", "zoom" or "esticar".
    QCoro::Task<void> setResizeMode(QString modo);
    QCoro::Task<void> setAudio(int group);
    // -1 turns subtitles off.
    QCoro::Task<void> setSubtitle(int group);
    QCoro::Task<void> setSubtitleStyle(double escala, QColor cor);
    // "codec", "width", "height", "fps" as the native side knows them; empty
    // before anything is loaded.
    QCoro::Task<QVariantMap> videoInfo();
    QCoro::Task<ExoTracks> tracks();
    QCoro::Task<ExoState> state();

    // Closes the streams. Sends nothing: the native player stops when its view goes.
    void dispose();

signals:
    // The native player's error text, which carries its error-code name.
    void errors(const QString& erro);
    // The video exceeds the device: its "codec", "width" and "height".
    void videoNaoSuportado(const QVariantMap& video);
    // The audio codec the device cannot play.
    void audioNaoSuportado(const QString& codec);

private:
    QVariant responder(const QString& metodo, const QVariant& argumentos);
    template <typename Sinal, typename Valor>
    void entregar(Sinal sinal, Valor valor);
    QCoro::Task<void> chamar(QString metodo, QVariant argumentos = {});

    MethodChannel m_canal;
    bool m_primeiroQuadro = false;
    bool m_fechado = false;
};

// The text form the bridge gives a native call's argument: "null", "true",
// the number, the text itself, lists and maps written out.
QString textoDoValor(const QVariant& valor);

} // namespace telvio
