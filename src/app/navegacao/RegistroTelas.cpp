#include "app/navegacao/RegistroTelas.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QUrl>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcRegistro, "telvio.telas")

// The one place that knows where the registry's components are written: in
// the top module (Telvio.App), which links every area, since the shell may
// import none. The file is read at run time; the shell does not link it.
const char* const enderecoTelas = "qrc:/Telvio/App/Telas.qml";

} // namespace

RegistroTelas::RegistroTelas(QQmlEngine& engine) : QObject(&engine)
{
    QQmlComponent componente(&engine, QUrl(QString::fromLatin1(enderecoTelas)), QQmlComponent::PreferSynchronous);
    m_telas = componente.create();
    if (!m_telas) {
        qCCritical(lcRegistro).noquote() << "the screen registry did not build:" << componente.errorString();
        return;
    }
    m_telas->setParent(this);
    QQmlEngine::setObjectOwnership(m_telas, QQmlEngine::CppOwnership);
}

RegistroTelas& RegistroTelas::de(QQmlEngine& engine)
{
    if (auto* proprio = engine.findChild<RegistroTelas*>(QString(), Qt::FindDirectChildrenOnly))
        return *proprio;
    return *new RegistroTelas(engine);
}

RegistroTelas* RegistroTelas::create(QQmlEngine* engine, QJSEngine*)
{
    RegistroTelas& registro = de(*engine);
    // The engine's child, not the engine's garbage.
    QQmlEngine::setObjectOwnership(&registro, QQmlEngine::CppOwnership);
    return &registro;
}

QQmlComponent* RegistroTelas::componente(const QString& nome) const
{
    QQmlComponent* achado = nullptr;
    if (m_telas && !nome.isEmpty())
        achado = qobject_cast<QQmlComponent*>(m_telas->property(nome.toUtf8().constData()).value<QObject*>());
    if (!achado)
        qCWarning(lcRegistro) << "no screen named" << nome;
    return achado;
}

} // namespace telvio
