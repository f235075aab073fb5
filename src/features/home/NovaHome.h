#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/backend/Perfil.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class HomeScreenState;

// The profile a menu shows: the chosen one, else the main one, else none.
std::optional<Perfil> perfilDoMenu(const std::optional<QString>& escolhido, const QList<Perfil>& perfis);

// The desktop home's own state: the profile of its side menu and the
// "more" menu of that entry, opened through the `navegacao` its view hands it
// (`navegacao: Pagina.navegacao`).
class NovaHomeState : public EstadoTela, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(telvio::HomeScreenState* home MEMBER m_home)
    Q_PROPERTY(bool temPerfil READ temPerfil NOTIFY mudou)
    Q_PROPERTY(QString nomePerfil READ nomePerfil NOTIFY mudou)
    Q_PROPERTY(int avatarPerfil READ avatarPerfil NOTIFY mudou)
public:
    using EstadoTela::EstadoTela;

    bool temPerfil() const { return m_perfil.has_value(); }
    QString nomePerfil() const { return m_perfil ? m_perfil->nome : QString(); }
    int avatarPerfil() const { return m_perfil ? m_perfil->avatar : 0; }

    Q_INVOKABLE void menuMais();
    QCoro::Task<void> abrirMenuMais();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void mudou();

private:
    QCoro::Task<void> carregarPerfil();

    QPointer<HomeScreenState> m_home;
    std::optional<Perfil> m_perfil;
};

} // namespace telvio
