#pragma once

#include <QMap>
#include <QString>
#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

class QGuiApplication;
class QQmlApplicationEngine;

namespace telvio {

// What start-up asks of the host and of the other subsystems; tests replace
// any of them.
struct DependenciasInicio {
    std::function<QCoro::Task<bool>()> detectarTv;
    std::function<QCoro::Task<QMap<QString, bool>>()> detectar4k;
    // The application's version text; an empty text or a failure leaves "?".
    std::function<QCoro::Task<QString>()> lerVersao;
    // Readies desktop playback before the first window, on the desktop only.
    // The entry hands the player's; start-up knows no feature.
    std::function<bool()> inicializarLibmpv;
    // On the desktop only, `esperaAposPrimeiroQuadro` after the root window
    // has drawn its first frame: what the first screens do not need (libmpv
    // itself). Loaded right after that frame, it ran beside the warm home's
    // first pictures and held them back by about as long as it took.
    std::function<void()> aposPrimeiroQuadro;
    static constexpr std::chrono::milliseconds esperaAposPrimeiroQuadro{1500};
    // On the TV only, right after the TV probe and before the 4K probe: the
    // host that plays and answers "capacidade4k". False when it cannot play.
    std::function<bool()> prepararAnfitriaoTv;
    // After the event loop has ended, before the program returns.
    std::function<void()> aoSair;
    // The API cache's trim, started without waiting.
    std::function<void()> limparApiCache;
    // Reads the stored secrets the first screens wait for; started first of
    // all. The root view is built once the read ends, or after
    // `esperaSegredos` at most, so the start gate finds the sign-in token in
    // memory instead of showing the logo while the keyring answers.
    std::function<QCoro::Task<void>()> lerSegredos;
    static constexpr std::chrono::milliseconds esperaSegredos{150};
    // The per-user folders: application data (image-cache index) and the
    // image disk cache.
    QString pastaDados;
    QString pastaCacheImagens;
    QString raiz = QStringLiteral("qrc:/Telvio/app/TelvioApp.qml");

    // The program's own, but for the features' hooks above.
    static DependenciasInicio padrao();
};

// Identity of the program in the host (names the application-data folder).
void definirIdentidade();

// The toolkit settings that must precede the first engine: style, locale,
// QCoro's QML types.
void prepararToolkit();

// The start-up steps from the TV probe to the root view, in order. Throws
// when the root view cannot be built.
QCoro::Task<void> iniciar(QQmlApplicationEngine& engine, DependenciasInicio dependencias);

// Runs the program in an application object that already exists; returns the exit code.
int executarAplicacao(QGuiApplication& app, DependenciasInicio dependencias);

} // namespace telvio
