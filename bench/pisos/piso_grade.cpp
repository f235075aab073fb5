// The home's floor: a Qt Quick window with nothing of ours that shows the
// pictures the program's home showed, as the same files, decoded at the same
// sizes, in a grid of the same geometry (side menu, a strip of backdrops,
// rows of poster cards in horizontal lists inside one vertical flickable), so
// that the wheel scrolls it as it scrolls the home. Memory and frame times
// measured on it are what Qt Quick itself pays for that drawing.
//
//     piso_grade <list> [--tv]
//
// where each line of <list> is "destaque <backdrop> <logo or ->" or
// "fileira <poster> <poster>...", with paths of local files. It logs
// "floor poster loaded" once for every poster decoded. With --tv, the same
// pictures at the TV home's geometry, moved through by the arrow keys.

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QVariantMap>

int main(int argc, char* argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QFile lista(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (!lista.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning("usage: piso_grade <list> [--tv]");
        return 1;
    }
    QVariantList destaques;
    QVariantList fileiras;
    const auto endereco = [](const QByteArray& caminho) {
        return caminho == "-" ? QString() : QUrl::fromLocalFile(QString::fromLocal8Bit(caminho)).toString();
    };
    for (const QByteArray& linha : lista.readAll().split('\n')) {
        const QList<QByteArray> partes = linha.simplified().split(' ');
        if (partes.first() == "destaque" && partes.size() == 3) {
            destaques << QVariantMap{{QStringLiteral("fundo"), endereco(partes[1])},
                                     {QStringLiteral("logo"), endereco(partes[2])}};
        } else if (partes.first() == "fileira") {
            QStringList cartazes;
            for (qsizetype i = 1; i < partes.size(); ++i)
                cartazes << endereco(partes[i]);
            fileiras << cartazes;
        }
    }
    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("destaques"), destaques}, {QStringLiteral("fileiras"), fileiras}});
    const bool tv = argc > 2 && QByteArray(argv[2]) == "--tv";
    engine.load(QUrl(tv ? QStringLiteral("qrc:/piso/PisoGradeTv.qml") : QStringLiteral("qrc:/piso/PisoGrade.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
