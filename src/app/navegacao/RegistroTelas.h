#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QString>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace telvio {

// The page component of every screen and dialog, by its name, built once per
// engine from one QML file: the program and its tests make pages the same
// way, and no C++ code names a QML file's address.
class RegistroTelas : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The registry of `engine`, made on first use.
    static RegistroTelas& de(QQmlEngine& engine);
    static RegistroTelas* create(QQmlEngine* engine, QJSEngine*);

    // Null, with a warning, when there is no screen of that name.
    Q_INVOKABLE QQmlComponent* componente(const QString& nome) const;

private:
    explicit RegistroTelas(QQmlEngine& engine);

    QPointer<QObject> m_telas;
};

} // namespace telvio
