#pragma once

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/EstadoTela.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "features/library/RegrasBiblioteca.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// One library view or collection of the media server as a grid of posters.
struct LibraryScreen {
    std::shared_ptr<JellyfinClient> client;
    // The library view or collection: its id is the parent of every query.
    JfItem item;

    static constexpr QStringView nomeTela = u"libraryScreen";

    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    QQuickItem* criar(const Navegacao& de) const;
};

// The grid's query (order, genre, year, 4K), its pages and its pickers. Every
// reload takes a new generation; answers of an older one are dropped.
class LibraryScreenState : public EstadoTela {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titulo READ titulo NOTIFY mudou)
    Q_PROPERTY(QString contagem READ contagem NOTIFY mudou)
    Q_PROPERTY(QVariant cliente READ cliente NOTIFY mudou)
    Q_PROPERTY(telvio::ModeloItens* modelo READ modelo CONSTANT)
    Q_PROPERTY(bool carregando READ carregando NOTIFY mudou)
    Q_PROPERTY(bool filtrando READ filtrando NOTIFY mudou)
    Q_PROPERTY(bool so4k READ so4k NOTIFY mudou)
    Q_PROPERTY(bool vazio READ vazio NOTIFY mudou)
    Q_PROPERTY(bool maisPorLer READ maisPorLer NOTIFY mudou)
    Q_PROPERTY(int geracao READ geracao NOTIFY mudou)
    Q_PROPERTY(QString rotuloGenero READ rotuloGenero NOTIFY mudou)
    Q_PROPERTY(QString rotuloAno READ rotuloAno NOTIFY mudou)
    Q_PROPERTY(QString rotuloOrdem READ rotuloOrdem NOTIFY mudou)
    Q_PROPERTY(bool temGenero READ temGenero NOTIFY mudou)
    Q_PROPERTY(bool temAno READ temAno NOTIFY mudou)
public:
    static inline const QString avisoGeneros = QStringLiteral("Não foi possível carregar os gêneros.");

    explicit LibraryScreenState(QObject* parent = nullptr);

    void iniciar(LibraryScreen argumentos);

    QString titulo() const { return m_args.item.name; }
    QString contagem() const;
    QVariant cliente() const { return QVariant::fromValue(m_args.client); }
    ModeloItens* modelo() const { return m_modelo; }
    bool carregando() const { return m_carregando; }
    bool filtrando() const { return m_genero || m_ano || m_so4k; }
    bool so4k() const { return m_so4k; }
    bool vazio() const { return m_modelo->vazio() && !m_carregando; }
    // Whether the grid may ask for the next page: not once a page failed or
    // came back empty, which would only be asked again and again.
    bool maisPorLer() const { return !m_parado && m_lidos < m_total; }
    int geracao() const { return m_geracao; }
    QString rotuloGenero() const;
    QString rotuloAno() const;
    // No default-built Ordem here: GCC 12 reads its empty optional as uninitialised at -O2.
    QString rotuloOrdem() const { return m_ordem >= 0 && m_ordem < m_ordens.size() ? m_ordens.at(m_ordem).rotulo : QString(); }
    bool temGenero() const { return m_genero.has_value(); }
    bool temAno() const { return m_ano.has_value(); }

    int total() const { return m_total; }
    int lidos() const { return m_lidos; }
    const std::optional<QString>& genero() const { return m_genero; }
    const std::optional<int>& ano() const { return m_ano; }
    int ordem() const { return m_ordem; }
    const QList<biblioteca::Ordem>& ordens() const { return m_ordens; }
    const std::optional<QList<int>>& anos() const { return m_anos; }
    const std::optional<QStringList>& generos() const { return m_generos; }

    // The next page, unless one is loading, everything has been read, or a
    // page failed or came back empty (until the next reload).
    Q_INVOKABLE void carregarMais();
    // From the first page again, for the current query.
    Q_INVOKABLE void recarregar();
    Q_INVOKABLE void limparFiltros();
    Q_INVOKABLE void alternar4k();
    Q_INVOKABLE void escolherOrdem();
    Q_INVOKABLE void escolherGenero();
    Q_INVOKABLE void escolherAno();
    Q_INVOKABLE void abrirBusca();
    Q_INVOKABLE void idioma();

signals:
    void mudou();
    // The view jumps its grid to the top.
    void voltarAoTopo();

private:
    QCoro::Task<void> carregar();
    QCoro::Task<void> ordemPedida();
    QCoro::Task<void> generoPedido();
    QCoro::Task<void> anoPedido();

    LibraryScreen m_args;
    ModeloItens* m_modelo;
    QList<biblioteca::Ordem> m_ordens;
    int m_total = 0;
    int m_lidos = 0;
    bool m_carregando = false;
    // A page failed or had no titles while the total promised more: paging
    // stops until the query reloads.
    bool m_parado = false;
    std::optional<QString> m_genero;
    std::optional<int> m_ano;
    int m_ordem = 0;
    bool m_so4k = false;
    std::optional<QStringList> m_generos;
    std::optional<QList<int>> m_anos;
    int m_geracao = 0;
};

} // namespace telvio
