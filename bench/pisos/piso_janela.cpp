// The start-up floor: a bare Qt Quick window of the program's desktop size
// and page colour, on OpenGL as the program's is; with --mpv it first loads
// libmpv the way the program does before its first view (the library and its
// entry points, no core). Its first frame is logged by Qt's render loop with
// "qt.scenegraph.time.renderloop.debug=true", as the program's is.

#include <QGuiApplication>
#include <QLibrary>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstring>

int main(int argc, char* argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QLibrary mpv(QStringLiteral("libmpv.so.2"));
    if (argc > 1 && std::strcmp(argv[1], "--mpv") == 0) {
        if (!mpv.load() || !mpv.resolve("mpv_create") || !mpv.resolve("mpv_render_context_create"))
            qWarning("libmpv not loaded: %s", qPrintable(mpv.errorString()));
    }
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window { visible: true; width: 1280; height: 720; color: \"#07070C\"; title: \"Piso\" }");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
