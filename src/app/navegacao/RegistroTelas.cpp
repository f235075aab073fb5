#include "app/navegacao/RegistroTelas.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QUrl>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcRegistro, "telvio.telas")

// The one place that knows where the registry's names are written: in the
// top module (Telvio.App), which links every area, since the shell may
// import none. The file is read at run time; the shell does not link it.
const char* const enderecoTelas = "qrc:/Telvio/App/Telas.qml";

} // namespace

RegistroTelas::RegistroTelas(QQmlEngine& engine) : QObject(&engine), m_engine(engine)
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

QQmlComponent* RegistroTelas::componente(const QString& nome)
{
    QQmlComponent* achado = nullptr;
    if (const auto feito = m_componentes.constFind(nome); feito != m_componentes.constEnd()) {
        achado = feito->data();
    } else if (m_telas && !nome.isEmpty()) {
        const QVariant valor = m_telas->property(nome.toUtf8().constData());
        // A component set in the registry's place (a test's stand-in) is used as it is.
        achado = qobject_cast<QQmlComponent*>(valor.value<QObject*>());
        if (!achado && valor.metaType() == QMetaType::fromType<QString>())
            achado = construir(nome, valor.toString());
        m_componentes.insert(nome, achado);
    }
    if (!achado)
        qCWarning(lcRegistro) << "no screen named" << nome;
    return achado;
}

// `tipo` is the view's type qualified by its module, "Telvio.Player.PlayerScreen":
// the page is that type as it is, made from its module's compiled file.
QQmlComponent* RegistroTelas::construir(const QString& nome, const QString& tipo)
{
    const qsizetype ponto = tipo.lastIndexOf(QLatin1Char('.'));
    if (ponto <= 0) {
        qCCritical(lcRegistro) << "the screen" << nome << "names no module:" << tipo;
        return nullptr;
    }
    auto* componente = new QQmlComponent(&m_engine, this);
    QQmlEngine::setObjectOwnership(componente, QQmlEngine::CppOwnership);
    const QString texto = QStringLiteral("import %1\n%2 {}\n").arg(tipo.left(ponto), tipo.mid(ponto + 1));
    // An address of its own for each, beside the registry's file and named after the screen.
    const QUrl endereco = QUrl(QString::fromLatin1(enderecoTelas)).resolved(QUrl(QStringLiteral("telas/%1.qml").arg(nome)));
    componente->setData(texto.toUtf8(), endereco);
    if (!componente->isReady()) {
        qCCritical(lcRegistro).noquote() << "the screen" << nome << "did not build:" << componente->errorString();
        delete componente;
        return nullptr;
    }
    return componente;
}

} // namespace telvio
