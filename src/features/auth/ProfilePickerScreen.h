#pragma once

#include "app/navegacao/EstadoTela.h"
#include "core/backend/Perfil.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The profile chooser: no arguments.
struct ProfilePickerScreen {
    static constexpr QStringView nomeTela = u"profilePickerScreen";

    QQuickItem* criar(const Navegacao& de) const;
};

// The account's profiles: entering one stores the choice and puts a fresh
// home screen in this route's place; in manage mode a profile is renamed or
// removed instead, and a new one can be added while there are fewer than
// five. Every change ends with a reload; a failed change is told in a notice
// and leaves the tiles as they were.
class ProfilePickerScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    // One map per profile: id, nome, avatar, principal, cor, inicial.
    Q_PROPERTY(QVariantList perfis READ perfisQml NOTIFY mudou)
    Q_PROPERTY(bool carregado READ carregado NOTIFY mudou)
    Q_PROPERTY(QString erro READ erro NOTIFY mudou)
    Q_PROPERTY(bool gerenciando READ gerenciando WRITE definirGerenciando NOTIFY mudou)
    Q_PROPERTY(bool podeAdicionar READ podeAdicionar NOTIFY mudou)
public:
    static constexpr int kMaximo = 5;

    explicit ProfilePickerScreenState(QObject* parent = nullptr);

    // Starts the first load; once.
    void iniciar(const ProfilePickerScreen& = {});

    QVariantList perfisQml() const;
    const std::optional<QList<Perfil>>& perfis() const { return m_perfis; }
    bool carregado() const { return m_perfis.has_value(); }
    QString erro() const { return m_erro; }
    bool gerenciando() const { return m_gerenciando; }
    void definirGerenciando(bool sim);
    bool podeAdicionar() const { return !m_perfis || m_perfis->size() < kMaximo; }
    // The avatar a new profile gets: the count listed (1 before any list), in twelve.
    int avatarNovo() const;

    Q_INVOKABLE void carregar();
    // The tile at `indice`: entered, or managed in manage mode.
    Q_INVOKABLE void selecionar(int indice);
    Q_INVOKABLE void adicionar();
    // Back: leaves manage mode; true when it did (the route stays).
    Q_INVOKABLE bool voltar();

signals:
    void mudou();

private:
    QCoro::Task<void> recarregar();
    QCoro::Task<void> entrar(Perfil perfil);
    QCoro::Task<void> criarPerfil();
    QCoro::Task<void> gerenciar(Perfil perfil);
    QCoro::Task<std::optional<QString>> pedirNome(QString titulo, QString inicial = {});
    // Awaits a change to the profiles, then reads them again; a failed change
    // is told in a notice and the tiles stay as they were.
    QCoro::Task<void> mudarERecarregar(QCoro::Task<void> mudanca);

    std::optional<QList<Perfil>> m_perfis;
    QString m_erro;
    bool m_gerenciando = false;
    bool m_iniciado = false;
};

} // namespace telvio
