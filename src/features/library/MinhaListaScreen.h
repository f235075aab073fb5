#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The user's list (the media server's favourites) as a grid, with filters.
struct MinhaListaScreen {
    std::shared_ptr<JellyfinClient> client;

    static constexpr QStringView nomeTela = u"minhaListaScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// The favourites, reloaded on every catalogue change; the filter and the
// focused card survive reloads.
class MinhaListaScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant cliente READ cliente NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloItens* modelo READ modelo CONSTANT)
    Q_PROPERTY(bool carregado READ carregado NOTIFY mudou)
    Q_PROPERTY(bool falhou READ falhou NOTIFY mudou)
    Q_PROPERTY(int filtro READ filtro WRITE definirFiltro NOTIFY mudou)
    Q_PROPERTY(QString contagem READ contagem NOTIFY mudou)
    Q_PROPERTY(QString focadoId READ focadoId WRITE definirFocadoId NOTIFY mudou)
public:
    enum Filtro { Tudo, Filmes, Series };
    Q_ENUM(Filtro)
    static inline const QString mensagemFalha = QStringLiteral("Falha de conexão. Verifique sua internet.");

    explicit MinhaListaScreenState(QObject* parent = nullptr);

    void iniciar(MinhaListaScreen argumentos);

    QVariant cliente() const { return QVariant::fromValue(m_args.client); }
    ModeloItens* modelo() const { return m_modelo; }
    bool carregado() const { return m_itens.has_value(); }
    // No list came and the server could not be read.
    bool falhou() const { return !m_itens && m_falhou; }
    int filtro() const { return m_filtro; }
    void definirFiltro(int filtro);
    // "1 título", "0 títulos"; empty while nothing is loaded.
    QString contagem() const;
    QString focadoId() const { return m_focadoId; }
    void definirFocadoId(const QString& id);

    // Asks for the favourites again (also "TENTAR DE NOVO").
    Q_INVOKABLE void carregar();

signals:
    void mudou();

private:
    void aplicar();

    MinhaListaScreen m_args;
    ModeloItens* m_modelo;
    std::optional<QList<JfItem>> m_itens;
    int m_filtro = Tudo;
    QString m_focadoId;
    bool m_falhou = false;
    // Each load's number, and the newest one whose answer is shown.
    int m_geracao = 0;
    int m_mostrada = 0;
};

} // namespace telvio
