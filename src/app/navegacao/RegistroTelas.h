#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace telvio {

// The page component of every screen and dialog, by its name, from one QML
// file that names each one's type: the program and its tests make pages the
// same way, and no C++ code names a QML file's address. A component is made
// the first time its name is asked for, so start-up loads only the views the
// first frame shows; once made it is that name's for the engine's life.
class RegistroTelas : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The registry of `engine`, made on first use.
    static RegistroTelas& de(QQmlEngine& engine);
    static RegistroTelas* create(QQmlEngine* engine, QJSEngine*);

    // Null, with a warning, when there is no screen of that name or its
    // component is gone.
    Q_INVOKABLE QQmlComponent* componente(const QString& nome);

private:
    explicit RegistroTelas(QQmlEngine& engine);

    QQmlComponent* construir(const QString& nome, const QString& tipo);

    QQmlEngine& m_engine;
    QPointer<QObject> m_telas;
    QHash<QString, QPointer<QQmlComponent>> m_componentes;
};

} // namespace telvio
